#!/usr/bin/env bash
# Opens the lobby's title window on a virtual display, saves its 45th frame and checks the picture:
# portrait size, and the bright title text drawn where it belongs (a missing font draws nothing there).
# Usage: title_screenshot.sh KARBEL_BINARY OUT.bmp
set -euo pipefail
binary="$1"
out="$2"
mkdir -p "$(dirname "$out")"
rm -f "$out"
# A data folder of its own: a window kept by an earlier run (its size and place) must not shape this one.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
summary=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" --home "$home" --frames 45 --seed 1 --screenshot "$out" 2>/dev/null | tail -n 1)
echo "$summary"
[[ "$summary" == summary:*"frames=45"*"scene=SceneLobby"*"bgm=TITLE"* ]] || { echo "bad summary"; exit 1; }
[ -s "$out" ] || { echo "no screenshot"; exit 1; }
# BMP header: width at byte 18, height at byte 22 (little endian; height may be negative = top down).
width=$(od -An -t d4 -j 18 -N 4 "$out" | tr -d ' ')
height=$(od -An -t d4 -j 22 -N 4 "$out" | tr -d ' ')
height=${height#-}
[ "$width" = 540 ] && [ "$height" = 960 ] || { echo "screenshot is ${width}x${height}, not 540x960"; exit 1; }
if command -v convert >/dev/null 2>&1; then
  # The title's band (rows 600-700) holds many white glyph pixels; the dark sky elsewhere holds few.
  white=$(convert "$out" -crop 540x100+0+600 -threshold 90% -format "%[fx:mean*w*h]" info:)
  echo "white pixels in the title band: $white"
  awk -v n="$white" 'BEGIN { exit !(n > 3000) }' || { echo "no title text drawn"; exit 1; }
  convert "$out" "${out%.bmp}.png"
elif [ -n "${CI:-}" ]; then
  echo "ImageMagick's convert is missing: the title picture cannot be checked"; exit 1
fi
echo "screenshot: $out"

# A square window letterboxes the portrait screen: black bars left and right, the title in the middle.
boxed="${out%.bmp}_square.bmp"
rm -f "$boxed"
xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" --home "$home" --frames 10 --seed 1 --window 800x800 --screenshot "$boxed" \
  >/dev/null 2>&1
[ -s "$boxed" ] || { echo "no letterboxed screenshot"; exit 1; }
if command -v convert >/dev/null 2>&1; then
  bars=$(convert "$boxed" \( -clone 0 -crop 170x800+0+0 \) \( -clone 0 -crop 170x800+630+0 \) -delete 0 \
         -append -format "%[fx:maxima.r+maxima.g+maxima.b]" info:)
  inside=$(convert "$boxed" -crop 450x800+175+0 -format "%[fx:mean]" info:)
  echo "letterbox bars brightest: $bars, picture mean: $inside"
  awk -v b="$bars" -v i="$inside" 'BEGIN { exit !(b == 0 && i > 0.02) }' || { echo "not letterboxed"; exit 1; }
  convert "$boxed" "${boxed%.bmp}.png"
fi
echo "letterboxed: $boxed"
