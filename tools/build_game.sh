#!/usr/bin/env bash
# Builds the player's game in build/game: RelWithDebInfo, no tests or
# benchmarks, and a compiler warning printed, never fatal, so that a
# compiler newer than the one the game was tested with does not stop a
# player. tools/run.sh builds it and starts it; tools/test.sh builds it too,
# so that either command after the other finds it built. The test trees are
# folders of their own: their warnings-as-errors would otherwise compile the
# game again at every switch.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/game -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF \
      -DPALEWICK_TESTS=OFF -DPALEWICK_BENCH=OFF >/dev/null
cmake --build build/game --target palewick
