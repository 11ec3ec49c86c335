#!/usr/bin/env bash
# Set up, build with the sanitizers and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug "$@"
