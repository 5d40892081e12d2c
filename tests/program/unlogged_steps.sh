# unlogged_steps.sh: driver steps, on top of driver.sh, for a game whose log
# the test cannot read (its output closed, or gone to a reader that left).
# Each step is confirmed by what the player gets instead: a file written,
# the pointer placed, the window there, the game gone.

# Waits until the game's window is there, as $WIN.
await_window_unlogged() {
    within $kWaitSeconds window_found || fail "no window named Palewick"
}

# Presses the key until the game has written the file.
key_file() {
    step=$1
    hold_until "$1" test -s "$2" || fail "$1: $2 was never written"
}

# True while the pointer is within 2 pixels of the window's middle.
pointer_centred() {
    local WINDOW X Y WIDTH HEIGHT SCREEN cx cy
    eval "$(timeout $kCallSeconds xdotool getwindowgeometry --shell "$WIN")"
    [ -n "$WIDTH" ] || return 1
    cx=$((X + WIDTH / 2))
    cy=$((Y + HEIGHT / 2))
    X=
    eval "$(timeout $kCallSeconds xdotool getmouselocation --shell)"
    [ -n "$X" ] && [ $((X - cx)) -ge -2 ] && [ $((X - cx)) -le 2 ] && [ $((Y - cy)) -ge -2 ] && [ $((Y - cy)) -le 2 ]
}

# Opens the pause menu from play: the pointer goes near the window's corner,
# then Escape until the menu has brought it to the window's middle.
pause_unlogged() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    step="Escape to the pause menu"
    eval "$(timeout $kCallSeconds xdotool getwindowgeometry --shell "$WIN")"
    [ -n "$WIDTH" ] || fail "$step: the window's place could not be read"
    timeout $kCallSeconds xdotool mousemove $((X + 20)) $((Y + 20))
    hold_until Escape pointer_centred || fail "$step: the pointer never came to the window's middle"
}

# From the pause menu, the exit dialog's "Выйти из игры": Enter until the
# game has ended.
quit_unlogged() {
    key_shown Up
    key_shown Return
    key_shown Left
    step="Enter on the way out"
    hold_until Return ended || fail "$step: the game did not end"
}

# For a log read by a reader in the background ($READER): waits until that
# reader has gone, so that every later log line meets a pipe without one.
reader_gone() { [ ! -e "/proc/$READER/fd/0" ]; }
await_reader_gone() {
    within $kWaitSeconds reader_gone || fail "the log's reader did not go"
}
