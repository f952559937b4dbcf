#!/usr/bin/env bash
# Writes the EXIF reference files: small JPEGs whose EXIF blocks exiftool itself wrote, and
# exiftool's own reading of them (references.json). The EXIF reader's tests compare with these,
# so they need no exiftool at run time. Run from anywhere; needs exiftool and ImageMagick.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 16x16 xc:'#808080' -strip -quality 90 "$tmp/base.jpg"

make() { # <file> <exiftool tag arguments...>
  local out=$1; shift
  cp "$tmp/base.jpg" "$out"
  exiftool -q -overwrite_original "$@" "$out"
}

make north_east_mm.jpg -ExifByteOrder=MM \
  -Make=Brenholt -Model=AC-64 -Software=V2.1.11build230811 -Orientation#=1 \
  -DateTimeOriginal='2023:08:11 14:22:05' -CreateDate='2023:08:11 14:22:06' -SubSecTimeOriginal=042 \
  -ExposureTime=1/250 -FNumber=2.8 -ISO=200 -FocalLength=4.5 -EXIF:Flash#=25 \
  -GPSLatitudeRef=N -GPSLatitude=48.858222 -GPSLongitudeRef=E -GPSLongitude=2.2945 \
  -GPSAltitudeRef#=0 -GPSAltitude=35.5 -GPSDOP=1.25
make south_west_ii.jpg -ExifByteOrder=II \
  -Make=Brenholt -Model=AC-136 -DateTimeOriginal='2024:02:29 23:59:59' \
  -ExposureTime=1/60 -FNumber=4 -ISO=800 -EXIF:Flash#=0 \
  -GPSLatitudeRef=S -GPSLatitude=33.8688 -GPSLongitudeRef=W -GPSLongitude=70.6693 \
  -GPSAltitudeRef#=1 -GPSAltitude=12.25
make no_date.jpg -Make=Brenholt -Model=AC-64

exiftool -j -n -G1 -ExifByteOrder -Make -Model -Software -Orientation -DateTimeOriginal -CreateDate \
  -SubSecTimeOriginal -ExposureTime -FNumber -ISO -FocalLength -ExifIFD:Flash -GPSLatitude -GPSLongitude \
  -GPSAltitude -GPSAltitudeRef -GPSDOP north_east_mm.jpg south_west_ii.jpg no_date.jpg > references.json
