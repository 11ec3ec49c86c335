#!/usr/bin/env bash
# The network soak: a balance run (`karbel --headless --bot`) of SECONDS of play (default 1200, twenty
# minutes) against a real karbel-server through a proxy that drops one answer in five after the server acted
# and holds one in ten past the game's 0.5 s time-out; then a fresh device signing in to the same account
# must fetch exactly the gold, gems, level and layout the first device holds. Uses the debug build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-1200}"
[ -x build/debug/tests/net/test_net ] || { cmake --preset debug >/dev/null && cmake --build --preset debug --target test_net; }
# Bounded: twenty minutes of play take a few minutes here, the lost answers' waits included.
SOAK_SECONDS="$seconds" timeout 1200 build/debug/tests/net/test_net --gtest_also_run_disabled_tests \
  --gtest_filter='SoakTest.*' 2> >(grep -v '^INFO' >&2)
