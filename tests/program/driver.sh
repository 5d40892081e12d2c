# driver.sh: drives the game a whole-program test started, one step at a
# time, the way a player would: keys, the pointer and clicks. Each step is
# confirmed before the next is taken: from the game's log where the game logs
# what the step does, otherwise from its window's picture, and only from a
# frame the game drew after the key (frame_probe waits for one). A key or
# button is held down until the game has drawn a frame after it, then let go,
# and the step is judged after one more frame; a key the window never got is
# sent again. A step that is not confirmed, a look at the window that cannot
# be taken and a picture that will not settle end the drive: the reason goes
# to driver.fail, which the test reports, any key held is let go and the game
# is stopped. Every wait is bounded.
#
# Sourced by ProgramRun in the run's folder: $GAME is the game's pid and
# game.log its log; frame_probe is on the path.

# Seconds that one wait may take: the game's own guard. A wait follows the
# game: it ends as soon as what it waits for shows, or the game ends, so a
# slow machine only makes it longer.
kWaitSeconds=300
# Tries of a key or a look.
kTries=3
# Seconds one look at the window, or one xdotool call, may take: each
# answers at once unless the display has stopped answering.
kLookSeconds=60
kCallSeconds=60
# The digest of a look that gave no bytes.
kNoBytes=d41d8cd98f00b204e9800998ecf8427e

step="the drive"  # the step under way, for the reasons of a failed look
held=             # the xdotool command that lets go of the key held now

# Ends the drive with the reason.
fail() {
    [ -n "$held" ] && timeout $kCallSeconds xdotool $held
    held=
    echo "$*" >> driver.fail
    kill "$GAME" 2>/dev/null
    exit 1
}

running() { kill -0 "$GAME" 2>/dev/null; }
ended() { ! running; }

# How many lines of the game's log hold one of the texts.
seen() {
    local args=() text n
    for text in "$@"; do args+=(-e "$text"); done
    n=$(grep -c -F "${args[@]}" game.log 2>/dev/null)
    echo "${n:-0}"
}

# Waits until the log holds the text.
await() {
    within $kWaitSeconds logged 0 "$1" || fail "the log never showed \"$1\""
}

# True once the game's window is found, as $WIN.
window_found() {
    WIN=$(timeout $kCallSeconds xdotool search --name '^Palewick$' 2>/dev/null | head -n 1)
    [ -n "$WIN" ]
}

# Waits until the log holds the text, then finds the game's window as $WIN.
# The search has a bound of its own, from the log line on: a line that comes
# late leaves it the whole wait.
await_window() {
    await "$1"
    within $kWaitSeconds window_found || fail "no window named Palewick"
}

# Waits until the game has drawn a frame after now: every key and pointer
# move sent before has been read, and the frame that saw them is on the
# screen. False when its window is gone; the game is then awaited to its
# end, so that its log is whole when the step is judged. A game that still
# runs but draws no frame ends the drive.
frame_drawn() {
    local try status
    for try in $(seq $kTries); do
        timeout $kWaitSeconds frame_probe "$WIN" 2 >/dev/null 2>&1
        status=$?
        [ $status -eq 0 ] && return 0
        # 3: the shared display refused the probe, as it now and then does.
        [ $status -eq 3 ] || break
        sleep 0.2
    done
    within $kWaitSeconds ended && return 1
    fail "$step: no frame drawn: frame_probe failed with status $status"
}

# Looks at the window's picture as it is on the screen now: its digest goes
# to $digest. A look that cannot be taken (import gives no bytes, takes too
# long or finds no window) is tried twice more, the shared display now and
# then refusing a connection, and then ends the drive: taken for a picture,
# it would read as a change.
picture() {
    local try status reason
    for try in $(seq $kTries); do
        digest=$(set -o pipefail; timeout $kLookSeconds import -window "$WIN" rgb:- 2>/dev/null | md5sum)
        status=$?
        digest=${digest%% *}
        if [ $status -eq 124 ]; then
            reason="import gave no picture in $kLookSeconds s"
        elif [ $status -ne 0 ]; then
            reason="import failed with status $status"
        elif [ "$digest" = $kNoBytes ]; then
            reason="import gave no bytes"
        else
            return 0
        fi
        running || { reason="$reason, the game has ended"; break; }
        sleep 0.2
    done
    fail "$step: no look at the window: $reason"
}

