#!/usr/bin/env bash
# Starts the Windows executable under Wine on a 1280 x 720 screen, smaller
# than its 1600 x 900 window, where the system gives the window less than it
# asks for. From the game's own timed screenshot (the picture it drew, at the
# size it drew for) it checks that the game draws for the window it got: the
# main menu's panel whole and centred both ways, in play the whole hotbar and
# the status line inside the window, and a kept size larger than the screen
# showing the whole main menu at the next start while the file keeps that
# size.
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

# The menu panel's outline, (110, 102, 88), looked for from the picture's
# middle outward along its middle row and its middle column; an edge runs on
# for five pixels, where a text's blended rim may match in one. Prints
# "left right top bottom" in picture pixels, -1 where none is found.
find_panel() {
  local pic=$1 cx=$((w / 2)) cy=$((h / 2)) across down
  local near='NR > 1 { near[$1, $2] = ($3 >= 106 && $3 <= 114 && $4 >= 98 && $4 <= 106 && $5 >= 84 && $5 <= 92) }'
  across=$(convert "$pic" -crop "${w}x5+0+$((cy - 2))" +repage -depth 8 txt:- | awk -F'[,:() ]+' -v c="$cx" "$near"'
    function edge(x,  k) { for (k = 0; k < 5; k++) if (!near[x, k]) return 0; return 1 }
    END { l = -1; for (x = c; x >= 0 && l < 0; x--) if (edge(x)) l = x
          r = -1; for (x = c; x < '"$w"' && r < 0; x++) if (edge(x)) r = x
          print l, r }')
  down=$(convert "$pic" -crop "5x${h}+$((cx - 2))+0" +repage -depth 8 txt:- | awk -F'[,:() ]+' -v c="$cy" "$near"'
    function edge(y,  k) { for (k = 0; k < 5; k++) if (!near[k, y]) return 0; return 1 }
    END { t = -1; for (y = c; y >= 0 && t < 0; y--) if (edge(y)) t = y
          b = -1; for (y = c; y < '"$h"' && b < 0; y++) if (edge(y)) b = y
          print t, b }')
  echo "$across $down"
}

# The main menu's panel (520..1080 x 240..660 in UI pixels) whole in the
# picture and centred in it both ways: the margins either side agree within
# 2 pixels. Where the interface landed, read from the panel (its outline lies
# just outside its rectangle), is kept for the picture in play: zoom, left
# and top in picture pixels.
expect_main_menu() {
  local pic=$1 left right top bottom
  expect_cut_window "$pic"
  read -r left right top bottom <<< "$(find_panel "$pic")"
  [ "$left" -gt 0 ] && [ "$top" -gt 0 ] && [ "$right" -gt 0 ] && [ "$right" -lt $((w - 1)) ] &&
    [ "$bottom" -gt 0 ] && [ "$bottom" -lt $((h - 1)) ] ||
    fail "$pic: the panel is not whole in the ${w}x${h} window (left $left right $right top $top bottom $bottom)"
  local dx=$((left - (w - 1 - right))) dy=$((top - (h - 1 - bottom)))
  [ "${dx#-}" -le 2 ] || fail "$pic: the panel is not centred across: $left px left of it, $((w - 1 - right)) right"
  [ "${dy#-}" -le 2 ] || fail "$pic: the panel is not centred down: $top px above it, $((h - 1 - bottom)) below"
  read -r zoom ui_left ui_top <<< "$(awk -v l="$left" -v r="$right" -v t="$top" \
    'BEGIN { z = (r - l - 1) / 560; printf "%.6f %.3f %.3f", z, l + 1 - 520 * z, t + 1 - 240 * z }')"
  menu_size="$w $h"
}

# UI pixels to picture pixels where the main menu showed the interface.
ui_x() { awk -v u="$1" -v z="$zoom" -v o="$ui_left" 'BEGIN { printf "%d", o + u * z }'; }
ui_y() { awk -v u="$1" -v z="$zoom" -v o="$ui_top" 'BEGIN { printf "%d", o + u * z }'; }

# In play, in a window the size of the main menu's: the hotbar's ten slots
# (boxes 48 UI pixels wide from 533 + 54 i, from y 836) whole in the picture,
# their dark fill at the foot of each and at the middle of the empty ones (5
# to 10), and the start message in the status line (size 20 at y 760, colour
# (240, 226, 190)) drawn in its band.
expect_play() {
  local pic=$1
  expect_cut_window "$pic"
  [ "$w $h" = "$menu_size" ] || fail "$pic: ${w}x${h}, where the main menu had $menu_size"
  local i x y r g b foot right rows
  foot=$(ui_y 884); right=$(ui_x $((533 + 54 * 9 + 48)))
  [ "$foot" -lt "$h" ] && [ "$right" -lt "$w" ] && [ "$(ui_x 533)" -ge 0 ] ||
    fail "$pic: the hotbar, to $right across and $foot down, is not whole in the ${w}x${h} window"
  for i in 0 1 2 3 4 5 6 7 8 9; do
    x=$(ui_x $((557 + 54 * i)))
    rows=$(ui_y 880)
    [ "$i" -lt 4 ] || rows="$rows $(ui_y 860)"
    for y in $rows; do
      read -r r g b <<< "$(pixel "$pic" "$x" "$y")"
      [ "$r" -le 80 ] && [ "$g" -le 80 ] && [ "$b" -le 80 ] ||
        fail "$pic: hotbar slot $((i + 1)) at ($x, $y) is ($r $g $b), not the slot's fill"
    done
  done
  local top bottom lit
  top=$(ui_y 760); bottom=$(( $(ui_y 782) + 1 ))
  [ "$bottom" -lt "$h" ] || fail "$pic: the status line's band ends at $bottom, outside the ${w}x${h} window"
  lit=$(count_colour "$pic" 0 "$top" "$w" $((bottom - top)) "rgb(240,226,190)")
  [ "$lit" -ge 40 ] || fail "$pic: the status line's band holds $lit pixels of its text colour"
}

run_game "$work/menu"
expect_main_menu "$work/menu/shot.png"
echo "wine small screen test: main menu drawn for the ${w}x${h} window, panel whole and centred both ways"

run_game "$work/play" KIRN_AUTOSTART=1
grep -q "SURVIVAL: " "$work/play/game.log" || fail "no start message in play"
expect_play "$work/play/shot.png"
echo "wine small screen test: in play the whole hotbar and the status line are inside the ${w}x${h} window"

# A kept size larger than the screen: the last size of the list.
mkdir -p "$work/kept"
printf 'renderDistance=8\nvsync=1\nfpsLimit=120\nfxaa=0\nwindowMode=0\nresolution=5\n' > "$work/kept/settings.ini"
run_game "$work/kept"
grep -q "SETTINGS: window mode=0 resolution=3840x2160" "$work/kept/game.log" || fail "the kept size was not asked for"
expect_main_menu "$work/kept/shot.png"
grep -q "^resolution=5" "$work/kept/settings.ini" || fail "the kept size did not stay in settings.ini"
echo "wine small screen test: a kept 3840x2160 shows the whole main menu in the ${w}x${h} window and stays kept"
