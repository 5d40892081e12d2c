#!/usr/bin/env bash
# Makes the Windows package to hand a player: sets up only what the Windows
# build needs (no Wine, no test tools), builds the Release executable without
# tests in build/win64-release, and writes build/dist/palewick-<version>-win64.zip
# holding one folder of that name with palewick.exe, README.txt (for players,
# in Russian) and THIRD-PARTY-NOTICES.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/bootstrap.sh win64

echo "package: building the Windows game"
# A player's build: a newer compiler's warning is printed, never fatal.
cmake -S . -B build/win64-release -G Ninja -DCMAKE_BUILD_TYPE=Release --compile-no-warning-as-error \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DPALEWICK_TESTS=OFF -DPALEWICK_BENCH=OFF >/dev/null
cmake --build build/win64-release

echo "package: zipping"
# CPack names the zip (CMakeLists.txt holds the name) and writes it straight
# into build/dist; its staging folder there goes once the zip is made.
(cd build/win64-release && cpack -G ZIP --config CPackConfig.cmake -B "$root/build/dist" >cpack.log) \
  || { cat build/win64-release/cpack.log >&2; exit 1; }
rm -rf build/dist/_CPack_Packages
sed -n 's/^CPack: - package: \(.*\) generated\.$/package: \1/p' build/win64-release/cpack.log
