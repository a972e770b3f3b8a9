#!/usr/bin/env bash
# run_fuzz.sh FUZZER SEED_CORPUS SECONDS: fuzzes for a bounded time on a
# scratch copy of the seed corpus; fails on any crash, leak or broken check.
set -uo pipefail
fuzzer=$1 seeds=$2 seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cp -r "$seeds"/. "$work/corpus/"
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1
status=$?
if ((status != 0)); then
  tail -n 60 "$work/log"
  for crash in "$work"/crash-* "$work"/leak-*; do
    [[ -e "$crash" ]] && { echo "input $crash:"; od -c "$crash" | head -20; }
  done
else
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log"
fi
exit "$status"
