#!/usr/bin/env bash
# Builds the Linux game (setting up a fresh machine first with only what the
# game needs) and starts it. The game keeps settings.ini and savegame.dat in
# the folder it runs in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/bootstrap.sh game
bash tools/build_game.sh
exec ./build/game/palewick "$@"
