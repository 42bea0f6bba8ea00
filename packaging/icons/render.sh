#!/bin/sh
# Renders the PNG sizes of the icon from its SVG (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")/hicolor"
for n in 16 22 24 32 48 64 128 256; do
  mkdir -p "${n}x${n}/apps"
  rsvg-convert -w "$n" -h "$n" scalable/apps/cunicolaria.svg -o "${n}x${n}/apps/cunicolaria.png"
done
