#!/usr/bin/env bash
# lintian_test.sh BUILD_DIR: builds the Debian package and runs lintian on it.
# Any error fails (and so does lintian failing to run); warnings are printed.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/gavelry_*.deb)
echo "package: $(basename "$deb")"

status=0
report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || status=$?
[[ -z "$report" ]] || echo "$report"
echo "lintian: $(grep -c '^E: ' <<<"$report" || true) errors, $(grep -c '^W: ' <<<"$report" || true) warnings (status $status)"
((status == 0)) && ! grep -q '^E: ' <<<"$report"
