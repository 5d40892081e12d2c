#!/usr/bin/env bash
# Formats every tracked C++ source in place with the tree's .clang-format, by
# clang-format 14, the version tools/test.sh checks the style with. Another
# version places some lines otherwise (19, on Debian 13, rewrites lines that
# 14 accepts), so with no clang-format 14 it formats nothing and says so.
cd "$(dirname "$0")/.." || exit 1
. tools/clang_format.sh
if [ "$format_version" != 14 ]; then
  echo "format: no clang-format 14 (found ${format_version:-none}); the tree's style is clang-format 14's, so nothing was formatted" >&2
  exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" -i
