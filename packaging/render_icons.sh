#!/bin/sh
# Renders the application icon's PNGs from its SVG, and packs them into the multi-size .ico that
# the Windows programs carry. Both are committed, so a build needs no SVG renderer; run this
# again after changing the SVG. Needs rsvg-convert and icotool (Debian: librsvg2-bin, icoutils).
set -eu
icons=$(cd "$(dirname "$0")/icons" && pwd)
sizes="16 32 48 64 128 256"
for size in $sizes; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$icons/torvex2-$size.png" "$icons/torvex2.svg"
done
# Windows draws 256-pixel icons from a PNG inside the .ico; the smaller ones are stored as bitmaps.
icotool --create --output "$icons/torvex2.ico" \
    "$icons/torvex2-16.png" "$icons/torvex2-32.png" "$icons/torvex2-48.png" \
    "$icons/torvex2-64.png" "$icons/torvex2-128.png" --raw="$icons/torvex2-256.png"
