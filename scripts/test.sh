#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test through
# CTest: host unit tests (plain and sanitized), web unit tests, the browser
# suite and the real-window tests under Xvfb. Ends with CTest's summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
"$root/scripts/build.sh" --for-tests
cd "$root/build/host"
ctest --output-on-failure --timeout 900
