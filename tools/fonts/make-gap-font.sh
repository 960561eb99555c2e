#!/usr/bin/env bash
# Regenerates resources/fonts/GapLine.ttf: the one glyph U+FF3F FULLWIDTH LOW LINE, the gap mark of
# the grammar and game cards, which none of the text fonts the app relies on draws. The glyph is cut
# out of Debian's fonts-droid-fallback (Apache-2.0); its package is only fetched and unpacked here,
# never installed. Needs python3-fonttools (tools/setup.sh).
#
#   bash tools/fonts/make-gap-font.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && apt-get download -q fonts-droid-fallback)
dpkg-deb -x "$work"/fonts-droid-fallback_*.deb "$work/unpacked"
# Debian's interpreter, which has the fontTools module of python3-fonttools.
/usr/bin/python3 -m fontTools.subset "$work/unpacked/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" \
  --unicodes=U+FF3F --layout-features='' --name-IDs='*' --name-legacy --no-recalc-timestamp \
  --output-file="$root/resources/fonts/GapLine.ttf"
cp "$work/unpacked/usr/share/doc/fonts-droid-fallback/copyright" "$root/resources/fonts/GapLine-copyright.txt"
echo "wrote $root/resources/fonts/GapLine.ttf"
