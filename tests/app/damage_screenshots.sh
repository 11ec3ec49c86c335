#!/usr/bin/env bash
# What the player sees when the game starts over damaged files, on a virtual display: a save with one
# edited byte (and no earlier save to fall back on), then a server database that is no database. Each
# run keeps the damaged file and opens the lobby with its popup; the screenshots are checked for their
# size and kept as PNG beside the BMP.
# Usage: damage_screenshots.sh KARBEL_BINARY OUT_DIR
set -euo pipefail
binary="$1"
out="$2"
mkdir -p "$out"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

# A player with a local save.
KARBEL_HOME="$home" "$binary" --headless --frames 152 --seed 1 >/dev/null 2>&1

shot() {  # name: the lobby's 45th frame
  local bmp="$out/$1.bmp"
  rm -f "$bmp"
  summary=$(KARBEL_HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" --frames 45 --seed 1 \
            --screenshot "$bmp" 2>/dev/null | tail -n 1)
  [[ "$summary" == summary:*"scene=SceneLobby"* ]] || { echo "bad summary: $summary"; exit 1; }
  width=$(od -An -t d4 -j 18 -N 4 "$bmp" | tr -d ' ')
  height=$(od -An -t d4 -j 22 -N 4 "$bmp" | tr -d ' ')
  [ "$width" = 540 ] && [ "${height#-}" = 960 ] || { echo "$bmp is ${width}x${height}"; exit 1; }
  if command -v convert >/dev/null 2>&1; then convert "$bmp" "${bmp%.bmp}.png"; fi
  echo "screenshot: $bmp"
}

# One edited byte of the stored save (its Base64 text always begins with "e", for '{"').
grep -q '"DATA": "e' "$home/settings.json" || { echo "no local save"; exit 1; }
sed -i 's/"DATA": "e/"DATA": "f/' "$home/settings.json"
rm -f "$home/settings.json.prev"
damaged=$(cat "$home/settings.json")
shot damaged_save
kept=$(ls "$home"/settings.json.damaged-*)
[ "$(cat "$kept")" = "$damaged" ] || { echo "the damaged save was not kept as it was"; exit 1; }

# A server database that is no database.
rm -f "$home"/karbel-server.db-*
for _ in $(seq 512); do printf 'not a database. '; done >"$home/karbel-server.db"
shot damaged_server_db
keptdb=$(ls "$home"/karbel-server.db.damaged-*)
grep -q '^not a database' "$keptdb" || { echo "the damaged database was not kept"; exit 1; }

# And the game plays on against the fresh database: a headless start logs in and goes into the battle.
for _ in $(seq 512); do printf 'not a database. '; done >"$home/karbel-server.db"
summary=$(KARBEL_HOME="$home" "$binary" --headless --frames 200 --seed 1 2>/dev/null | tail -n 1)
[[ "$summary" == summary:*"kills="* ]] || { echo "no battle on the fresh database: $summary"; exit 1; }
[ "$(ls "$home"/karbel-server.db.damaged-* | wc -l)" = 2 ] || { echo "a kept database was replaced"; exit 1; }
echo "played on a fresh database: $summary"
