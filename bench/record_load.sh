#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What recording costs the window: pm48 on pm48-sim's pseudo-terminal at 36
# frames a second, SECONDS seconds without recording and SECONDS seconds
# recording every frame (PM48_RECORD_FILE), ROUNDS times in turn so that the
# machine's other load falls on both alike. Prints pm48's CPU time per second
# of wall time for each run (the nanoseconds on CPU of all its threads, from
# /proc/PID/task/*/schedstat: finer than the clock ticks of /proc/PID/stat),
# the median of each side and the difference, which should stay within 2 ms a
# second. The rounds change which side runs first, so neither always meets a
# warmer cache. The core's own share is in tests/bench (windowRecording).
#   bench/record_load.sh [BUILD_DIR] [SECONDS] [ROUNDS]   (defaults: build, 20, 3)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SECONDS_EACH=${2:-20}
ROUNDS=${3:-3}
WARM_UP=3
SIM=$BUILD/pm48-sim
PM48=$BUILD/pm48
[ -x "$SIM" ] && [ -x "$PM48" ] || { echo "record_load.sh: build pm48 and pm48-sim in $BUILD first" >&2; exit 1; }

source "$ROOT/bench/bench_lib.sh"
bench_work

# One run: prints pm48's CPU milliseconds per second. $1: "off" or "on".
run() {
  local mode=$1 sim_pid pm48_pid t0 t1 c0 c1
  bench_start_sim "$SIM" "$work/sim" --rate 36 --seed 1
  # A link of our own: a pm48 left over elsewhere that hunts for /dev/pts/N never follows it.
  ln -sf "$sim_pty" "$work/meter"
  local record=()
  [ "$mode" = on ] && record=(PM48_RECORD_FILE="$work/rows.csv")
  env QT_QPA_PLATFORM=offscreen PM48_PORTS="$work/meter" "${record[@]}" "$PM48" >"$work/pm48.log" 2>&1 &
  pm48_pid=$!
  pids+=("$pm48_pid")
  sleep "$WARM_UP"
  [ -d "/proc/$pm48_pid" ] || { echo "record_load.sh: pm48 ended early:" >&2; cat "$work/pm48.log" >&2; exit 1; }
  t0=$(date +%s.%N); c0=$(cpu_ns "$pm48_pid")
  sleep "$SECONDS_EACH"
  t1=$(date +%s.%N); c1=$(cpu_ns "$pm48_pid")
  if [ "$mode" = on ]; then
    rows=$(( $(wc -l <"$work/rows.csv") - 1 ))
    [ "$rows" -gt 0 ] || { echo "record_load.sh: the recording has no rows" >&2; exit 1; }
  fi
  kill "$pm48_pid" "$sim_pid" 2>/dev/null || true
  wait "$pm48_pid" "$sim_pid" 2>/dev/null || true
  rm -f "$work/rows.csv"
  awk -v c=$((c1 - c0)) -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f\n", c / 1e6 / (t1 - t0) }'
}

echo "pm48 at 36 frames/s, offscreen, $SECONDS_EACH s a run after $WARM_UP s, $ROUNDS rounds"
off=() on=()
for r in $(seq "$ROUNDS"); do
  if [ $((r % 2)) -eq 1 ]; then a=$(run off); b=$(run on); else b=$(run on); a=$(run off); fi
  off+=("$a"); on+=("$b")
  echo "round $r: not recording $a ms/s, recording $b ms/s"
done
m_off=$(printf '%s\n' "${off[@]}" | median)
m_on=$(printf '%s\n' "${on[@]}" | median)
awk -v a="$m_off" -v b="$m_on" 'BEGIN { printf "median: not recording %.2f ms/s, recording %.2f ms/s, difference %+.2f ms/s\n", a, b, b - a }'
