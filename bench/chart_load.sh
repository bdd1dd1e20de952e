#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the chart window costs: pm48's CPU at 36 frames a second (whole
# frames) with the chart closed and with it open, following the live readings
# over SPAN seconds (60, 600, 3600 or all; 60 by default: the span drawn most
# often, five times a second), each measured by bench/load.sh, taking turns
# REPEATS times in the same run so that the machine's other load falls on both
# alike. Prints each figure, the means and their difference; the limit is
# 20 ms of CPU a second more with the chart open.
#   bench/chart_load.sh [BUILD_DIR] [SECONDS] [REPEATS] [SPAN]    (defaults: build, 60, 2, 60)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SECONDS_EACH=${2:-60}
REPEATS=${3:-2}
SPAN=${4:-60}
export PM48_BENCH_RATES=36 PM48_BENCH_MODES=whole PM48_BENCH_PROFILES=supply PM48_BENCH_PEER=none
export PM48_BENCH_STARTUP_RUNS=0 PM48_BENCH_PASSES=1

cpu_at_36() { # the "pm48 ms/s" column of load.sh's line for 36 frames/s
  # load.sh ends with the start-up part, here skipped: only its table counts.
  { "$ROOT/bench/load.sh" "$BUILD" "$SECONDS_EACH" || true; } | awk '$1 == "36" && $3 == "whole" {print $4}'
}

closed=() open=()
for ((i = 0; i < REPEATS; i++)); do
  unset PM48_SHOW_CHART
  closed+=("$(cpu_at_36)")
  export PM48_SHOW_CHART=$SPAN  # pm48 opens its chart window at start-up
  open+=("$(cpu_at_36)")
  echo "turn $((i + 1)): chart closed ${closed[-1]} ms/s, chart open ${open[-1]} ms/s"
done
awk -v c="${closed[*]}" -v o="${open[*]}" -v span="$SPAN" 'BEGIN {
  n = split(c, cs, " "); split(o, os, " ")
  for (i = 1; i <= n; i++) { sc += cs[i]; so += os[i] }
  printf "pm48 at 36 frames/s: chart closed %.1f ms/s, chart open (span %s s) %.1f ms/s, the chart costs %.1f ms/s (limit 20)\n",
         sc / n, span, so / n, (so - sc) / n }'
