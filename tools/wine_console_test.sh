#!/usr/bin/env bash
# Starts the Windows executable under Wine in a pseudo-terminal, as a player
# starts it from a console, with a debug world and the timed screenshot: its
# log reaches that console line by line as written, the Russian lines
# readable, and it ends cleanly.
set -euo pipefail
exe=$(readlink -f "$1")
. "$(dirname "$0")/wine_env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "wine console test: $*"
  exit 1
}
command -v script >/dev/null || fail "no script (bsdutils) to give the game a console"

# The terminal takes UTF-8, as a player's does, and is wide enough that no
# line of the log wraps.
export LC_ALL=C.UTF-8
status=0
KIRN_AUTOSTART=1 KIRN_SCREENSHOT=shot.png timeout 300 \
  script -qec "stty cols 1000 rows 50; exec wine $(printf '%q' "$exe")" typescript >/dev/null 2>&1 || status=$?
# What the console showed, line by line: a move of the cursor over blank
# cells is that many blanks, its other controls show nothing.
perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g' typescript > console.txt
status=$(wine_game_status "$status" console.txt)
if [ "$status" -ne 0 ]; then
  tail -20 console.txt
  fail "exit status $status"
fi
start="INFO: SURVIVAL: Большой генератор разрушен. Одна часть лежит рядом - ещё две ищи в городах. Выжившие голодны: поделись с ними едой [F]."
grep -qxF -- "$start" console.txt || { grep -a "SURVIVAL" console.txt; fail "the start message did not reach the console as written"; }
grep -qx -- "INFO: EXIT: code 0" console.txt || { tail -5 console.txt; fail "the game's last line did not reach the console"; }
echo "wine console test: the log reached the console readable, Russian lines too, and the game ended cleanly"
