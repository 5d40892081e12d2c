#!/usr/bin/env bash
# Formats every tracked C++ source in place with the tree's .clang-format, by
# clang-format 14 (the version tools/test.sh checks the style with) when it
# is there.
cd "$(dirname "$0")/.." || exit 1
format=$(command -v clang-format-14 || echo clang-format)
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" -i
