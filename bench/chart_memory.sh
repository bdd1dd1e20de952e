#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# pm48's memory over a long run with its chart open: pm48 under Xvfb (else off
# screen) on pm48-sim's pseudo-terminal at RATE frames a second, the chart
# following SPAN (60, 600, 3600 or all), its resident memory (VmRSS) printed
# every EVERY seconds for SECONDS seconds, with the peak (VmHWM) at the end.
# The chart's history keeps every reading for an hour, then buckets: the
# figure grows over the first hour and should be flat after it.
#   bench/chart_memory.sh [BUILD_DIR] [SECONDS] [EVERY] [SPAN] [RATE]
#   (defaults: build, 7200, 600, 600, 36)
# PM48_SIM_ARGS: more arguments for pm48-sim (e.g. "--profile discharge").
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
TOTAL=${2:-7200}
EVERY=${3:-600}
SPAN=${4:-600}
RATE=${5:-36}
source "$ROOT/scripts/deps.sh"
pm48_install_bench_deps
SIM=$BUILD/pm48-sim
PM48=$BUILD/pm48
[ -x "$SIM" ] && [ -x "$PM48" ] || { echo "chart_memory.sh: build pm48 and pm48-sim in $BUILD first" >&2; exit 1; }

work=$(mktemp -d)
sim_pid= pm48_pid= run_pid=
cleanup() {
  # xvfb-run does not pass a signal on to pm48: end pm48 itself.
  [ -n "$pm48_pid" ] && kill "$pm48_pid" 2>/dev/null
  [ -n "$run_pid" ] && wait "$run_pid" 2>/dev/null
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$ROOT/bench/bench_lib.sh"
# shellcheck disable=SC2086
bench_start_sim "$SIM" "$work/sim" --rate "$RATE" --seed 1 ${PM48_SIM_ARGS:-}
pty=$sim_pty

if command -v xvfb-run >/dev/null; then
  display="Xvfb 1280x800x24"
  PM48_PORTS=$pty PM48_SHOW_CHART=$SPAN xvfb-run -a -s "-screen 0 1280x800x24" \
    sh -c 'echo $$ >"$0"; exec "$1"' "$work/pid" "$PM48" >"$work/pm48.log" 2>&1 &
else
  display="offscreen"
  PM48_PORTS=$pty PM48_SHOW_CHART=$SPAN QT_QPA_PLATFORM=offscreen \
    sh -c 'echo $$ >"$0"; exec "$1"' "$work/pid" "$PM48" >"$work/pm48.log" 2>&1 &
fi
run_pid=$!
for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.1; done
pm48_pid=$(cat "$work/pid")

kib() { awk -v k="$1" '$1 == k ":" {print $2}' "/proc/$pm48_pid/status"; }
echo "pm48 memory, chart open over span $SPAN, $RATE frames/s, display: $display"
printf '%-10s %s\n' "minutes" "RSS MiB"
start=$(date +%s)
for ((t = 0; t <= TOTAL; t += EVERY)); do
  now=$(($(date +%s) - start))
  [ "$t" -gt "$now" ] && sleep $((t - now))
  [ -d "/proc/$pm48_pid" ] || { echo "chart_memory.sh: pm48 ended early:" >&2; cat "$work/pm48.log" >&2; exit 1; }
  awk -v m="$t" -v r="$(kib VmRSS)" 'BEGIN { printf "%-10.0f %.1f\n", m / 60, r / 1024 }'
done
awk -v r="$(kib VmHWM)" 'BEGIN { printf "peak RSS %.1f MiB\n", r / 1024 }'
