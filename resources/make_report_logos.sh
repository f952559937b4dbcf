#!/usr/bin/env bash
# Draws the report pictures: the covers of the fixed template choices, the watermark behind every page of an OpenDocument report
# (Editor/File/Logo.png, 512 x 288, pale so that the page stays readable) and the default report
# logo of the export dialog (Editor/Images/TalvoraLogo.png, 246 x 48). Needs ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
/usr/bin/convert -size 512x288 xc:none \
  -fill none -stroke '#1F6FD1' -strokewidth 10 \
  -draw 'circle 256,120 256,30' -draw 'circle 256,120 256,64' \
  -stroke none -fill '#FFB020' -draw 'circle 256,120 256,92' \
  -fill '#1F6FD1' -font DejaVu-Sans-Bold -pointsize 40 -gravity south -annotate +0+12 'Keldra' \
  -channel A -evaluate multiply 0.12 +channel \
  -define png:exclude-chunks=date,time Editor/File/Logo.png
/usr/bin/convert -size 246x48 xc:white \
  -fill '#1F6FD1' -draw 'roundrectangle 2,2 45,45 9,9' \
  -fill none -stroke '#FFFFFF' -strokewidth 3 -draw 'circle 24,24 24,8' -draw 'circle 24,24 24,14' \
  -stroke none -fill '#FFB020' -draw 'circle 24,24 24,19' \
  -fill '#1F2A3A' -font DejaVu-Sans-Bold -pointsize 26 -gravity west -annotate +56+0 'Keldra' \
  -define png:exclude-chunks=date,time Editor/Images/TalvoraLogo.png
# The covers of the two fixed template choices: a sketched page, and an empty one.
/usr/bin/convert -size 56x94 xc:white -fill '#1F6FD1' -draw 'rectangle 6,10 49,22' -fill '#C8D3E0' \
  -draw 'rectangle 6,30 49,36' -draw 'rectangle 6,42 49,48' -draw 'rectangle 6,54 36,60' \
  -stroke '#9AA7B8' -fill none -draw 'rectangle 0,0 55,93' \
  -define png:exclude-chunks=date,time Editor/Default/Images/Default/coverDefault.png
/usr/bin/convert -size 56x94 xc:white -stroke '#9AA7B8' -fill none -draw 'rectangle 0,0 55,93' \
  -define png:exclude-chunks=date,time Editor/Default/Images/Default/coverNone.png
