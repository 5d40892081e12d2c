#!/usr/bin/env bash
# win64_package_test.sh ZIP VERSION SOURCES: the Windows package as a player
# gets it. ZIP is named where CPack takes its name from (CMakeLists.txt) and
# carries the version; it holds exactly one folder named like it, with palewick.exe,
# README.txt and THIRD-PARTY-NOTICES.txt; both texts are UTF-8 with CRLF line
# ends; the README names the version; the notices hold each licence text
# whole, as Debian ships it (SOURCES: the bootstrap's unpacked source
# packages). Then the packaged executable, unpacked as a player would, passes
# the executable's own checks and starts under Wine (tools/wine_game_test.sh).
set -euo pipefail
zip=$(readlink -f "$1")
version=$2
sources=$(readlink -f "$3")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "win64 package test: $*"; exit 1; }
[ -f "$zip" ] || fail "$zip not found"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

folder=$(basename "$zip" .zip)
[[ "$folder" == *"-$version-"* ]] || fail "the zip's name $folder.zip does not carry the version $version"
expected=$(printf '%s\n' "$folder/README.txt" "$folder/THIRD-PARTY-NOTICES.txt" "$folder/palewick.exe")
listed=$(cmake -E tar tf "$zip" | sed 's:/$::' | grep -vxF "$folder" | sort) || fail "cannot list $zip"
[ "$listed" = "$expected" ] || fail "the zip holds:
$listed
and not exactly:
$expected"
cmake -E tar xf "$zip" || fail "cannot unpack $zip"

# Every line of a text ends with CR LF: no bare LF, no CR elsewhere, and a
# last line that ends too; and it reads as UTF-8.
check_text() {
  local file="$folder/$1" bytes crlf
  [ -s "$file" ] || fail "$1 is empty"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$1 is not UTF-8"
  bytes=$(tr -dc '\n' <"$file" | wc -c)
  crlf=$(grep -c $'\r$' "$file" || true)
  [ "$bytes" -gt 0 ] && [ "$bytes" = "$crlf" ] || fail "$1: $crlf of $bytes lines end in CR LF"
  [ "$(tr -dc '\r' <"$file" | wc -c)" = "$bytes" ] || fail "$1 has a CR that ends no line"
  [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' \n')" = "0d0a" ] || fail "$1: its last line has no CR LF"
}
check_text README.txt
check_text THIRD-PARTY-NOTICES.txt
readme=$(tr -d '\r' <"$folder/README.txt")
[[ "$readme" == "Palewick $version"* ]] || fail "README.txt does not open with 'Palewick $version'"
for word in palewick.exe settings.ini savegame.dat "OpenGL 3.3" THIRD-PARTY-NOTICES.txt; do
  [[ "$readme" == *"$word"* ]] || fail "README.txt does not mention $word"
done

notices=$(tr -d '\r' <"$folder/THIRD-PARTY-NOTICES.txt")
for licence in /usr/share/doc/fonts-dejavu-core/copyright "$sources/raylib/LICENSE" \
               "$sources/raylib/debian/copyright" "$sources/glfw3/LICENSE.md" \
               /usr/share/doc/mingw-w64-x86-64-dev/copyright /usr/share/doc/gcc-mingw-w64-base/copyright; do
  text=$(cat "$licence") || fail "cannot read $licence"
  [ -n "$text" ] || fail "$licence is empty"
  [[ "$notices" == *"$text"* ]] || fail "THIRD-PARTY-NOTICES.txt does not hold $licence whole"
done

bash "$here/win64_exe_test.sh" "$work/$folder/palewick.exe" "$version"
bash "$here/../../tools/wine_game_test.sh" "$work/$folder/palewick.exe"
echo "win64 package test: $folder.zip holds the three files, and its game starts"
