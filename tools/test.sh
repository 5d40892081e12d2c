#!/usr/bin/env bash
# Builds Palewick for Linux and for 64-bit Windows, makes the Windows package,
# and runs every test: the logic tests, the GL tests under Xvfb, the
# whole-program tests, the Windows logic tests and the packaged game under
# Wine, and the logic tests built with the sanitizers. Sets
# up a fresh machine first. The Linux tree, the one a developer works in, is
# built first, so its faults show soonest; every tree is built before any
# test runs.
#
# A compiler warning fails this build, so that none piles up;
# PALEWICK_WARNINGS_AS_ERRORS=OFF bash tools/test.sh lets one run build past
# them (the player's build in build/game, which this script builds too so
# that tools/run.sh finds it done, never stops on one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
werror="-DCMAKE_COMPILE_WARNING_AS_ERROR=${PALEWICK_WARNINGS_AS_ERRORS:-ON}"

bash tools/bootstrap.sh

# Every tracked C++ file in the tree's .clang-format style, checked first, as
# it takes a moment. The style is kept with clang-format 14 (Debian 12's);
# another version places some lines otherwise, so a tree that 14 accepts is
# not judged by it: with no clang-format 14 (Debian 13 has 19) the check is
# left out, and says so.
echo "test: checking the C++ style"
. tools/clang_format.sh
if [ "$format_version" != 14 ]; then
  echo "test: style not checked: no clang-format 14 (found ${format_version:-none})"
elif ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "test: style not checked: not a git checkout, so no list of tracked files"
elif ! git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror; then
  echo "test: the C++ files above are not in the tree's style: bash tools/format.sh mends them" >&2
  exit 1
fi

echo "test: building for linux"
cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" \
      -DPALEWICK_TESTS=ON -DPALEWICK_BENCH=ON -DPALEWICK_WIN64_TEST_DIR="$root/build/win64" \
      -DPALEWICK_DIST_DIR="$root/build/dist" \
      -DPALEWICK_SANITIZE_TEST_DIR="$root/build/linux-sanitize" >/dev/null
cmake --build build/linux

echo "test: building the player's game"
bash tools/build_game.sh

echo "test: building for win64"
cmake -S . -B build/win64 -G Ninja -DCMAKE_BUILD_TYPE=Release "$werror" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DPALEWICK_TESTS=ON -DPALEWICK_BENCH=OFF >/dev/null
cmake --build build/win64

# The logic suites only (no window, no GL), with AddressSanitizer,
# UndefinedBehaviorSanitizer and the standard library's own checks, against
# .deps/linux-assert; run by the Linux build's tests under the label sanitize.
echo "test: building the sanitized logic suites"
cmake -S . -B build/linux-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPALEWICK_SANITIZE=ON "$werror" \
      -DPALEWICK_TESTS=ON -DPALEWICK_BENCH=OFF >/dev/null
cmake --build build/linux-sanitize --target world_tests actors_tests game_tests

# The package a player gets, as tools/package.sh makes it; the tests check
# its files and start its executable under Wine.
echo "test: making the Windows package"
bash tools/package.sh

echo "test: running"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir build/linux --output-on-failure -j "$(nproc)" --timeout 600
