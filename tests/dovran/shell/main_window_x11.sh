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
starts=0
started() { [ "$(grep -c 'EditorMainFrame init finished' "$world/keldra.log")" -ge "$starts" ]; }
start_keldra() {
  "$keldra" >>"$world/keldra.log" 2>&1 &
  keldra_pid=$!
  starts=$((starts + 1))
  win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Keldra$' | head -n1) \
    || { echo "FAIL: no Keldra window"; cat "$world/keldra.log"; exit 1; }
  # The deferred start-up step builds the tab before the pointer acts; it logs when it is done.
  eventually_within 60 started || { echo "FAIL: Keldra did not finish its start"; cat "$world/keldra.log"; exit 1; }
}

# "x y width height" of the window on the screen.
geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
geometry_is() { [ "$(geometry)" = "$1" ]; }
expect_geometry() {
  local expected=$1 what=$2
  if eventually_within 30 geometry_is "$expected"; then pass "$what: $expected"; else fail "$what: $(geometry), expected $expected"; fi
}

# The same, allowing the window to trail the pointer by up to one pixel in each value: the window
# system takes a drag over one pointer step late (a caption drag is followed by hand until then).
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
  if eventually_within 30 geometry_near "$expected"; then pass "$what: $(geometry) (within 1 px of $expected)"
  else fail "$what: $(geometry), expected $expected"; fi
}

# The requests that reach the root window (xev), so that a drag can wait for Keldra's hand-over of
# a resize to the window manager. The watch is ready once a property set on the root shows in it.
xev -root -event substructure -event property >"$world/root_events.log" 2>&1 &
root_watch=$!
trap 'kill "$root_watch" 2>/dev/null || true; x11_cleanup' EXIT
watch_ready() {
  xprop -root -f _KELDRA_WATCH 8s -set _KELDRA_WATCH ready
  grep -q _KELDRA_WATCH "$world/root_events.log"
}
eventually_within 30 watch_ready || { echo "FAIL: xev does not watch the root window"; exit 1; }
hand_overs() { grep -c _NET_WM_MOVERESIZE "$world/root_events.log" || true; }
handed_over_after() { [ "$(hand_overs)" -gt "$1" ]; }

# Presses at (x, y), travels by (dx, dy) and releases once the window has reached the geometry
# given (or 30 s have passed). Like a real pointer it starts with one-pixel steps, then goes on in
# larger ones. Keldra hands a drag to the window manager, which goes on from the pointer position
# that Keldra saw last: on a loaded machine a pointer that moved on before Keldra took its steps
# would leave the window short by the distance it had gone ahead. So the pointer waits:
#  - on a border (the last argument "border"), after the press, for the hand-over of the resize;
#  - on the caption, after each one-pixel step, until the window has followed it by hand or
#    Keldra has handed the move over (once the pointer is the drag distance away);
#  - before the release, for the window manager, which waits for Keldra to answer each step of a
#    resize: a release before it has caught up would end the drag short.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 reached=$5 sx sy before wx wy
  sx=$(( dx > 0 ? 1 : (dx < 0 ? -1 : 0) ))
  sy=$(( dy > 0 ? 1 : (dy < 0 ? -1 : 0) ))
  before=$(hand_overs)
  read -r wx wy _ <<<"$(geometry)"
  xdotool mousemove "$x" "$y" mousedown 1
  if [ "${6:-}" = border ] && ! eventually_within 30 handed_over_after "$before"; then
    fail "Keldra did not hand the border drag to the window manager"
  fi
  for step in $(seq 12); do
    xdotool mousemove "$((x + sx * step))" "$((y + sy * step))"
    if [ "${6:-}" != border ] && ! handed_over_after "$before"; then
      eventually_within 30 followed "$((wx + sx * step))" "$((wy + sy * step))" "$before" || true
    fi
  done
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove "$((x + sx * 12 + (dx - sx * 12) * step / 8))" "$((y + sy * 12 + (dy - sy * 12) * step / 8))"
    sleep 0.05
  done
  eventually_within 30 geometry_near "$reached" || true
  xdotool mouseup 1
}
# The window is at (x, y), moved there by hand, or the move was handed over since the count given.
followed() {
  local at
  read -r -a at <<<"$(geometry)"
  { [ "${at[0]}" -eq "$1" ] && [ "${at[1]}" -eq "$2" ]; } || handed_over_after "$3"
}

start_keldra
expect_geometry "320 140 1280 800" "first start, centred"
import -window root "$shots/main_window.png"
pass "screenshot $shots/main_window.png"

read -r x y w h <<<"$(geometry)"
drag "$((x + 400))" "$((y + 20))" 150 90 "$((x + 150)) $((y + 90)) $w $h"
expect_geometry_near "$((x + 150)) $((y + 90)) $w $h" "caption drag moves"

read -r x y w h <<<"$(geometry)"
drag "$((x + w - 2))" "$((y + h / 2))" 120 0 "$x $y $((w + 120)) $h" border
expect_geometry_near "$x $y $((w + 120)) $h" "right border drag resizes"

read -r x y w h <<<"$(geometry)"
drag "$((x + w - 2))" "$((y + h - 2))" -200 -100 "$x $y $((w - 200)) $((h - 100))" border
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
