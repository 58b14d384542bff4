#!/usr/bin/env bash
# Draws the logo shown under the board: red lettering on a black band with a
# round emblem at its left end, 192 x 27 pixels. The program decodes it with
# libjpeg when it is first painted, so it is saved as a progressive 24-bit
# JPEG; the committed logo.jpg is this script's output, rerun it only to
# change the drawing.
set -euo pipefail

out="${1:-$(dirname "$0")/logo.jpg}"
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
lettering='ころぽん'
if [ ! -f "$font" ]; then
  # Without a Japanese face the kana would come out as boxes.
  font=DejaVu-Sans
  lettering='KOROPON'
fi

convert -size 192x27 xc:black \
  -fill none -stroke '#e01010' -strokewidth 2 -draw 'circle 13,13 13,2' \
  -stroke none -fill '#e01010' -draw 'circle 13,13 13,7' \
  -fill '#ffd0d0' -draw 'circle 11,11 11,9' \
  -font "$font" -gravity West \
  -pointsize 21 -fill '#e81818' -stroke '#e81818' -strokewidth 0.6 \
  -annotate +31+0 "$lettering" \
  -stroke none -pointsize 11 -fill '#c81414' -annotate +124+3 'KOROPON' \
  -fill '#801010' -draw 'rectangle 31,24 188,24' \
  -strip -type TrueColor -sampling-factor 1x1 -interlace Plane -quality 82 \
  "$out"
