#!/usr/bin/env bash
# Draws the installer's pictures into Images/: the logo (the workstation's sound source in its
# rings), the installing page's background (a dark gradient with faint rings) and the success mark.
# Needs ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
/usr/bin/convert -size 176x176 xc:none \
  -fill '#1F6FD1' -draw 'roundrectangle 6,6 169,169 32,32' \
  -fill none -stroke '#FFFFFF' -strokewidth 8 \
  -draw 'circle 88,88 88,26' -draw 'circle 88,88 88,50' \
  -stroke none -fill '#FFB020' -draw 'circle 88,88 88,69' \
  -fill '#FFFFFF' -draw 'circle 88,88 88,80' \
  Images/Logo.png
/usr/bin/convert -size 630x298 gradient:'#27303C-#1F242C' \
  -fill none -stroke '#2F3A48' -strokewidth 2 \
  -draw 'circle 315,149 315,49' -draw 'circle 315,149 315,9' -draw 'circle 315,149 315,-31' \
  -stroke none -fill '#1F6FD1' -draw 'circle 315,149 315,119' \
  -fill '#FFB020' -draw 'circle 315,149 315,134' \
  Images/Background.png
/usr/bin/convert -size 96x96 xc:none -fill '#2FB26A' -draw 'circle 48,48 48,4' \
  -fill none -stroke '#FFFFFF' -strokewidth 9 -draw 'polyline 26,50 42,66 71,34' \
  Images/success.png
