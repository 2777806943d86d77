#!/usr/bin/env bash
# Builds and runs every benchmark; prints one line per figure.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh >/dev/null
export QT_QPA_PLATFORM=offscreen
for b in build/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  "$b" --benchmark_format=console --benchmark_counters_tabular=false 2>/dev/null \
    | awk -v n="$(basename "$b")" '/^[A-Za-z_]/ && !/^(Benchmark|Run on|CPU|Load|---)/ {print n ": " $0}'
done
