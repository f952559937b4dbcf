#!/usr/bin/env bash
# The frameless main window as a user meets it: Keldra runs under Xvfb with the openbox window
# manager, and xdotool drives the pointer while xwininfo reads the window back.
#   - the first start opens 1280 x 800 centred on the 1920 x 1080 screen (screenshot taken);
#   - dragging the caption moves the window, dragging a border resizes it;
#   - a double click on the caption maximises, a second one restores;
#   - the close button ends the program, and the next start restores the geometry.
# Usage: main_window_x11.sh <Keldra program> <folder for the screenshots>
# Exit 77 (skipped) only when Xvfb is missing; every other missing piece is a failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11_session.sh"
x11_enter_xvfb "$@"
shift
keldra=$1
shots=$2
mkdir -p "$shots"

x11_require_tools openbox xdotool xwininfo xprop import
x11_make_world x11
x11_start_openbox

win=""
start_keldra() {
  "$keldra" >>"$world/keldra.log" 2>&1 &
  keldra_pid=$!
  win=$(timeout 15 xdotool search --sync --onlyvisible --name '^Keldra$' | head -n1) \
    || { echo "FAIL: no Keldra window"; cat "$world/keldra.log"; exit 1; }
  # Let the deferred start-up step build the tab before the pointer acts.
  sleep 1
}

# "x y width height" of the window on the screen.
geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
geometry_is() { [ "$(geometry)" = "$1" ]; }
expect_geometry() {
  local expected=$1 what=$2
  if eventually geometry_is "$expected"; then pass "$what: $expected"; else fail "$what: $(geometry), expected $expected"; fi
}

# The same, allowing the window to trail the pointer by up to one pixel in each value: the window
# system takes a drag over one pointer step late (a caption drag is followed by hand until then; on
# a loaded machine the last step of a border drag can arrive after the release).
geometry_near() {
  local expected actual i
  read -r -a expected <<<"$1"
  read -r -a actual <<<"$(geometry)"
  for i in 0 1 2 3; do
    [ $(( (actual[i] - expected[i]) * (actual[i] - expected[i]) )) -le 1 ] || return 1
  done
}
expect_geometry_near() {
  local expected=$1 what=$2
  if eventually geometry_near "$expected"; then pass "$what: $(geometry) (within 1 px of $expected)"
  else fail "$what: $(geometry), expected $expected"; fi
}

# Presses at (x, y), travels by (dx, dy) and releases. Like a real pointer it starts with
# one-pixel steps, then goes on in larger ones.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 sx sy
  sx=$(( dx > 0 ? 1 : (dx < 0 ? -1 : 0) ))
  sy=$(( dy > 0 ? 1 : (dy < 0 ? -1 : 0) ))
  xdotool mousemove "$x" "$y" mousedown 1
  for step in $(seq 12); do
    xdotool mousemove "$((x + sx * step))" "$((y + sy * step))"
    sleep 0.02
  done
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((x + sx * 12 + (dx - sx * 12) * step / 8))" "$((y + sy * 12 + (dy - sy * 12) * step / 8))"
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}

start_keldra
expect_geometry "320 140 1280 800" "first start, centred"
import -window root "$shots/main_window.png"
pass "screenshot $shots/main_window.png"

read -r x y w h <<<"$(geometry)"
drag "$((x + 400))" "$((y + 20))" 150 90
expect_geometry_near "$((x + 150)) $((y + 90)) $w $h" "caption drag moves"

read -r x y w h <<<"$(geometry)"
drag "$((x + w - 2))" "$((y + h / 2))" 120 0
expect_geometry_near "$x $y $((w + 120)) $h" "right border drag resizes"

read -r x y w h <<<"$(geometry)"
drag "$((x + w - 2))" "$((y + h - 2))" -200 -100
expect_geometry_near "$x $y $((w - 200)) $((h - 100))" "corner drag resizes both ways"

read -r x y w h <<<"$(geometry)"
normal="$x $y $w $h"
xdotool mousemove "$((x + 400))" "$((y + 20))" click --repeat 2 --delay 120 1
expect_geometry "0 0 1920 1080" "double click on the caption maximises"
import -window root "$shots/main_window_maximised.png"
xdotool mousemove 800 20 click --repeat 2 --delay 120 1
expect_geometry "$normal" "second double click restores"

read -r x y w h <<<"$(geometry)"
saved="$x $y $w $h"
xdotool mousemove "$((x + w - 12))" "$((y + 20))" click 1
if eventually sh -c "! kill -0 $keldra_pid 2>/dev/null"; then
  pass "the close button ends the program"
  wait "$keldra_pid" && pass "exit code 0" || fail "exit code $?"
else
  fail "the close button did not end the program"
  kill "$keldra_pid"
fi
keldra_pid=""

start_keldra
expect_geometry "$saved" "the next start restores the saved geometry"
xdotool mousemove "$((x + w - 12))" "$((y + 20))" click 1
eventually sh -c "! kill -0 $keldra_pid 2>/dev/null" || fail "the second run did not close"
keldra_pid=""

if [ "$failures" -ne 0 ]; then
  echo "--- Keldra log"; cat "$world/keldra.log"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all window checks passed"
