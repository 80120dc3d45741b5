#!/bin/sh
# Renders LevelSwap.exe's icon from its source, levelswap.svg, at each size
# Windows asks for (small icons at 100 %, 150 % and 200 %, Explorer's large
# ones, and the 256-pixel one of its extra large icons and of high DPI), and
# writes them as one .ico file of 32-bit images:
#
#   sh app/icon/render_icon.sh app/icon/levelswap.ico
#
# Needs rsvg-convert (Debian package librsvg2-bin) and icotool (icoutils).
# The build uses the committed .ico and needs neither.
set -eu
source=$(dirname "$0")/levelswap.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32 48; do
  # Outlines stay one pixel wide at every size: the stroke, clipped to its
  # shape's inside, is two pixels of the image wide, in 48ths of its width.
  echo ".outlined { stroke-width: $((96 / size)) }" >"$work/$size.css"
  rsvg-convert --width $size --height $size --stylesheet "$work/$size.css" "$source" \
    >"$work/$size.png"
done
# At 256 pixels the drawing keeps its own outline, a 48th of its width
# (about 5 pixels), as large icons have theirs.
rsvg-convert --width 256 --height 256 "$source" >"$work/256.png"
# The 1-bit mask that older Windows versions draw with leaves out only what
# is wholly transparent. The 256-pixel image is stored as the PNG file
# itself, as Windows (from Vista on) expects an image that large: as a bitmap
# it would take over 256 KiB.
icotool --create --alpha-threshold=0 --output "$1" "$work/16.png" "$work/24.png" "$work/32.png" \
  "$work/48.png" --raw="$work/256.png"
