#!/usr/bin/env bash
# man_page_test.sh PAGE PROGRAM: the manual page PAGE renders without a
# warning (as man-db renders it, and as groff checks it), has its NAME line,
# and documents every option PROGRAM's --help names.
set -euo pipefail
page=$1
program=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "man warns of $page:"$'\n'"$warnings"
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[[ -z "$warnings" ]] || fail "groff warns of $page:"$'\n'"$warnings"

name=$(basename "$program")
# whatis reads "name \- summary" from the line after .SH NAME.
whatis=$(sed -n '/^\.SH NAME$/{n;p;q}' "$page")
[[ "$whatis" == "${name//-/\\-} \\- "* ]] || fail "the NAME line of $page is '$whatis'"

options=$("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[[ -n "$options" ]] || fail "$program --help names no option"
for option in $options; do
  grep -qF -- "${option//-/\\-}" "$page" || fail "$page does not document $option"
done
echo "$page renders cleanly and documents $(echo $options | wc -w) options of $name: $(echo $options)"
