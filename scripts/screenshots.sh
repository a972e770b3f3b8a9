#!/usr/bin/env bash
# Remakes the README's screenshots from the real window: installs what is
# missing, builds, walks the window through every page on a virtual display
# (the journey window test, which checks each page on the way) and keeps the
# pictures of the dashboard and the lots page in docs/screenshots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
"$root/scripts/build.sh"

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
if ! GAVELRY_SCREENSHOT_DIR="$shots" "$root/host/tests/window/with_display.sh" \
       "$root/build/host/gavelry_window_tests" --gtest_filter='Journey.*' >"$shots/journey.log" 2>&1; then
  cat "$shots/journey.log" >&2
  echo "screenshots: the journey through the window failed; nothing was written" >&2
  exit 1
fi

# The pictures are of the window alone (menu bar and page, no frame). Only
# an oversized window is scaled down; metadata and time stamps are dropped
# so that an unchanged page gives an unchanged file.
mkdir -p "$root/docs/screenshots"
for page in dashboard lots; do
  convert "$shots/$page.png" -strip -resize '1280x800>' \
    -define png:exclude-chunks=date,time -define png:compression-level=9 \
    "$root/docs/screenshots/$page.png"
  echo "screenshots: wrote docs/screenshots/$page.png ($(identify -format '%wx%h' "$root/docs/screenshots/$page.png"), $(stat -c %s "$root/docs/screenshots/$page.png") bytes)"
done
