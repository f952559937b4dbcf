#!/usr/bin/env bash
# Remakes the report model's raster pictures with ImageMagick: the end-of-line symbol and the page
# thumbnails the navigator shows for pages that are not on screen. Run from this folder.
set -euo pipefail
out=ExportReportWidget/Images/ExportReportWidget
convert -size 64x64 xc:none -stroke '#078DF5' -strokewidth 5 -fill none \
  -draw 'polyline 48,12 48,40 16,40' -fill '#078DF5' -draw 'polygon 8,40 22,30 22,50' \
  -define icon:auto-resize=64 "$out/line_break.ico"
# The thumbnails carry no words: the navigator writes each page's name, translated, under it.
sheet=(-size 210x297 xc:white -stroke '#C9C9C9' -fill none -draw 'rectangle 0,0 209,296' -stroke none)
convert "${sheet[@]}" -fill '#078DF5' -draw 'rectangle 20,110 189,130' \
  -fill '#E6E6E6' -draw 'rectangle 55,145 154,155' -draw 'rectangle 55,165 154,175' "$out/CoverPageItemObj.png"
convert "${sheet[@]}" -fill '#078DF5' -draw 'rectangle 20,20 189,34' -fill '#E6E6E6' \
  -draw 'rectangle 20,50 189,60' -draw 'rectangle 20,70 189,80' -draw 'rectangle 20,90 189,100' \
  -draw 'rectangle 20,110 189,120' -draw 'rectangle 20,130 189,140' \
  -fill '#C9C9C9' -draw 'rectangle 80,50 81,140' -draw 'rectangle 135,50 136,140' "$out/SummaryPageItemObj.png"
convert "${sheet[@]}" -fill '#078DF5' -draw 'rectangle 20,20 120,34' -fill '#E6E6E6' \
  -draw 'rectangle 20,50 189,58' -draw 'rectangle 20,66 189,74' -draw 'rectangle 20,82 150,90' \
  -draw 'rectangle 20,106 189,114' -draw 'rectangle 20,122 170,130' "$out/AppendixPageItemObj.png"
