#!/bin/bash
# Five 60-minute balance runs (seeds 0-4, in parallel) and the pacing targets checked on each report.
# Not part of CI: it takes a few minutes of five cores.
#   scripts/balance-check.sh [OUT_DIR]      (build first: cmake --build --preset release --target karbel)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${KARBEL_BIN:-$root/build/release/src/karbel}
out=${1:-$root/build/balance}
mkdir -p "$out"
# Two days of 2100 seconds each: the battle pauses while a screen is open, so a day gives some 32 minutes of
# battle, and between the days the bot plays the lobby (attendance, planet, battle mode).
for seed in 0 1 2 3 4; do
    nice "$bin" --headless --bot --bot-days 2 --seconds 2100 --seed "$seed" --report "$out/seed$seed.csv" \
        >"$out/seed$seed.log" 2>&1 &
done
wait
exec python3 "$root/scripts/balance-check.py" "$out"/seed*.csv
