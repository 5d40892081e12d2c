# clang_format.sh: sourced by tools/test.sh and tools/format.sh. The tree's
# style is clang-format 14's (Debian 12's); another version places some lines
# otherwise (19, on Debian 13, rewrites lines that 14 accepts). Sets $format
# to the clang-format found and $format_version to its major version, empty
# when there is none.
format=$(command -v clang-format-14 || command -v clang-format || true)
format_version=$("${format:-false}" --version 2>/dev/null | grep -o 'version [0-9]*' | cut -d' ' -f2 || true)
