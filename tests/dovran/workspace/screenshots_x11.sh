#!/usr/bin/env bash
# Screenshots of the analysis window, the settings pages and the dialogs in English and in Chinese,
# each on a virtual X display of its own with the openbox window manager, for a person to look at:
#   - Keldra (the test command's build) imports the samples through its file dialog and is shot with
#     each of the first four cards current (both picture kinds, both arrays, the raw recording
#     block), then at the smallest size the window manager lets it take, with a partial-discharge
#     and a gas-leak picture;
#   - the look tests of the analysis page, the settings pages, the notices and the dialogs run on
#     such a display in both languages and keep their pictures; they fail when a text is a
#     translation id, cut or hard to read.
# Usage: screenshots_x11.sh [folder for the screenshots, default build/shots/look]
# Exit 77 (skipped) only when Xvfb is missing; every other missing piece is a failure.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../support/x11_session.sh"
source "$here/workspace_x11.sh"
root=$(cd "$here/../../.." && pwd)

# One language's Keldra on the display this runs on: shots named <language>_*.
keldra_shots() {
  workspace_language=$1
  x11_test_program Keldra
  workspace_start "look-$workspace_language" "$root/build/asan/samples" "$program"
  local prefix=${workspace_language}_
  local whole="${ww}x$wh+$wx+$wy"
  settled_shot "${prefix}00_started" "$whole"
  workspace_import_samples "${prefix}01_file_dialog" "${prefix}02_imported"
  # A click on a card makes its picture current: the centre picture and the analysis page right of
  # the list follow it. The list scrolls a card it shows in part fully into view.
  local page="$((ww - 250))x400+$((wx + 240))+$((wy + 100))"
  local card previous="${prefix}02_imported"
  page_changed() { differs_in "$previous" "$name" "$page"; }
  for card in 1 2 3 0; do
    local name="${prefix}03_card_$card"
    click $((wx + 110)) $((wy + 170 + card * 158))
    settled_shot "$name" "$whole" page_changed
    page_changed || fail "the page did not follow card $card"
    previous=$name
  done
  crop_shots "${prefix}0[0-3]" "$whole"
  settings_shots "$prefix"
  # The window manager keeps the window at its smallest allowed size.
  xdotool windowsize "$win" 200 200
  shrunk() {
    local before after
    before=$(x11_window_rectangle "$win")
    sleep 0.3
    after=$(x11_window_rectangle "$win")
    [ "$before" = "$after" ] && [ "${after%%x*}" -lt "$ww" ]
  }
  eventually_within 30 shrunk || fail "the window did not shrink"
  read -r wx wy ww wh < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                                 /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  echo "smallest window ${ww}x$wh"
  whole="${ww}x$wh+$wx+$wy"
  page="$((ww - 250))x400+$((wx + 240))+$((wy + 100))"
  settled_shot "${prefix}04_smallest" "$whole"
  previous="${prefix}04_smallest"
  for card in 1 0; do
    local name="${prefix}04_smallest_card_$card"
    click $((wx + 110)) $((wy + 170 + card * 158))
    settled_shot "$name" "$whole" page_changed
    page_changed || fail "the page did not follow card $card in the smallest window"
    previous=$name
  done
  crop_shots "${prefix}04" "$whole"
  rm -f "$shots"/scratch*.png
}

# settings_shots PREFIX: the settings dialog, opened from its button on the title bar, with each
# of its five pages chosen in its list in turn; closed again by Escape.
settings_shots() {
  click $((wx + 1161)) $((wy + 20))
  local id dialog dx dy row before=scratch_settings
  id=$(workspace_wait_for_dialog)
  [ -n "$id" ] || { fail "no settings dialog"; return; }
  dialog=$(x11_window_rectangle "$id")
  read -r dx dy < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
  settled_shot "$before" "$dialog"
  for row in 1 2 3 4 0; do
    local name="${1}05_settings_page_$row"
    click $((dx + 70)) $((dy + 59 + row * 34))
    page_shown() { differs_in "$before" "$name" "$dialog"; }
    settled_shot "$name" "$dialog" page_shown
    page_shown || fail "settings page $row did not show"
    before=$name
  done
  crop_shots "${1}05" "$dialog"
  xdotool key Escape
  window_gone_by_id() { ! xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'; }
  eventually_within 30 window_gone_by_id || fail "the settings dialog did not close"
}

# crop_shots PREFIX RECTANGLE: cuts the screenshots whose names begin with the pattern to the window.
crop_shots() {
  local s
  for s in "$shots"/$1*.png; do convert "$s" -crop "$2" +repage "$s"; done
}

# The look tests, which shoot what they check, on the display this runs on.
look_test_shots() {
  x11_make_world look-tests
  x11_start_openbox
  local tests filter
  for tests in workspace_tests mainframe_tests; do
    filter='*LanguageLook.*'
    [ "$tests" = mainframe_tests ] && filter='*MainDialogsLook.*'
    x11_test_program "$tests"
    KELDRA_SHOT_DIR="$shots" QT_QPA_PLATFORM=xcb "$program" --gtest_filter="$filter" --gtest_brief=1 \
      || fail "$tests: the look tests failed"
  done
}

if [ "${1:-}" = "--inner" ]; then
  shots=$3
  case "$2" in
    en | zh) keldra_shots "$2" ;;
    tests) look_test_shots ;;
  esac
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; [ -n "$world" ] && tail -20 "$world/keldra.log" 2>/dev/null; exit 1; }
  exit 0
fi

command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed (Debian package xvfb)"; exit 77; }
shots=$(mkdir -p "${1:-$root/build/shots/look}" && cd "${1:-$root/build/shots/look}" && pwd)
status=0
for run in en zh tests; do
  x11_on_own_display 1920x1080x24 "$0" --inner "$run" "$shots" || { echo "FAIL: the $run run"; status=1; }
done
echo "screenshots in $shots"
exit "$status"
