#!/usr/bin/env bash
# Builds the web document into dist/ and the host into build/host.
# With --sanitized it also builds the unit tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build/asan, and lets CTest run them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

(cd "$root/web" && npm run build --silent)

extra=()
if [[ "${1:-}" == "--sanitized" ]]; then
  cmake -S "$root/host" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DGAVELRY_SANITIZE=ON -DGAVELRY_WITH_WINDOW=OFF -DGAVELRY_WITH_BENCHMARKS=OFF >/dev/null
  cmake --build "$root/build/asan"
  extra+=(-DGAVELRY_SANITIZED_TREE="$root/build/asan")
fi
cmake -S "$root/host" -B "$root/build/host" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$root/build/host"
