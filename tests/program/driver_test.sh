#!/usr/bin/env bash
# driver_test.sh: the whole-program driver's steps against stand-ins for
# xdotool, import and frame_probe, with a sleeping process for the game, so
# that neither a display nor the game is needed. The stand-ins answer from
# files each row writes ahead, never from the clock, so that a row's verdict
# is the same at any pace. A look that cannot be taken, a picture that never
# settles and a game that draws no frame must fail their step, with the
# reason, the key let go and the game stopped; a step a frame shows only
# after the key is let go must be confirmed after one press, not pressed a
# second time; a step must be confirmed only by a frame drawn after its key,
# not by the last step's late one; a window found only after a log line that
# came late must still be found.
set -u
driver="$(cd "$(dirname "$0")" && pwd)/driver.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# xdotool: each call goes to "calls"; a key or button down, with its name, or
# up to "held", and the first press makes "pressed". A search finds the
# window once "window" is there.
cat > "$work/bin/xdotool" << 'EOF'
#!/usr/bin/env bash
echo "$*" >> calls
case $1 in
    search) [ -e window ] && echo 4242 ;;
    keydown | mousedown) echo "down $2" > held; touch pressed ;;
    keyup | mouseup) echo up > held ;;
esac
exit 0
EOF

# import: the picture in "picture", except as $LOOK says: from the first
# press on it gives no bytes (blank) or fails as on a window that is gone
# (gone); it never answers (hang); or every look differs (flicker).
cat > "$work/bin/import" << 'EOF'
#!/usr/bin/env bash
case $LOOK in
    blank) [ -e pressed ] && exit 0 ;;
    gone) [ -e pressed ] && { echo "import: unable to read X window image" >&2; exit 1; } ;;
    hang) exec sleep 600 ;;
    flicker) echo x >> looks; wc -l < looks; exit 0 ;;
esac
cat picture
EOF

# frame_probe: the stand-in game draws a frame. The first line of "frames",
# written ahead by the row as "WHEN>PICTURE>LOG", comes true in the first
# frame drawn when WHEN holds: a key's name, while that key is held;
# "released", once a key was let go; "any", at once. Its picture, if any,
# becomes the window's, its log line, if any, goes to the log. With "none"
# there, no frame is ever drawn: the probe waits until it is stopped.
cat > "$work/bin/frame_probe" << 'EOF'
#!/usr/bin/env bash
[ "$(cat frames)" = none ] && exec sleep 600
[ -s frames ] || exit 0
IFS='>' read -r when shows logs < frames
state=$(cat held 2> /dev/null || echo none)
case $when in
    any) ;;
    released) [ "$state" = up ] || exit 0 ;;
    *) [ "$state" = "down $when" ] || exit 0 ;;
esac
[ -n "$shows" ] && echo "$shows" > picture
[ -n "$logs" ] && echo "$logs" >> game.log
sed -i 1d frames
exit 0
EOF
chmod +x "$work/bin/xdotool" "$work/bin/import" "$work/bin/frame_probe"

# A clock of the row's own for the driver's waits: each pause of the driver
# moves it on by 100 s, so that where a wait ends is counted in the driver's
# looks, whatever the machine's pace. The game's log shows its first line at
# 400 s, well within a wait of 800 s, and its window can be found at 900 s:
# past the end of the wait the log line was awaited in, and well within a
# wait from the log line.
late_window() {
    kWaitSeconds=800
    SECONDS=0
    ticks=0
    sleep() {
        ticks=$((ticks + 1))
        SECONDS=$((ticks * 100))
        [ $SECONDS -ge 400 ] && [ ! -s game.log ] && echo "INFO: SURVIVAL: started" >> game.log
        [ $SECONDS -ge 900 ] && touch window
        return 0
    }
}

# Each row: its name, the stand-in's $LOOK, the frames written ahead (lines
# separated by commas), the driver's steps, the reason driver.fail must hold
# (none: the steps are confirmed) and how many presses the steps may make.
# Every frame written ahead must have been drawn by the end: a key whose
# frame was not drawn was not taken by the game. The driver's own bounds
# stand, so that a slow stand-in never decides a row; a row shortens one
# only where what it waits for never comes, at any pace.
opened="INFO: MENU: opened (paused)"
rows=(
    "no bytes after the press|blank||key_shown Up|Up: no look at the window: import gave no bytes|1"
    "the window gone after the press|gone||key_shown Up|Up: no look at the window: import failed with status 1|1"
    "a window that never answers a look|hang||kLookSeconds=1; key_shown Up|Up: no look at the window: import gave no picture in 1 s|0"
    "a picture that never settles|flicker||kWaitSeconds=3; key_shown Up|Up: the window's picture did not settle in 3 s|0"
    "a pointer over a picture that never settles|flicker||kWaitSeconds=3; point 800 450|pointing at 800, 450: the window's picture did not settle in 3 s|0"
    "a game that draws no frame|still|none|kWaitSeconds=3; key_shown Up|Up: no frame drawn: frame_probe failed with status 124|0"
    "a picture that changes a frame after the key is let go|still|released>after>|key_shown Escape||1"
    "a log line that comes a frame after the key is let go|still|released>>$opened|key Escape 'MENU: opened'||1"
    "the last step's picture two frames behind its log line|still|Escape>>$opened,any>>,any>menu>,Up>menu with Up>|key Escape 'MENU: opened'; key_shown Up||2"
    "a window found only after a late log line|still||late_window; await_window SURVIVAL:||0"
)

# True once the stand-in game is gone, within a few seconds: a game told to
# stop ends, and is reaped by this shell, only when each is next scheduled,
# so it is awaited rather than looked for at once.
game_gone() {
    local tick
    for tick in $(seq 600); do
        kill -0 $game 2> /dev/null || return 0
        sleep 0.1
    done
    return 1
}

failures=0
for row in "${rows[@]}"; do
    IFS='|' read -r name look frames steps reason presses <<< "$row"
    run="$work/run"
    rm -rf "$run"
    mkdir "$run"
    cd "$run" || exit 1
    touch game.log
    echo before > picture
    echo "$frames" | tr ',' '\n' | sed '/^$/d' > frames
    sleep 600 &
    game=$!
    (
        export LOOK=$look PATH="$work/bin:$PATH"
        GAME=$game
        . "$driver"
        WIN=4242
        eval "$steps"
        touch confirmed
    ) > /dev/null 2>&1
    problems=()
    if [ -z "$reason" ]; then
        [ -e confirmed ] || problems+=("not confirmed")
        [ -e driver.fail ] && problems+=("failed: $(cat driver.fail)")
        [ -s frames ] && problems+=("frames never drawn: $(tr '\n' ',' < frames)")
    else
        [ -e confirmed ] && problems+=("confirmed")
        grep -q -x -F "$reason" driver.fail 2> /dev/null || problems+=("driver.fail holds \"$(cat driver.fail 2> /dev/null)\"")
        game_gone || problems+=("the game was not stopped")
    fi
    count=$(grep -c -E '^(keydown|mousedown) ' calls 2> /dev/null)
    [ "${count:-0}" -eq "$presses" ] || problems+=("${count:-0} presses, not $presses")
    [ "$(cat held 2> /dev/null || echo up)" = up ] || problems+=("a key left held")
    kill $game 2> /dev/null
    wait $game 2> /dev/null
    if [ ${#problems[@]} -gt 0 ]; then
        failures=$((failures + 1))
        printf '%s: %s\n' "$name" "$(IFS=';'; echo "${problems[*]}")"
    else
        echo "$name: as expected"
    fi
done
[ $failures -eq 0 ]
