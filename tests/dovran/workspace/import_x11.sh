#!/usr/bin/env bash
# The analysis workspace as a user meets it: Keldra, started the README's way (scripts/run.sh),
# runs under Xvfb with the openbox window manager while xdotool drives it:
#   - the import button opens the file dialog in the samples folder; all samples are chosen;
#   - the file list shows the pictures newest first and the centre picture shows the newest;
#   - the colour bar shows the file's palette, then the chosen one, row by row as its colour-code
#     image; at opacity 100 the cloud shows that palette's colours, and at the file's 70 every pixel
#     lies 178/255 of the way from the picture at opacity 0 to the one at 100;
#   - a range change moves the slider and the colour bar's lower value.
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

# Import: the dialog opens in the samples folder; every sample is chosen by name.
workspace_import_samples 02_file_dialog 03_imported

# Newest first: each of the first four cards' thumbnails is matched against the samples scaled
# the same way, and the order must follow the EXIF capture times (exiftool), newest first.
expected=$(LC_ALL=C exiftool -T -DateTimeOriginal -FileName "$samples"/*.jpeg | sort -r | head -n4 | cut -f2 | tr '\n' ' ')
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
click $((wx + 1133)) $((wy + 67)) 1
xdotool key Down Down Down Down Return
recoloured() { [ "$(differing 03_imported 04_palette "$centre")" -gt 200 ]; }
settled_shot 04_palette "$centre" recoloured
bar_is 04_palette tiehong2 && pass "the colour bar shows the chosen palette" \
  || fail "the colour bar does not show the chosen palette (tiehong2)"

# Transparency: the popup under the button (its slider on row 118 of the window); the handle is
# dragged past the right end (opacity 100); then Home, for the slider that has the focus now,
# takes it to 0.
click $((wx + 1228)) $((wy + 67)) 1
shot 05_transparency_popup
handle_x=$(convert "$shots/05_transparency_popup.png" -crop 518x1+$((wx + 761))+$((wy + 118)) +repage txt:- \
  | awk -F'[,:]' '/#FFFFFF|#FAFAFA|#F9F9F9/ {print $1; exit}' || true)
xdotool mousemove --sync $((wx + 761 + ${handle_x:-360} + 4)) $((wy + 118)) mousedown 1
xdotool mousemove --sync $((wx + 761 + ${handle_x:-360} + 200)) $((wy + 118)); sleep 0.3
xdotool mousemove --sync $((wx + 1279)) $((wy + 118)) mouseup 1
opaque() { [ "$(differing 04_palette 06_opaque "$centre")" -gt 200 ]; }
settled_shot 06_opaque "$centre" opaque
xdotool key Home
sleep 0.5
xdotool key Escape
clear_cloud() { [ "$(differing 06_opaque 06_transparency "$centre")" -gt 200 ]; }
settled_shot 06_transparency "$centre" clear_cloud
colours ramp "$shots/06_transparency.png" "$shots/06_opaque.png" "$centre" "$colour_code/tiehong2.png" \
  && pass "at opacity 100 the cloud shows the chosen palette's colours" \
  || fail "at opacity 100 the cloud does not show the chosen palette's colours"
colours opacity "$shots/06_transparency.png" "$shots/04_palette.png" "$shots/06_opaque.png" "$centre" 178 \
  && pass "at the file's opacity 70 the cloud covers the picture by 178/255" \
  || fail "the cloud at the file's opacity 70 is not 178/255 of the way from opacity 0 to 100"

# Range: the lower limit dragged to the slider's left end.
handle_x=$(convert "$shots/06_transparency.png" -crop 320x1+$((wx + 437))+$((wy + 558)) +repage txt:- \
  | awk -F'[,:]' '/#FFFFFF|#FEFEFE|#FDFDFD/ {print $1; exit}')
xdotool mousemove --sync $((wx + 437 + ${handle_x:-120} + 3)) $((wy + 558)) mousedown 1
xdotool mousemove --sync $((wx + 457)) $((wy + 558)); sleep 0.3
xdotool mousemove --sync $((wx + 437)) $((wy + 558)) mouseup 1
settled_shot 07_range "$centre"
[ "$(differing 06_transparency 07_range "100x14+$((wx + 265))+$((wy + 552))")" -eq 0 ] \
  && [ "$(differing 06_transparency 07_range "320x12+$((wx + 437))+$((wy + 552))")" -gt 10 ] \
  && pass "the range slider moved within its range" || fail "the range slider did not move"
[ "$(differing 06_transparency 07_range "46x20+$((wx + 750))+$((wy + 514))")" -gt 10 ] \
  && pass "the colour bar's lower value followed the range" || fail "the colour bar's lower value stayed"

# Every other window and dialog of the analysis window, each in a screenshot: the palette popup,
# the save menu, the save success dialog, the delete question, the settings dialog and the
# annotation templates (the samples were copied, so saving changes none of the originals).
click $((wx + 1133)) $((wy + 67)) 1
shot 08_palette_popup
xdotool key Escape; sleep 0.5
click $((wx + 204)) $((wy + 735)) 1
shot 09_save_menu
xdotool key Escape; sleep 0.5
click $((wx + 100)) $((wy + 735)) 2
shot 10_save_success
xdotool key Return; sleep 1
xdotool mousemove --sync $((wx + 120)) $((wy + 170)); sleep 0.5
click $((wx + 180)) $((wy + 134)) 1
shot 11_delete_question
xdotool key Escape; sleep 1
click $((wx + 1161)) $((wy + 20)) 2
shot 12_settings
xdotool key Escape; sleep 1
click $((wx + 1081)) $((wy + 20)) 2
shot 13_annotation_templates
xdotool key Escape; sleep 1

for s in "$shots"/[01]*.png; do convert "$s" -crop "${ww}x$wh+$wx+$wy" +repage "$s"; done

# Maximised (a double click on the caption), the centre picture grows with its area.
click $((wx + 640)) $((wy + 15)) 0.2
xdotool click 1
sleep 3
shot 14_maximised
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
