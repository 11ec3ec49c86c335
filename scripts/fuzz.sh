#!/usr/bin/env bash
# Builds the fuzz programs with libFuzzer (clang, address and undefined-behaviour sanitizers) and runs
# each for a bounded time over its seed corpus in fuzz/<name>/corpus. New inputs it finds go to a
# scratch folder, not into the repository; an input that crashes is left in build/fuzz/findings/ and
# fails the run: add it to the corpus with the fix.
# Usage: scripts/fuzz.sh [seconds per program, default 25] [program names...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-25}"
shift || true

cmake --preset fuzz >/dev/null
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  for dir in fuzz/*/corpus; do programs+=("$(basename "$(dirname "$dir")")"); done
fi
cmake --build --preset fuzz --target "${programs[@]/#/fuzz_}"

findings="build/fuzz/findings"
mkdir -p "$findings"
failed=0
for name in "${programs[@]}"; do
  scratch="$(mktemp -d)"
  log="$findings/$name.log"
  # A fixed seed: the same commit explores the same inputs on every run.
  if build/fuzz/fuzz/"fuzz_$name" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
      "$scratch" "fuzz/$name/corpus" >"$log" 2>&1; then
    echo "fuzz $name: no crash in ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs)"
  else
    echo "fuzz $name: FAILED (log: $log)" >&2
    grep -E -A12 'ERROR: |runtime error|Test unit written' "$log" | head -n 40 >&2 || tail -n 30 "$log" >&2
    failed=1
  fi
  rm -rf "$scratch"
done
exit "$failed"
