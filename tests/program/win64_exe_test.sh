#!/usr/bin/env bash
# win64_exe_test.sh EXE VERSION: the Windows executable as Windows sees it.
# It is a GUI program (subsystem 2: no console window beside the game), and
# its version resource names Palewick and carries VERSION, the CMake
# project's, both as numbers and as the texts the file's properties show.
set -euo pipefail
exe=$1
version=$2
fail() { echo "win64 exe test: $exe: $*"; exit 1; }
[ -f "$exe" ] || fail "not found"
[[ "$version" =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] || fail "version '$version' is not major.minor.patch"
numbers="${BASH_REMATCH[1]}, ${BASH_REMATCH[2]}, ${BASH_REMATCH[3]}, 0"

headers=$(x86_64-w64-mingw32-objdump -p "$exe") || fail "objdump cannot read it"
subsystem=$(sed -n 's/^Subsystem[[:space:]]*//p' <<<"$headers")
[[ "$subsystem" == "00000002"* ]] || fail "subsystem '$subsystem', not 00000002 (Windows GUI)"

# windres reads the resources back out of the image as resource script text.
resources=$(x86_64-w64-mingw32-windres -J coff -O rc -i "$exe") || fail "windres cannot read its resources"
expect() {
  grep -qxF -- "$1" <<<"$(sed 's/^[[:space:]]*//' <<<"$resources")" \
    || { echo "$resources"; fail "no line '$1' in its resources"; }
}
expect "FILEVERSION $numbers"
expect "PRODUCTVERSION $numbers"
expect 'VALUE "FileDescription", "Palewick"'
expect 'VALUE "ProductName", "Palewick"'
expect "VALUE \"FileVersion\", \"$version\""
expect "VALUE \"ProductVersion\", \"$version\""
echo "win64 exe test: $exe is a GUI program, Palewick $version"