# Waits until three looks in a row agree, with a frame drawn between each
# two, the digest in $digest: a frame still on its way, the last step's
# among them, is not taken for the picture a step must change. A picture
# that is still changing at the end of the wait ends the drive.
settled() {
    local last same=0 end=$((SECONDS + kWaitSeconds))
    picture
    while true; do
        last=$digest
        frame_drawn || fail "$step: the game ended"
        picture
        if [ "$digest" = "$last" ]; then
            same=$((same + 1))
            [ $same -ge 2 ] && return 0
        else
            same=0
        fi
        [ $SECONDS -lt $end ] || break
    done
    fail "$step: the window's picture did not settle in $kWaitSeconds s"
}

# What hold_until waits for: "logged COUNT TEXT...", the log holds one of
# the texts more than COUNT times; "changed DIGEST", the picture differs.
logged() {
    local count=$1
    shift
    [ "$(seen "$@")" -gt "$count" ]
}
changed() {
    picture
    [ "$digest" != "$1" ]
}

# True once the test (the remaining words) holds within the seconds given;
# false when it does not, or the game ends first.
within() {
    local end=$((SECONDS + $1))
    shift
    while true; do
        "$@" && return 0
        running && [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

# Presses the key, or the mouse button "button N", until the test (the
# remaining words) holds: held down until the game has drawn a frame after
# it, let go, and judged once the next frame, which may show a step a frame
# late and which sees the key up, is drawn. Pressed again only when the test
# does not hold then, the window not having got the key. False if it never
# holds, or the game ended before it did.
hold_until() {
    local what=$1 down up try
    shift
    if [ "${what%% *}" = button ]; then
        down="mousedown ${what#button }"
        up="mouseup ${what#button }"
    else
        down="keydown $what"
        up="keyup $what"
    fi
    for try in $(seq $kTries); do
        timeout $kCallSeconds xdotool windowfocus "$WIN" 2>/dev/null
        held=$up
        timeout $kCallSeconds xdotool $down
        frame_drawn
        timeout $kCallSeconds xdotool $up
        held=
        frame_drawn
        "$@" && return 0
        running || return 1
    done
    return 1
}

# Presses the key (or "button N") until the log holds one of the texts once
# more than before.
key() {
    local what=$1
    shift
    step=$what
    hold_until "$what" logged "$(seen "$@")" "$@" || fail "$what: the log never showed \"$1\" once more"
}

# Presses the key, whose step the game does not log, until its window's
# picture changes.
key_shown() {
    step=$1
    settled
    hold_until "$1" changed "$digest" || fail "$1: the window's picture never changed"
}

# Brings the cursor over the window's UI point (x, y) of the 1600 x 900 UI
# with a short move of the hand, until the menu's hover shows it: each move
# is read in a frame of its own, and the hover judged in a frame after both.
point() {
    local before try WINDOW X Y WIDTH HEIGHT SCREEN
    step="pointing at $1, $2"
    settled
    before=$digest
    eval "$(timeout $kCallSeconds xdotool getwindowgeometry --shell "$WIN")"
    [ -n "$WIDTH" ] || fail "$step: the window's place could not be read"
    local row=$((Y + $2 * WIDTH / 1600))
    for try in $(seq $kTries); do
        timeout $kCallSeconds xdotool windowfocus "$WIN" 2>/dev/null
        timeout $kCallSeconds xdotool mousemove $((X + ($1 - 10) * WIDTH / 1600)) $row
        frame_drawn || fail "$step: the game ended"
        timeout $kCallSeconds xdotool mousemove $((X + $1 * WIDTH / 1600)) $row
        frame_drawn || fail "$step: the game ended"
        changed "$before" && return 0
    done
    fail "pointing at $1, $2: the menu never showed it"
}

# The window's place and size, as await_new_geometry takes them.
geometry() { timeout $kCallSeconds xdotool getwindowgeometry "$WIN"; }

# Waits until the window's place or size differs from the geometry given,
# and its picture has settled. A geometry that could not be read is no
# change.
await_new_geometry() {
    local now end=$((SECONDS + kWaitSeconds))
    step="the window's change"
    [ -n "$1" ] || fail "$step: the window's geometry before it was not read"
    while [ $SECONDS -lt $end ]; do
        now=$(geometry)
        if [ -n "$now" ] && [ "$now" != "$1" ]; then
            settled
            return 0
        fi
        running || break
        sleep 0.1
    done
    fail "the window never changed"
}

# Ends the game where the test needs no more of it.
stop_game() { kill "$GAME" 2>/dev/null; }
