# wine_env.sh: sourced by the scripts that run the Windows build under Wine:
# a quiet prefix of its own without the Mono/Gecko installers a fresh prefix
# would otherwise offer, and how a program's end under Wine is read.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-palewick}
mkdir -p "$WINEPREFIX"

# The exit status of a program that ran under Wine, given its status, its
# output and the line only its clean end writes (an extended regular
# expression for the whole line; a CR that ends a line is ignored). Wine's
# server kills a program that has not left within a moment of ending
# (SIGKILL, status 137), and on a busy machine a program that ended cleanly
# can take longer than that to go. Such a kill counts as a clean end only
# when the output holds that line; any other status stands.
wine_status() {
    local status=$1 output=$2 last=$3
    if [ "$status" -eq 137 ] && tr -d '\r' 2>/dev/null < "$output" | grep -q -x -E -- "$last"; then
        echo 0
    else
        echo "$status"
    fi
}

# The game's: its own last step is a log line with the code main returns.
wine_game_status() {
    wine_status "$1" "$2" 'INFO: EXIT: code 0'
}

# A test suite's: its summary, with no failure listed.
wine_suite_status() {
    if [ "$1" -eq 137 ] && grep -q -F -- "[  FAILED  ]" "$2" 2>/dev/null; then
        echo 1
    else
        wine_status "$1" "$2" '\[  PASSED  \] [0-9]+ tests?\.'
    fi
}

# Brings the prefix up and waits until it is: a fresh prefix is still being
# made (its registry, its services and their windows) for a while after the
# first program in it started, and a program that makes its window then can
# fail. wineboot makes or updates it; wineserver -w returns once every
# process of that has ended.
wine_prefix_up() {
    wineboot -i && wineserver -w
}
