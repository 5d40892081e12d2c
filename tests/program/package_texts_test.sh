#!/usr/bin/env bash
# package_texts_test.sh SCRIPT README_IN: the package's licence notices made
# by SCRIPT (cmake/package_texts.cmake) from a checkout whose path holds "+",
# "(" and a space, as a clone may. Each text from the source packages still
# gets its heading naming the source package and the version the bootstrap
# recorded. The texts here are the test's own small files.
set -euo pipefail
script=$(readlink -f "$1")
readme=$(readlink -f "$2")
fail() { echo "package texts test: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sources="$work/c++ (copy)/.deps/src"
mkdir -p "$sources/raylib/debian" "$sources/glfw3"
printf 'pins: raylib 6.0+ds-2, glfw3 3.4-3\nused: raylib 6.0+ds-2, glfw3 3.4-3\n' >"$sources/.stamp"
for file in raylib/LICENSE raylib/debian/copyright glfw3/LICENSE.md; do
  echo "the text of $file" >"$sources/$file"
done
for file in font mingw gcc; do
  echo "the text of $file" >"$work/$file"
done

cmake -DREADME_IN="$readme" -DREADME_OUT="$work/README.txt" -DNOTICES_OUT="$work/NOTICES.txt" -DVERSION=1.2.3 \
      -DSOURCES="$sources" -DFONT_COPYRIGHT="$work/font" -DRAYLIB_LICENSE="$sources/raylib/LICENSE" \
      -DRAYLIB_COPYRIGHT="$sources/raylib/debian/copyright" -DGLFW_LICENSE="$sources/glfw3/LICENSE.md" \
      -DMINGW_COPYRIGHT="$work/mingw" -DGCC_COPYRIGHT="$work/gcc" -P "$script" || fail "$script failed"

notices=$(tr -d '\r' <"$work/NOTICES.txt")
for heading in "From Debian's source package raylib 6.0+ds-2, file LICENSE" \
               "From Debian's source package raylib 6.0+ds-2, file debian/copyright" \
               "From Debian's source package glfw3 3.4-3, file LICENSE.md" \
               "From $work/font"; do
  grep -qxF "$heading" <<<"$notices" || fail "no heading '$heading' in:
$(grep '^From ' <<<"$notices")"
done
echo "package texts test: every notice has its heading under a path with '+', '(' and a space"
