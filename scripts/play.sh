#!/usr/bin/env bash
# Set up, build and start the game (a window when there is a display, headless otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target karbel
exec build/release/src/karbel "$@"
