#!/usr/bin/env bash
# Remakes the report model's raster pictures with ImageMagick: the end-of-line symbol and the page
# thumbnails the navigator shows for pages that are not on screen. Run from this folder.
set -euo pipefail
out=ExportReportWidget/Images/ExportReportWidget
convert -size 64x64 xc:none -stroke '#078DF5' -strokewidth 5 -fill none \
  -draw 'polyline 48,12 48,40 16,40' -fill '#078DF5' -draw 'polygon 8,40 22,30 22,50' \
  -define icon:auto-resize=64 "$out/line_break.ico"
page() { # name, caption
  convert -size 210x297 xc:white -stroke '#C9C9C9' -fill none -draw 'rectangle 0,0 209,296' \
    -stroke none -fill '#078DF5' -draw 'rectangle 20,20 189,34' \
    -fill '#E6E6E6' -draw 'rectangle 20,50 189,150' -draw 'rectangle 20,165 189,175' -draw 'rectangle 20,185 150,195' \
    -fill '#1A1F26' -pointsize 18 -gravity south -annotate +0+20 "$2" "$out/$1.png"
}
page CoverPageItemObj Cover
page SummaryPageItemObj Summary
page AppendixPageItemObj Appendix
