#!/usr/bin/env bash
# Builds the web document into dist/ and the host into build/host.
# With --for-tests it also builds the unit tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build/asan and the libFuzzer targets with
# clang into build/fuzz, and lets CTest run both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

(cd "$root/web" && npm run build --silent)

extra=()
if [[ "${1:-}" == "--for-tests" ]]; then
  cmake -S "$root/host" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DGAVELRY_SANITIZE=ON -DGAVELRY_WITH_WINDOW=OFF -DGAVELRY_WITH_BENCHMARKS=OFF >/dev/null
  cmake --build "$root/build/asan"
  CXX=clang++ cmake -S "$root/host" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGAVELRY_FUZZ=ON -DGAVELRY_WITH_TESTS=OFF -DGAVELRY_WITH_WINDOW=OFF -DGAVELRY_WITH_BENCHMARKS=OFF >/dev/null
  cmake --build "$root/build/fuzz"
  extra+=(-DGAVELRY_SANITIZED_TREE="$root/build/asan" -DGAVELRY_FUZZ_TREE="$root/build/fuzz")
fi
cmake -S "$root/host" -B "$root/build/host" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$root/build/host"
