# wine_env.sh: sourced by the scripts that run the Windows build under Wine:
# a quiet prefix of its own without the Mono/Gecko installers a fresh prefix
# would otherwise offer, and how a program's end under Wine is read.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-palewick}
mkdir -p "$WINEPREFIX"

# The exit status of a program that ran under Wine, given its status and its
# output. Wine's server kills a program that has not left within a moment of
# ending (SIGKILL, status 137), and on a busy machine a program that ended
# cleanly can take longer than that to go. Such a kill counts as a clean
# end when the output shows the program's own last step (the text given);
# any other status stands.
wine_status() {
    local status=$1 output=$2 last=$3
    if [ "$status" -eq 137 ] && grep -q -F -- "$last" "$output" 2>/dev/null; then
        echo 0
    else
        echo "$status"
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
