#!/usr/bin/env bash
# Draws the progress overlay's busy animation into Editor/Images/loading.gif: eight dots on a ring,
# one frame per step, the bright dot going round. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
frames=()
for step in 0 1 2 3 4 5 6 7; do
  args=()
  for dot in 0 1 2 3 4 5 6 7; do
    x=$(awk -v d="$dot" 'BEGIN { printf "%d", 50 + 30 * cos(d * 3.14159265 / 4) }')
    y=$(awk -v d="$dot" 'BEGIN { printf "%d", 55 + 30 * sin(d * 3.14159265 / 4) }')
    if [ "$dot" -eq "$step" ]; then colour='#FFFFFF'; else colour='#5A6B80'; fi
    args+=(-fill "$colour" -draw "circle $x,$y $((x + 6)),$y")
  done
  frame=$(mktemp --suffix=.png)
  /usr/bin/convert -size 100x110 xc:none "${args[@]}" "$frame"
  frames+=("$frame")
done
/usr/bin/convert -delay 10 -loop 0 -dispose previous "${frames[@]}" Editor/Images/loading.gif
rm -f "${frames[@]}"
