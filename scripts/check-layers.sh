#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, so that dependencies keep pointing
# down (the layout table in the README). Each folder under src/ lists the folders it may include from.
set -euo pipefail
cd "$(dirname "$0")/../src"

status=0
# allow FOLDER PATTERN: every quoted include in FOLDER must name a header that PATTERN matches.
allow() {
  local folder=$1 pattern=$2 found
  found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" --include='*.h' --include='*.cpp' |
          grep -vE "#[[:space:]]*include[[:space:]]*\"($pattern)" || true)
  if [ -n "$found" ]; then
    echo "$found" | sed "s|^|include above the layer of src/$folder: |" >&2
    status=1
  fi
}

# What the game and the server share: its own headers, the protected values and the text helpers.
allow shared 'shared/|core/S[A-Za-z]*\.h|util/TavText\.h'
# The server: only the shared library and the text helpers, nothing of the game or the engine.
allow server 'server/|shared/|util/TavText\.h'
allow engine 'engine/|shared/'
allow core 'core/'
# The game's rooms under the screens never include ui/ (they declare interfaces the screens implement).
rooms='shared/|engine/|core/|data/|battle/|net/|progression/|util/'
for room in data battle net progression util; do allow "$room" "$rooms"; done
allow ui "$rooms|ui/"

# Only the engine speaks to SDL, Box2D and curl.
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|box2d|curl)' . --include='*.h' --include='*.cpp' |
        grep -v '^\./engine/' || true)
if [ -n "$found" ]; then
  echo "$found" | sed 's|^|platform library outside src/engine: |' >&2
  status=1
fi

# The tests of the rooms under the screens build and link without them: no folder of tests/ but those of
# the screens, the program and their shared helpers includes a header of ui/.
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](\.\./)*ui/' ../tests --include='*.h' --include='*.cpp' |
        grep -vE '^\.\./tests/(ui|app|support)/' || true)
if [ -n "$found" ]; then
  echo "$found" | sed 's|^\.\./|ui/ included by the tests of a room under the screens: |' >&2
  status=1
fi

[ "$status" = 0 ] && echo "layers: every include points down"
exit "$status"
