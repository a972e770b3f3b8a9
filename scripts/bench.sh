#!/usr/bin/env bash
# Builds and prints the performance figures (not part of the tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
"$root/scripts/build.sh"
"$root/build/host/bench/gavelry_handler_bench" --benchmark_min_time=0.2
cmake --build "$root/build/host" --target run_startup_bench
