#!/usr/bin/env bash
# run_command_test.sh: the README's command for players, tools/run.sh, in a
# fresh clone of the tree (its uncommitted changes applied, its .deps shared;
# a tree that is no git checkout is copied) and without a display. It must
# build the player's game in build/game and start that game, which stops at
# its window: raylib says why, and the game ends with status 1. A command
# that starts another program, or none, fails here. The machine is set up
# already (tools/test.sh sets it up first), so the command's setup step finds
# everything in place.
#   run_command_test.sh SOURCE_TREE
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    tail -n 30 "$work/run.log" 2> /dev/null || true
    echo "run command test: $*"
    exit 1
}

if git -C "$source" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git clone -q "$source" "$work/tree"
    # The tree as it stands, not only as it was last committed: the changes
    # to its tracked files.
    git -C "$source" diff HEAD --binary > "$work/changes.diff"
    if [ -s "$work/changes.diff" ]; then
        git -C "$work/tree" apply "$work/changes.diff"
    fi
else
    # A tree that is no git checkout is copied, without its builds.
    mkdir "$work/tree"
    tar -C "$source" --exclude=./build --exclude=./.deps -cf - . | tar -C "$work/tree" -xf -
fi
ln -s "$(readlink -f "$source/.deps")" "$work/tree/.deps"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY bash "$work/tree/tools/run.sh" > "$work/run.log" 2>&1 || status=$?

[ -x "$work/tree/build/game/palewick" ] || fail "build/game/palewick was not built"
grep -q '^INFO: Initializing raylib ' "$work/run.log" || fail "no game started: raylib never said it was starting"
grep -q -F 'X11: The DISPLAY environment variable is missing' "$work/run.log" ||
    fail "the game did not stop at its window for want of a display"
[ "$status" -eq 1 ] || fail "tools/run.sh ended with status $status, not the game's 1 for no window"
echo "run command test: tools/run.sh built build/game/palewick and started it; without a display it stopped at the window"
