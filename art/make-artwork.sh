#!/usr/bin/env bash
# Renders Gavelry's mark into every file that ships it: the page's logo and
# spare SVG icon under web/public/, and the bundle icons under host/icons/.
# The outputs are committed; run this again only when the artwork changes.
# Needs python3 and ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$here/make_mark.py" > "$tmp/mark.svg"
render() { convert -background none -density 192 "$tmp/mark.svg" -resize "$1x$1" -strip "PNG32:$2"; }

# The page's logo: a JPEG has no transparency, so the corners take the page colour.
convert -background '#0a0a0a' -density 192 "$tmp/mark.svg" -resize 256x256 -flatten \
  -strip -quality 88 -sampling-factor 4:2:0 "$root/web/public/logo-g.jpg"
cp "$tmp/mark.svg" "$root/web/public/vite.svg"

icons="$root/host/icons"
mkdir -p "$icons"
render 32 "$icons/32x32.png"
render 128 "$icons/128x128.png"
render 256 "$icons/128x128@2x.png"
for s in 16 48 64 512; do render "$s" "$tmp/$s.png"; done
convert "$tmp/16.png" "$icons/32x32.png" "$tmp/48.png" "$tmp/64.png" "$icons/128x128.png" \
  "$icons/128x128@2x.png" "$icons/icon.ico"
python3 "$here/make_icns.py" "$icons/icon.icns" \
  "icp4=$tmp/16.png" "icp5=$icons/32x32.png" "ic07=$icons/128x128.png" \
  "ic08=$icons/128x128@2x.png" "ic09=$tmp/512.png"
echo "artwork written to web/public and host/icons"
