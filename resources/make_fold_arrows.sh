#!/usr/bin/env bash
# Draws the file list's show/hide handle into Editor/Arrow/Images/Arrow: a 15 x 46 tab on the left
# edge of the picture area, flat on its left side, with a chevron that points the way the list goes
# (fold: left, the list hides; unfold: right, it comes back); on hover the tab lightens and the
# chevron turns the accent blue. Drawn at four times the size and reduced, for smooth edges.
# Needs ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/Editor/Arrow/Images/Arrow"
draw() { # name tab-colour chevron-colour chevron-points
  /usr/bin/convert -size 60x184 xc:none \
    -fill "$2" -draw 'roundrectangle -16,0 59,183 16,16' \
    -fill none -stroke "$3" -strokewidth 6 -draw "stroke-linecap round" -draw "stroke-linejoin round" \
    -draw "polyline $4" \
    -resize '15x46!' -strip "$1.png"
}
fold='36,76 22,92 36,108'
unfold='24,76 38,92 24,108'
draw common_arrow_window_fold_nor '#3a3d43' '#c8cbd1' "$fold"
draw common_arrow_window_fold_hov '#464a51' '#078df5' "$fold"
draw common_arrow_window_unfold_nor '#3a3d43' '#c8cbd1' "$unfold"
draw common_arrow_window_unfold_hov '#464a51' '#078df5' "$unfold"
