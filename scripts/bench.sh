#!/usr/bin/env bash
# Builds and prints Gavelry's performance figures as one table (not part of
# the tests): asset store and bundle sizes, the handler's overhead over plain
# Brotli decompression, start-up time and memory against a bare WebKitGTK
# program, gavelry-server's requests per second under wrk, and store mode's
# reads, durable creates and statistics beside json-server, Fastify with
# better-sqlite3 and the sqlite3 shell (the Node peers are installed for the
# benchmark only, in host/bench/node),
# and the platforms' listing exports beside cp of the same files, and a
# results report of 10,000 rows previewed and applied.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
"$root/scripts/build.sh"
bench_node="$root/host/bench/node"
if [[ ! -f "$bench_node/node_modules/.package-lock.json" || "$bench_node/package-lock.json" -nt "$bench_node/node_modules/.package-lock.json" ]]; then
  (cd "$bench_node" && npm ci --no-audit --no-fund --loglevel=error)
fi
exec python3 "$root/host/bench/figures.py" "$root/build/host"
