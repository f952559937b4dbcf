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
  win=$(timeout 300 xdotool search --sync --onlyvisible --name '^Keldra$' | head -n1) \
    || { echo "FAIL: no Keldra window"; cat "$world/keldra.log"; exit 1; }
  # The deferred start-up step builds the tab before the pointer acts; it logs when it is done (the
  # log is written on Keldra's idle-priority thread, which a loaded machine holds up for long).
  eventually_within 300 started || { echo "FAIL: Keldra did not finish its start"; cat "$world/keldra.log"; exit 1; }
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

# Whether the window stands within one pixel of the geometry given in each value: while the window
# manager moves it, it may still stand one pointer step behind when looked at.
geometry_near() {
  local expected actual i
  read -r -a expected <<<"$1"
  read -r -a actual <<<"$(geometry)"
  for i in 0 1 2 3; do
    [ $(( (actual[i] - expected[i]) * (actual[i] - expected[i]) )) -le 1 ] || return 1
  done
}

# The requests that reach the root window (xev), so that a drag can wait for Keldra's hand-over of
# a resize to the window manager. The watch is ready once a property set on the root shows in it.
xev -root -event substructure -event property >"$world/root_events.log" 2>&1 &
root_watch=$!
focus_watch_pid=""
trap 'kill "$root_watch" $focus_watch_pid 2>/dev/null || true; x11_cleanup' EXIT
watch_ready() {
  xprop -root -f _KELDRA_WATCH 8s -set _KELDRA_WATCH ready
  grep -q _KELDRA_WATCH "$world/root_events.log"
}
eventually_within 30 watch_ready || { echo "FAIL: xev does not watch the root window"; exit 1; }
hand_overs() { grep -c _NET_WM_MOVERESIZE "$world/root_events.log" || true; }
handed_over_after() { [ "$(hand_overs)" -gt "$1" ]; }

# The window manager takes a drag that Keldra handed over by grabbing pointer and keyboard (Keldra's
# window loses the focus to the grab); until then pointer steps go to Keldra, which no longer
# follows them, and on a loaded machine the window could end short of the pointer. Keldra's focus
# changes are watched for those grabs.
focus_watch() {
  xev -id "$win" -event focus >"$world/focus_events.log" 2>&1 &
  focus_watch_pid=$!
}
grabs() { grep -c 'mode NotifyGrab,' "$world/focus_events.log" || true; }
grabbed_after() { [ "$(grabs)" -gt "$1" ]; }

# Presses at (x, y), travels by (dx, dy) and releases once the window has reached the geometry
# given (or 30 s have passed). Like a real pointer it starts with one-pixel steps, then goes on in
# larger ones. Keldra moves the window by hand until it hands the drag to the window manager (a
# border drag at the press, a caption drag once the pointer has gone the drag distance); after each
# step the pointer waits until the window has followed it, or until the window manager has taken
# the drag over. When a step is not followed within 30 s the pointer goes on without waiting and
# the final check reports it.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4 reached=$5 sx sy before grabbed step px py waiting=1
  local -a from to
  sx=$(( dx > 0 ? 1 : (dx < 0 ? -1 : 0) ))
  sy=$(( dy > 0 ? 1 : (dy < 0 ? -1 : 0) ))
  before=$(hand_overs)
  grabbed=$(grabs)
  read -r -a from <<<"$(geometry)"
  read -r -a to <<<"$reached"
  xdotool mousemove "$x" "$y" mousedown 1
  if [ "${6:-}" = border ] && ! eventually_within 30 taken_over "$before" "$grabbed"; then
    fail "the window manager did not take the border drag over"
  fi
  for step in $(seq 20); do
    if [ "$step" -le 12 ]; then px=$((sx * step)); py=$((sy * step))
    else px=$((sx * 12 + (dx - sx * 12) * (step - 12) / 8)); py=$((sy * 12 + (dy - sy * 12) * (step - 12) / 8)); fi
    xdotool mousemove "$((x + px))" "$((y + py))"
    [ "$waiting" = 1 ] || continue
    eventually_within 30 followed "$(along "$px" "$py")" "$before" "$grabbed" || waiting=0
  done
  eventually_within 30 geometry_near "$reached" || true
  xdotool mouseup 1
}
# Keldra handed the drag over since the count given, and the window manager has grabbed for it
# since the other count given.
taken_over() { handed_over_after "$1" && grabbed_after "$2"; }
# The window stands at the geometry given, and when Keldra has handed the drag over since the count
# given, the window manager has grabbed for it since the other count given. Keldra follows the
# pointer exactly; the window manager within one pixel (see geometry_near), so before the
# hand-over every step is a single one, and a caption drag is handed over on a one-pixel step.
followed() {
  if handed_over_after "$2"; then grabbed_after "$3" && geometry_near "$1"; else geometry_is "$1"; fi
}
# The geometry the window has with the pointer (px, py) into the drag: x and width follow the
# pointer's x, y and height its y, each in the share that the whole drag gives them.
along() {
  local i d p g=""
  for i in 0 1 2 3; do
    if [ $((i % 2)) = 0 ]; then d=$dx; p=$1; else d=$dy; p=$2; fi
    if [ "$d" = 0 ]; then g="$g ${from[i]}"; else g="$g $((from[i] + (to[i] - from[i]) * p / d))"; fi
  done
  echo "${g# }"
}

start_keldra
focus_watch
expect_geometry "320 140 1280 800" "first start, centred"
import -window root "$shots/main_window.png"
pass "screenshot $shots/main_window.png"

read -r x y w h <<<"$(geometry)"
drag "$((x + 400))" "$((y + 20))" 150 90 "$((x + 150)) $((y + 90)) $w $h"
# Keldra does not follow the step that hands the drag over (see NativeWindowHelperPrivate): the
# window trails the pointer by that step, one pixel each way.
expect_geometry "$((x + 149)) $((y + 89)) $w $h" "caption drag moves, one hand-over step behind"

read -r x y w h <<<"$(geometry)"
drag "$((x + w - 2))" "$((y + h / 2))" 120 0 "$x $y $((w + 120)) $h" border
expect_geometry "$x $y $((w + 120)) $h" "right border drag resizes"

read -r x y w h <<<"$(geometry)"
drag "$((x + w - 2))" "$((y + h - 2))" -200 -100 "$x $y $((w - 200)) $((h - 100))" border
expect_geometry "$x $y $((w - 200)) $((h - 100))" "corner drag resizes both ways"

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
# An instrumented Keldra (the test command's) takes longer to end, and its shutdown waits until the
# idle-priority thread has written the log out.
if eventually_within 300 sh -c "! kill -0 $keldra_pid 2>/dev/null"; then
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
eventually_within 300 sh -c "! kill -0 $keldra_pid 2>/dev/null" || fail "the second run did not close"
keldra_pid=""

if [ "$failures" -ne 0 ]; then
  echo "--- Keldra log"; cat "$world/keldra.log"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all window checks passed"
