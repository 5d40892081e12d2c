#!/usr/bin/env bash
# Starts the Windows executable under Wine on a 1280 x 720 screen, smaller
# than its 1600 x 900 window, where the system gives the window less than it
# asks for. From the game's own timed screenshot (the picture it drew, at the
# size it drew for) it checks that the game draws for the window it got: the
# main menu's panel centred and whole, in play the hotbar and the status line
# inside the window, and a kept size larger than the screen showing the whole
# main menu at the next start while the file keeps that size.
set -euo pipefail
exe=$(readlink -f "$1")

# The test runs on a screen of its own.
if [ -z "${PALEWICK_SMALL_SCREEN:-}" ]; then
  exec env PALEWICK_SMALL_SCREEN=1 xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$exe"
fi

work=$(mktemp -d)
export LIBGL_ALWAYS_SOFTWARE=1
. "$(dirname "$0")/wine_env.sh"
# Wine's session keeps the screen it started on: one left by a run on another
# screen must end before this one starts, and this one ends while its screen
# is still there.
finish() {
  timeout 60 wineserver -w || true
  rm -rf "$work"
}
trap finish EXIT
timeout 60 wineserver -w || true

fail() {
  echo "wine small screen test: $*"
  exit 1
}

# Runs the game in a fresh folder $1 (a settings.ini already there is kept)
# with the timed screenshot shot.png and the further environment given.
run_game() {
  local dir=$1 status=0
  shift
  mkdir -p "$dir"
  (cd "$dir" && env "$@" KIRN_SCREENSHOT=shot.png timeout 300 wine "$exe" > game.log 2>&1) || status=$?
  status=$(wine_game_status "$status" "$dir/game.log")
  if [ "$status" -ne 0 ] || [ ! -s "$dir/shot.png" ]; then
    tail -20 "$dir/game.log"
    fail "$dir: exit status $status, picture $( [ -s "$dir/shot.png" ] && echo taken || echo missing)"
  fi
}

# Picture width and height, as "w h".
size_of() { identify -format '%w %h' "$1"; }

# One pixel of the picture as "r g b", 0..255.
pixel() {
  local p="p{$2,$3}"
  convert "$1" -format "%[fx:round(255*$p.r)] %[fx:round(255*$p.g)] %[fx:round(255*$p.b)]" info:
}

# How many pixels of a w x h box at x, y are within 8% of the colour.
count_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -alpha off -fuzz 8% -fill black +opaque "$6" -fill white -opaque "$6" \
    -format '%[fx:round(mean*w*h)]' info:
}

# The picture is the window the system gave, not the 1600 x 900 asked for:
# at most the screen's size, give or take the window's frame. Sets w, h.
expect_cut_window() {
  read -r w h <<< "$(size_of "$1")"
  [ "$w" -le 1300 ] && [ "$h" -le 720 ] || fail "$1 is ${w}x${h}, not drawn for the window a 1280x720 screen gives"
}

# UI pixels to picture pixels at the UI scale, picture width / 1600.
ui() { echo $(( $1 * w / 1600 )); }

# The menu panel's fill, (26, 26, 30): dark and grey, where the backdrop's sky
# is blue and its ground light.
is_panel() {
  local r g b
  read -r r g b <<< "$(pixel "$@")"
  [ "$r" -le 40 ] && [ "$g" -le 40 ] && [ "$b" -le 44 ] && [ $((b - r)) -le 8 ]
}

# The main menu's panel, 520..1080 x 240..660 in UI pixels, lies whole in the
# picture and centred in it: just inside each edge is the panel, just outside
# is the backdrop.
expect_main_menu() {
  local pic=$1
  expect_cut_window "$pic"
  local left top right bottom cx cy
  left=$(ui 520); right=$(ui 1080); top=$(ui 240); bottom=$(ui 660)
  cx=$(( (left + right) / 2 )); cy=$(( (top + bottom) / 2 ))
  [ $((bottom + 6)) -lt "$h" ] || fail "$pic: the panel's foot at $bottom is not inside the ${w}x${h} window"
  local x y
  for at in "$((left + 6)) $cy" "$((right - 6)) $cy" "$cx $((top + 6))" "$cx $((bottom - 6))"; do
    read -r x y <<< "$at"
    is_panel "$pic" "$x" "$y" || fail "$pic: ($x, $y) inside the panel's edge is $(pixel "$pic" "$x" "$y"), not the panel"
  done
  for at in "$((left - 6)) $cy" "$((right + 6)) $cy" "$cx $((top - 6))" "$cx $((bottom + 6))"; do
    read -r x y <<< "$at"
    ! is_panel "$pic" "$x" "$y" || fail "$pic: ($x, $y) outside the panel's edge is still the panel"
  done
}

# In play: the hotbar's empty slots (5 to 10; boxes 48 UI pixels wide from
# 533 + 54 i, from y 836) show their dark fill at their middles, and the start
# message in the status line (size 20 at y 760, colour (240, 226, 190)) is
# drawn in its band, all inside the picture.
expect_play() {
  local pic=$1
  expect_cut_window "$pic"
  local i x y r g b
  y=$(ui 860)
  [ "$y" -lt "$h" ] || fail "$pic: the hotbar's middle at $y is not inside the ${w}x${h} window"
  for i in 4 5 6 7 8 9; do
    x=$(ui $((557 + 54 * i)))
    read -r r g b <<< "$(pixel "$pic" "$x" "$y")"
    [ "$r" -le 80 ] && [ "$g" -le 80 ] && [ "$b" -le 80 ] ||
      fail "$pic: the middle of hotbar slot $((i + 1)) at ($x, $y) is ($r $g $b), not the slot's fill"
  done
  local top bottom lit
  top=$(ui 760); bottom=$(( $(ui 782) + 1 ))
  [ "$bottom" -lt "$h" ] || fail "$pic: the status line's band ends at $bottom, outside the ${w}x${h} window"
  lit=$(count_colour "$pic" 0 "$top" "$w" $((bottom - top)) "rgb(240,226,190)")
  [ "$lit" -ge 40 ] || fail "$pic: the status line's band holds $lit pixels of its text colour"
}

run_game "$work/menu"
expect_main_menu "$work/menu/shot.png"
echo "wine small screen test: main menu drawn for the ${w}x${h} window, panel centred and whole"

run_game "$work/play" KIRN_AUTOSTART=1
grep -q "SURVIVAL: " "$work/play/game.log" || fail "no start message in play"
expect_play "$work/play/shot.png"
echo "wine small screen test: in play the hotbar and the status line are inside the ${w}x${h} window"

# A kept size larger than the screen: the last size of the list.
mkdir -p "$work/kept"
printf 'renderDistance=8\nvsync=1\nfpsLimit=120\nfxaa=0\nwindowMode=0\nresolution=5\n' > "$work/kept/settings.ini"
run_game "$work/kept"
grep -q "SETTINGS: window mode=0 resolution=3840x2160" "$work/kept/game.log" || fail "the kept size was not asked for"
expect_main_menu "$work/kept/shot.png"
grep -q "^resolution=5" "$work/kept/settings.ini" || fail "the kept size did not stay in settings.ini"
echo "wine small screen test: a kept 3840x2160 shows the whole main menu in the ${w}x${h} window and stays kept"
