#!/usr/bin/env bash
# Builds and prints Gavelry's performance figures as one table (not part of
# the tests): asset store and bundle sizes, the handler's overhead over plain
# Brotli decompression, start-up time and memory against a bare WebKitGTK
# program, and gavelry-server's requests per second under wrk.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
"$root/scripts/build.sh"
exec python3 "$root/host/bench/figures.py" "$root/build/host"
