#!/usr/bin/env bash
# wine_status_test.sh: how tools/wine_env.sh judges a run under Wine from its
# status and its output, against stand-in outputs. A kill on the way out
# (137) passes only when the output holds the program's own clean last line:
# the game's exit line with a 0, a suite's summary without a failure.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix"
. "$(dirname "$0")/../../tools/wine_env.sh"

failures=0
# judge status "output (printf format, or - for none)" expected: what
# the judge (wine_game_status or wine_suite_status) makes of the run.
check() {
    local judge=$1 status=$2 output=$3 expected=$4 got
    rm -f "$work/out"
    [ "$output" = - ] || printf "$output" > "$work/out"
    got=$("$judge" "$status" "$work/out")
    if [ "$got" != "$expected" ]; then
        echo "wine status test: $judge $status with output '$output' gave $got, not $expected"
        failures=$((failures + 1))
    fi
}

game_end='INFO: TEXTURE: [ID 1] Default texture unloaded successfully\r\nINFO: Window closed successfully\r\n'
# A clean end, killed on its way out or not.
check wine_game_status 137 "${game_end}INFO: EXIT: code 0\r\n" 0
check wine_game_status 137 "${game_end}INFO: EXIT: code 0\n" 0
check wine_game_status 0 "${game_end}INFO: EXIT: code 0\r\n" 0
# A failing status stands, whatever the output says.
check wine_game_status 3 "${game_end}INFO: EXIT: code 0\r\n" 3
check wine_game_status 1 "WARNING: GLFW: Failed to initialize GLFW\r\nINFO: EXIT: code 1\r\n" 1
# A kill without the game's last line: the window closed is not the end.
check wine_game_status 137 "$game_end" 137
check wine_game_status 137 "INFO: SURVIVAL: started\r\n" 137
check wine_game_status 137 - 137
# The last line with another code than 0.
check wine_game_status 137 "${game_end}INFO: EXIT: code 3\r\n" 137
check wine_game_status 137 "${game_end}INFO: EXIT: code 137\r\n" 137
# Only the whole line counts.
check wine_game_status 137 "${game_end}INFO: EXIT: code 0 after all\r\n" 137

suite_start='[==========] Running 3 tests from 1 test suite.\r\n[ RUN      ] A.B\r\n[       OK ] A.B (0 ms)\r\n'
check wine_suite_status 137 "${suite_start}[==========] 3 tests ran. (5 ms total)\r\n[  PASSED  ] 3 tests.\r\n" 0
check wine_suite_status 137 "[  PASSED  ] 1 test.\n" 0
check wine_suite_status 137 "${suite_start}[  PASSED  ] 2 tests.\r\n[  FAILED  ] 1 test, listed below:\r\n[  FAILED  ] A.C\r\n" 1
check wine_suite_status 137 "$suite_start" 137
check wine_suite_status 1 "${suite_start}[  PASSED  ] 3 tests.\r\n" 1

[ "$failures" -eq 0 ] || exit 1
echo "wine status test: every stand-in run judged as it should be"
