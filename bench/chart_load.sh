#!/usr/bin/env bash
# What the chart window costs: pm48's CPU at 36 frames a second with the
# chart closed and then open (following the live readings over its default
# span of 10 minutes), one after the other in the same run, each measured by
# bench/load.sh. Prints both and the difference; the limit is 20 ms of CPU a
# second more with the chart open.
#   bench/chart_load.sh [BUILD_DIR] [SECONDS]     (defaults: build, 60)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SECONDS_EACH=${2:-60}

cpu_at_36() { # the "pm48 CPU ms per s" column of load.sh's 36 frames/s line
  PM48_BENCH_RATES=36 "$ROOT/bench/load.sh" "$BUILD" "$SECONDS_EACH" | tee /dev/stderr | awk '$1 == "36" {print $2}'
}

echo "chart closed:" >&2
unset PM48_SHOW_CHART
closed=$(cpu_at_36)
echo "chart open:" >&2
export PM48_SHOW_CHART=1  # pm48 opens its chart window at start-up
open=$(cpu_at_36)
awk -v c="$closed" -v o="$open" 'BEGIN {
  printf "pm48 at 36 frames/s: chart closed %.1f ms/s, chart open %.1f ms/s, the chart costs %.1f ms/s (limit 20)\n", c, o, o - c }'
