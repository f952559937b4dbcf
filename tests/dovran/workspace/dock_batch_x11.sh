#!/usr/bin/env bash
# The analysis window's side pages and its batch save as a user meets them: Keldra, started the
# README's way (scripts/run.sh), runs under Xvfb with the openbox window manager while xdotool
# drives it:
#   - once the samples are imported, the information, note and analysis pages open from their
#     buttons beside the page area;
#   - on a gas-leak picture the analysis page's distance is edited to 12 m;
#   - "Save all as" of the save menu opens the selection dialog; "Select all" ticks every picture,
#     the folder dialog takes an empty folder, and the success dialog follows;
#   - the workstation's loader reads every saved file back: the edited picture carries 12 m, every
#     other one the values of its original.
# Screenshots of every step go into the given folder.
# Usage: dock_batch_x11.sh <samples folder> <folder for the screenshots> <picture reader
#        (read_picture_files of the build)> [command that starts Keldra, by default scripts/run.sh]
# Exit 77 (skipped) only when Xvfb is missing; every other missing piece is a failure.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../support/x11_session.sh"
source "$here/workspace_x11.sh"
x11_enter_xvfb "$@"
shift
originals=$(cd "$1" && pwd)
shots=$2
reader=$3
root=$(cd "$here/../../.." && pwd)
start_command=${4:-$root/scripts/run.sh}
mkdir -p "$shots"
rm -f "$shots"/*.png

workspace_start dock_batch "$originals" "$start_command"
settled_shot 00_started "${ww}x$wh+$wx+$wy"
batch=$world/batch
mkdir -p "$batch"
workspace_import_samples 01_file_dialog 02_imported

# The dock: the page area right of the chart, and the column of its three buttons.
page="400x600+$((wx + 812))+$((wy + 95))"
button_x=$((wx + 1250))
page_differs_from() { [ "$(differing "$1" "$2" "$page")" -gt 1000 ]; }
click "$button_x" $((wy + 170))
settled_shot 03_dock_information "$page" page_differs_from 02_imported 03_dock_information
page_differs_from 02_imported 03_dock_information && pass "the information page opens from its button" \
  || fail "the information button left the page as it was"
click "$button_x" $((wy + 220))
settled_shot 04_dock_note "$page" page_differs_from 03_dock_information 04_dock_note
page_differs_from 03_dock_information 04_dock_note && pass "the note page opens from its button" \
  || fail "the note button left the page as it was"
click "$button_x" $((wy + 120))
page_is_analysis() { [ "$(differing 02_imported 05_dock_analysis "$page")" -lt 50 ]; }
settled_shot 05_dock_analysis "$page" page_is_analysis
page_is_analysis && pass "the analysis page comes back from its button" \
  || fail "the analysis button did not bring back the analysis page"

# The third card, the third newest sample (exiftool reads the capture times), is a gas-leak picture:
# its distance becomes 12 m (the pencil opens the field, a second click on it stores the value).
edited=$(LC_ALL=C exiftool -T -DateTimeOriginal -FileName "$samples"/*.jpeg | sort -r | sed -n 3p | cut -f2)
click $((wx + 110)) $((wy + 485))
gas_leak_page() { page_differs_from 05_dock_analysis 06_gas_leak; }
settled_shot 06_gas_leak "$page" gas_leak_page
# The whole window must be still too: the chart tabs, range and centre picture follow the dock page,
# and a busy machine can leave them drawing while the page already looks done.
settled_shot 06_gas_leak "${ww}x$wh+$wx+$wy" gas_leak_page
distance_row="300x30+$((wx + 940))+$((wy + 352))"
# Only the left of the row tells an open field: its dark box where the value stood. The pencil's hover
# face alone would count as a change in the whole row.
field_box="70x30+$((wx + 940))+$((wy + 352))"
field_open() { [ "$(differing 06_gas_leak 07_distance_field "$field_box")" -gt 100 ]; }
distance_text="120x30+$((wx + 940))+$((wy + 352))"
typed() { [ "$(differing 07_distance_field 07_distance_typed "$distance_text")" -gt 20 ]; }
# Where the input went when a step did not show; ctest keeps only what a script prints.
focus_report() {
  echo "attempt $1 of $2 did not show; active window: $(xdotool getactivewindow getwindowname 2>/dev/null || echo none)"
}
# On a loaded machine a click or keys can be lost while the window manager still hands the focus back
# from the import's file dialog: each step is tried again until what it brings shows. The window is
# made active first, since keys go to the active window.
for attempt in 1 2 3; do
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  # The pencil's middle, right of the value.
  click $((wx + 1031)) $((wy + 367))
  settled_shot 07_distance_field "$distance_row" field_open
  field_open && break
  focus_report "$attempt" "opening the distance field"
done
# The field's text is selected with the keyboard: a triple click on a loaded machine can arrive as
# single clicks, and "12" typed at the caret keeps the old digits.
for attempt in 1 2 3; do
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  click $((wx + 1000)) $((wy + 367))
  xdotool key ctrl+a
  xdotool type --delay 20 "12"
  settled_shot 07_distance_typed "$distance_text" typed
  typed && break
  focus_report "$attempt" "typing the distance"
done
# Only the value's text is compared: "12.0 m" where "3.0 m" stood, the field closed again.
distance_value="60x30+$((wx + 940))+$((wy + 352))"
stored() { [ "$(differing 06_gas_leak 08_distance_edited "$distance_value")" -gt 20 ] \
  && [ "$(differing 07_distance_typed 08_distance_edited "$distance_row")" -gt 50 ]; }
for attempt in 1 2 3; do
  # The pencil's middle, right of the open field.
  click $((wx + 1150)) $((wy + 367))
  # Away from the pencil, whose hover face alone would count as a change.
  xdotool mousemove --sync $((wx + 700)) $((wy + 500))
  settled_shot 08_distance_edited "$distance_row" stored
  stored && break
  focus_report "$attempt" "storing the distance"
done
stored && pass "the distance field opened and closed with a new value" \
  || fail "the distance of $edited was not edited"

# Save all as: the third entry of the save menu opens the selection dialog.
click $((wx + 204)) $((wy + 735))
settled_shot 09_save_menu "200x90+$((wx + 200))+$((wy + 740))"
xdotool key Down Down Down Return
dialog=$(x11_wait_for_window '^Save all as$')
[ -n "$dialog" ] || { fail "no selection dialog"; exit 1; }
read -r dx dy < <(xdotool getwindowgeometry "$dialog" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}')
whole_dialog="1020x700+$dx+$dy"
settled_shot 10_selection "$whole_dialog"
click $((dx + 821)) $((dy + 70))
ticked() { [ "$(differing 10_selection 11_all_ticked "$whole_dialog")" -gt 100 ]; }
settled_shot 11_all_ticked "$whole_dialog" ticked
ticked && pass "select all ticked the cards" || fail "select all changed nothing"
click $((dx + 892)) $((dy + 667))
[ -n "$(x11_wait_for_window '^Please select the folder to save into$')" ] || { fail "no folder dialog"; exit 1; }
window_shot 12_folder_dialog 'Please select the folder to save into'
# The folder dialog's name field takes the folder; Return chooses it.
xdotool type --delay 5 "$batch"
xdotool key Return
[ -n "$(x11_wait_for_window '^Succeeded$')" ] && pass "the success dialog follows the batch save" \
  || fail "no success dialog after the batch save"
window_shot 13_saved Succeeded
xdotool key Return

for s in "$shots"/*.png; do convert "$s" -crop "${ww}x$wh+$wx+$wy" +repage "$s"; done

# The loader reads every saved file; each carries its original's values but the edited distance.
saved=$(cd "$batch" && ls ./*.jpeg 2>/dev/null | sed 's|^\./||' | tr '\n' ' ')
expected=$(cd "$samples" && ls ./*.jpeg | sed 's|^\./||' | tr '\n' ' ')
[ "$saved" = "$expected" ] && pass "every picture was saved into the folder" \
  || fail "the folder holds '$saved', expected '$expected'"
if "$reader" "$batch"/*.jpeg >"$world/saved.txt" && "$reader" "$samples"/*.jpeg >"$world/originals.txt"; then
  pass "the loader reads every saved file"
  while read -r name mode distance pressure _; do
    read -r _ _ saved_distance saved_pressure _ < <(grep "^$name " "$world/saved.txt")
    if [ "$name" = "$edited" ]; then
      [ "$mode" = 1 ] && [ "$saved_distance" = "12.0000" ] && [ "$saved_pressure" = "$pressure" ] \
        && pass "$name: distance 12 m stored, pressure kept" \
        || fail "$name: mode $mode, distance $saved_distance, pressure $saved_pressure"
    else
      [ "$saved_distance" = "$distance" ] && [ "$saved_pressure" = "$pressure" ] \
        || fail "$name: distance $distance -> $saved_distance, pressure $pressure -> $saved_pressure"
    fi
  done <"$world/originals.txt"
else
  fail "the loader refused a saved file: $(cat "$world/saved.txt")"
fi

echo "screenshots in $shots"
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; tail -20 "$world/keldra.log"; exit 1; }
echo "PASS"
