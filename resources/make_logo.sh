#!/usr/bin/env bash
# Draws the workstation's logo (a sound source inside its rings) into Editor/Images/logo.ico, at
# the sizes the desktop package asks for, and into Editor/Images/logo.png, the one size the running
# program uses (the 24-pixel title-bar logo at up to twice the pixel density), so that start-up
# decodes one small image instead of every size of the .ico. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
png=$(mktemp --suffix=.png)
trap 'rm -f "$png"' EXIT
/usr/bin/convert -size 256x256 xc:none \
  -fill '#1F6FD1' -draw 'roundrectangle 8,8 247,247 48,48' \
  -fill none -stroke '#FFFFFF' -strokewidth 12 \
  -draw 'circle 128,128 128,38' -draw 'circle 128,128 128,72' \
  -stroke none -fill '#FFB020' -draw 'circle 128,128 128,100' \
  -fill '#FFFFFF' -draw 'circle 128,128 128,116' \
  "$png"
/usr/bin/convert "$png" -define icon:auto-resize=256,48,32,24,16 Editor/Images/logo.ico
/usr/bin/convert "$png" -resize 48x48 -strip PNG32:Editor/Images/logo.png
