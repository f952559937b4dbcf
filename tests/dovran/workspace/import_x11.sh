#!/usr/bin/env bash
# The analysis workspace as a user meets it: Keldra, started the README's way (scripts/run.sh),
# runs under Xvfb with the openbox window manager while xdotool drives it:
#   - the import button opens the file dialog in the samples folder; all samples are chosen;
#   - the file list shows the pictures newest first and the centre picture shows the newest;
#   - the colour bar shows the file's palette, then the chosen one, row by row as its colour-code
#     image; at opacity 100 the cloud shows that palette's colours, and at the file's 70 every pixel
#     lies 178/255 of the way from the picture at opacity 0 to the one at 100;
#   - the range's lower limit dragged to the slider's end moves the slider and the colour bar's lower
#     value, not its upper one; the cloud grows and its colours rise along the palette; the saved
#     picture stores the new range with the palette and opacity chosen (read from its bytes).
# Screenshots of every step go into the given folder.
# Usage: import_x11.sh <samples folder> <folder for the screenshots> [command that starts Keldra,
#        by default scripts/run.sh]
# Exit 77 (skipped) only when Xvfb is missing; every other missing piece is a failure.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../support/x11_session.sh"
source "$here/workspace_x11.sh"
x11_enter_xvfb "$@"
shift
originals=$(cd "$1" && pwd)
shots=$2
root=$(cd "$here/../../.." && pwd)
start_command=${3:-$root/scripts/run.sh}
mkdir -p "$shots"

x11_require_tools /usr/bin/python3
colours() { /usr/bin/python3 "$root/tests/dovran/workspace/screen_colours.py" "$@"; }
colour_code=$root/dovran/picture/resources/ColorMode/Images/ColorCode
workspace_start import "$originals" "$start_command"
settled_shot 01_started "${ww}x$wh+$wx+$wy"

