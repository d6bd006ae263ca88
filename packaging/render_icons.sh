#!/bin/sh
# Renders the application icon's PNGs from its SVG. The PNGs are committed, so a build needs no
# SVG renderer; run this again after changing the SVG. Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
icons=$(cd "$(dirname "$0")/icons" && pwd)
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$icons/torvex2-$size.png" "$icons/torvex2.svg"
done
