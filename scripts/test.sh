#!/usr/bin/env bash
# Set up, check that every include points down a layer, build with the sanitizers and run every test;
# fuzz each reader of outside input briefly; then build every target of the optimised build, try the
# Debian package and the deploy guide, each in a fresh Debian 12 root, and run each benchmark once,
# briefly (a smoke run: no figures are judged), so no program rots unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
scripts/check-layers.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug "$@"
# Twenty minutes of play over a lossy link; the two devices must end holding the same.
scripts/soak.sh 1200

# Every reader of outside input under libFuzzer for a bounded time (a few minutes in all).
scripts/fuzz.sh

cmake --preset release >/dev/null
cmake --build --preset release
# The Debian package, installed into a fresh Debian 12 root and run there; then the deploy guide,
# followed line by line in another fresh root (PostgreSQL, three server processes, nginx).
scripts/package-test.sh
scripts/deploy-test.sh
failed=0
for bench in build/release/bench/bench_*; do
  [ -x "$bench" ] || continue
  log="build/release/bench/$(basename "$bench").smoke.log"
  if "$bench" --benchmark_min_time=0.01 >"$log" 2>&1; then
    echo "smoke run passed: $(basename "$bench")"
  else
    echo "smoke run FAILED: $(basename "$bench") (log: $log)" >&2
    tail -n 20 "$log" >&2
    failed=1
  fi
done
exit "$failed"