# The newest picture, which the range step changes, is a partial-discharge picture of the 20 to
# 60 kHz band. With a band centre up to 45 kHz the cloud always spans the 20 dB below the maximum,
# whatever the range; its copy is taken to the 20 to 90 kHz band, where the cloud follows the range.
expected=$(LC_ALL=C exiftool -T -DateTimeOriginal -FileName "$samples"/*.jpeg | sort -r | head -n4 | cut -f2 | tr '\n' ' ')
newest=$samples/${expected%% *}
picture_blocks() { /usr/bin/python3 "$root/tests/dovran/workspace/picture_blocks.py" "$@"; }
picture_blocks band "$newest" 0 90000

# Import: the dialog opens in the samples folder; every sample is chosen by name.
workspace_import_samples 02_file_dialog 03_imported

# Newest first: each of the first four cards' thumbnails is matched against the samples scaled
# the same way, and the order must follow the EXIF capture times (exiftool), newest first.
for f in "$samples"/*.jpeg; do
  convert "$f" -resize '160x96!' -crop 80x60+80+36 +repage \
    "$world/$(basename "$f").png"
done
shown=""
for card in 0 1 2 3; do
  convert "$shots/03_imported.png" -crop 80x60+$((wx + 32 + 80))+$((wy + 122 + 36 + card * 158)) +repage "$world/card.png"
  best=""; best_error=""
  for f in "$samples"/*.jpeg; do
    error=$({ compare -metric RMSE "$world/card.png" "$world/$(basename "$f").png" null: 2>&1 || true; } | awk '{print $1}')
    if [ -z "$best" ] || awk "BEGIN {exit !($error < $best_error)}"; then best=$(basename "$f"); best_error=$error; fi
  done
  shown="$shown$best "
done
[ "$shown" = "$expected" ] && pass "cards newest first: $shown" || fail "cards are '$shown', expected '$expected'"
[ "$(pixel 03_imported $((wx + 30)) $((wy + 240)))" = "12,50,102" ] && pass "the newest card is current" \
  || fail "the first card is not filled: $(pixel 03_imported $((wx + 30)) $((wy + 240)))"

# The centre picture (the area right of the list, above the range slider) and the colour bar, whose
# column 773 runs between the value labels.
centre="490x350+$((wx + 248))+$((wy + 138))"
[ "$(differing 01_started 03_imported "$centre")" -gt 50000 ] && pass "the centre picture shows a picture" \
  || fail "the centre picture did not change after the import"
bar_is() {
  colours bar "$shots/$1.png" $((wx + 773)) $((wy + 100)) $((wy + 510)) "$colour_code/$2.png"
}
bar_is 03_imported binhuo && pass "the colour bar shows the file's palette" \
  || fail "the colour bar does not show the file's palette (binhuo)"

# Palette: the combo's fifth entry, "IronOxideRed".
palette_list="120x60+$((wx + 1076))+$((wy + 90))"
click $((wx + 1133)) $((wy + 67))
settled_shot scratch "$palette_list" differs_in 03_imported scratch "$palette_list"
xdotool key Down Down Down Down Return
recoloured() { [ "$(differing 03_imported 04_palette "$centre")" -gt 200 ]; }
settled_shot 04_palette "$centre" recoloured
bar_is 04_palette tiehong2 && pass "the colour bar shows the chosen palette" \
  || fail "the colour bar does not show the chosen palette (tiehong2)"

# Popups are waited for by a rectangle of the window that they cover (it differs from a shot
# without them), dialogs by their window's title (window_shot); the next step waits until they
# have gone.

# Transparency: the popup under the button, over the head of the analysis dock (its slider on row
# 118 of the window). The handle is dragged past the right end (opacity 100); Home, for the slider
# that has the focus then, takes it to 0.
transparency_popup="400x50+$((wx + 820))+$((wy + 95))"
# drag_handle X Y VIA_X END_X: presses a slider's handle at (X, Y), moves it to VIA_X and on to
# END_X on the same row, and releases there; the checks that follow wait for the outcome.
drag_handle() {
  xdotool mousemove --sync "$1" "$2" mousedown 1 mousemove --sync "$3" "$2" mousemove --sync "$4" "$2" mouseup 1
}
# opacity_to_full NAME SHOT_WITHOUT_POPUP
opacity_to_full() {
  click $((wx + 1228)) $((wy + 67))
  settled_shot "$1" "$transparency_popup" differs_in "$2" "$1" "$transparency_popup"
  local handle_x
  handle_x=$(colours handle "$shots/$1.png" 518x1+$((wx + 761))+$((wy + 118))) || fail "no transparency handle"
  drag_handle $((wx + 761 + handle_x)) $((wy + 118)) $((wx + 761 + handle_x + 200)) $((wx + 1279))
}
opacity_to_full 05_transparency_popup 04_palette
opaque() { [ "$(differing 04_palette 06_opaque "$centre")" -gt 200 ]; }
settled_shot 06_opaque "$centre" opaque
xdotool key Home
clear_cloud() { [ "$(differing 06_opaque 06_transparency "$centre")" -gt 200 ]; }
settled_shot 06_transparency "$centre" clear_cloud
xdotool key Escape
settled_shot 06_transparency "$transparency_popup" same_in 04_palette 06_transparency "$transparency_popup"
colours ramp "$shots/06_transparency.png" "$shots/06_opaque.png" "$centre" "$colour_code/tiehong2.png" \
  && pass "at opacity 100 the cloud shows the chosen palette's colours" \
  || fail "at opacity 100 the cloud does not show the chosen palette's colours"
colours opacity "$shots/06_transparency.png" "$shots/04_palette.png" "$shots/06_opaque.png" "$centre" 178 \
  && pass "at the file's opacity 70 the cloud covers the picture by 178/255" \
  || fail "the cloud at the file's opacity 70 is not 178/255 of the way from opacity 0 to 100"

# Range: the lower limit (the file's 36.25 dB) dragged past the slider's left end, 20 dB below the
# file's maximum of 48.5 dB: 28.5 dB.
slider="320x12+$((wx + 437))+$((wy + 552))"
bar_lower="60x24+$((wx + 745))+$((wy + 512))"
bar_upper="60x24+$((wx + 745))+$((wy + 105))"
# The press must hit the handle: beside it, on the groove, it would step the value instead.
handle_x=$(colours handle "$shots/06_transparency.png" 320x1+$((wx + 437))+$((wy + 558))) || fail "no range handle"
drag_handle $((wx + 437 + handle_x)) $((wy + 558)) $((wx + 457)) $((wx + 300))
lower_label_changed() { [ "$(differing 06_transparency 07_range "$bar_lower")" -gt 10 ]; }
settled_shot 07_range "$bar_lower" lower_label_changed
[ "$(differing 06_transparency 07_range "100x14+$((wx + 265))+$((wy + 552))")" -eq 0 ] \
  && [ "$(differing 06_transparency 07_range "$slider")" -gt 10 ] \
  && pass "the range slider moved within its range" || fail "the range slider did not move"
# Both colour-bar labels are drawn alike and digits are equally wide: "28.5dB" below must equal
# "48.5dB" above pixel for pixel but for its first digit, while the upper one stays as it was.
[ "$(differing 06_transparency 07_range "$bar_upper")" -eq 0 ] \
  && pass "the colour bar's upper value stayed" || fail "the colour bar's upper value changed"
colours label "$shots/07_range.png" "$bar_lower" "$bar_upper" \
  && pass "the colour bar's lower value reads like the upper one but for its first digit (28.5dB)" \
  || fail "the colour bar's lower value does not read 28.5dB"
# The cloud at the new range, seen at opacity 100: it covers the old cloud and more, its colours
# stay on the palette and rise along it (the same level lies nearer the top of a longer range).
opacity_to_full 07_transparency_popup 07_range
xdotool key Escape
range_opaque() {
  [ "$(differing 07_range 07_range_opaque "$centre")" -gt 200 ] && same_in 07_range 07_range_opaque "$transparency_popup"
}
settled_shot 07_range_opaque "$centre" range_opaque
colours ramp "$shots/06_transparency.png" "$shots/07_range_opaque.png" "$centre" "$colour_code/tiehong2.png" \
  && colours range "$shots/06_transparency.png" "$shots/06_opaque.png" "$shots/07_range_opaque.png" "$centre" \
       "$colour_code/tiehong2.png" \
  && pass "the cloud grew with the lower range and its colours rose along the palette" \
  || fail "the cloud did not follow the lower range along the palette"

# Every other window and dialog of the analysis window, each in a screenshot: the palette popup,
# the save menu, the save success dialog, the delete question, the settings dialog and the
# annotation templates (the samples were copied, so saving changes none of the originals).
click $((wx + 1133)) $((wy + 67))
settled_shot 08_palette_popup "$palette_list" differs_in 07_range_opaque 08_palette_popup "$palette_list"
xdotool key Escape
settled_back 07_range_opaque "$palette_list"
save_menu="60x30+$((wx + 225))+$((wy + 755))"
click $((wx + 204)) $((wy + 735))
settled_shot 09_save_menu "$save_menu" differs_in 07_range_opaque 09_save_menu "$save_menu"
xdotool key Escape
settled_back 07_range_opaque "$save_menu"
click $((wx + 100)) $((wy + 735))
window_shot 10_save_success Succeeded
xdotool key Return
window_gone Succeeded
# The saved file holds what the person set: the chosen palette (file code 13), opacity 100 and the
# new lower limit below the unchanged maximum.
stored=$(picture_blocks display "$newest" 2>&1 || true)
[ "$stored" = "maximum=48.5 lower=28.5 palette=13 opacity=100 grey=0" ] \
  && pass "the saved picture stores the range 28.5 to 48.5 dB, its palette and opacity" \
  || fail "the saved picture stores $stored"
# The pointer over the first card shows its delete cross.
cross="24x24+$((wx + 168))+$((wy + 122))"
shot scratch_card
xdotool mousemove --sync $((wx + 120)) $((wy + 170))
settled_shot scratch "$cross" differs_in scratch_card scratch "$cross"
click $((wx + 180)) $((wy + 134))
window_shot 11_delete_question Information
xdotool key Escape
window_gone Information
click $((wx + 1161)) $((wy + 20))
window_shot 12_settings Settings
xdotool key Escape
window_gone Settings
click $((wx + 1081)) $((wy + 20))
window_shot 13_annotation_templates "Annotation templates"
xdotool key Escape
window_gone "Annotation templates"
rm -f "$shots"/scratch*.png

for s in "$shots"/[01]*.png; do convert "$s" -crop "${ww}x$wh+$wx+$wy" +repage "$s"; done

# Maximised (a double click on the caption), the centre picture grows with its area.
xdotool mousemove --sync $((wx + 640)) $((wy + 15)) click --repeat 2 --delay 120 1
screen_wide() { xwininfo -id "$win" | grep -q 'Width: 1920'; }
eventually_within 30 screen_wide || fail "the double click on the caption did not maximise the window"
settled_shot 14_maximised "1600x600+250+100"
# The picture's width on a row through it: the pixels that are not the page's background.
picture_width() {
  convert "$shots/$1.png" -crop "${2}x1+250+$3" +repage txt:- | tail -n +2 | grep -vc '#1A1F26' || true
}
before=$(picture_width 07_range 980 300)
after=$(picture_width 14_maximised 1600 400)
[ "$after" -gt $((before + 200)) ] && pass "the maximised window shows a larger picture: $before -> $after pixels wide" \
  || fail "the picture did not grow with the window: $before -> $after pixels wide"

echo "screenshots in $shots"
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; cat "$world/keldra.log" | tail -20; exit 1; }
echo "PASS"
