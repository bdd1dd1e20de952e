#!/usr/bin/env bash
# The load of pm48 with a simulated meter: for 5 and for 36 frames a second,
# pm48 runs SECONDS seconds on pm48-sim's pseudo-terminal, under Xvfb when
# xvfb-run is there (so the window is really painted), else off screen. Prints
# the CPU time pm48 used per second of wall time (utime + stime from
# /proc/PID/stat) and its peak resident memory (VmHWM from /proc/PID/status).
#   bench/load.sh [BUILD_DIR] [SECONDS]     (defaults: build, 60)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SECONDS_EACH=${2:-60}
WARM_UP=3
RATES=${PM48_BENCH_RATES:-"5 36"}

SIM=$BUILD/pm48-sim
[ -x "$SIM" ] || SIM=$(find "$BUILD" -type f -name pm48-sim -perm -u+x -print -quit)
PM48=$BUILD/pm48
[ -x "$SIM" ] && [ -x "$PM48" ] || { echo "load.sh: build pm48 and pm48-sim in $BUILD first" >&2; exit 1; }
TICKS=$(getconf CLK_TCK)

work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { # utime + stime of a process; the name in field 2 may hold blanks
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  set -- $stat
  echo $(( ${12} + ${13} ))
}
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

if command -v xvfb-run >/dev/null; then
  display="Xvfb 1024x768x24"
  run_window() { xvfb-run -a -s "-screen 0 1024x768x24" sh -c 'echo $$ >"$0"; exec "$1"' "$1" "$PM48"; }
else
  display="offscreen"
  run_window() { QT_QPA_PLATFORM=offscreen sh -c 'echo $$ >"$0"; exec "$1"' "$1" "$PM48"; }
fi

echo "pm48 load, $SECONDS_EACH s a rate after $WARM_UP s to settle, display: $display"
printf '%-12s %-22s %-16s %-18s %s\n' "frames/s" "pm48 CPU ms per s" "pm48 CPU %" "pm48 peak RSS" "pm48-sim CPU ms per s"
for rate in $RATES; do
  "$SIM" --rate "$rate" --seed 1 >"$work/sim.$rate" &
  sim_pid=$!
  pids+=("$sim_pid")
  pty=
  for _ in $(seq 100); do
    IFS= read -r pty <"$work/sim.$rate" || true
    [ -n "$pty" ] && break
    sleep 0.1
  done
  [ -n "$pty" ] || { echo "load.sh: pm48-sim printed no path" >&2; exit 1; }

  PM48_PORTS=$pty run_window "$work/pid.$rate" >"$work/pm48.$rate.log" 2>&1 &
  pids+=("$!")
  for _ in $(seq 100); do [ -s "$work/pid.$rate" ] && break; sleep 0.1; done
  pm48_pid=$(cat "$work/pid.$rate")
  sleep "$WARM_UP"
  [ -d "/proc/$pm48_pid" ] || { echo "load.sh: pm48 ended early:" >&2; cat "$work/pm48.$rate.log" >&2; exit 1; }

  t0=$(date +%s.%N); c0=$(cpu_ticks "$pm48_pid"); s0=$(cpu_ticks "$sim_pid")
  sleep "$SECONDS_EACH"
  t1=$(date +%s.%N); c1=$(cpu_ticks "$pm48_pid"); s1=$(cpu_ticks "$sim_pid")
  hwm=$(peak_kib "$pm48_pid")

  awk -v r="$rate" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t0="$t0" -v t1="$t1" -v hz="$TICKS" -v hwm="$hwm" 'BEGIN {
    wall = t1 - t0
    printf "%-12s %-22.1f %-16.2f %-18s %.1f\n", r, c / hz * 1000 / wall, c / hz * 100 / wall,
           sprintf("%.1f MiB", hwm / 1024), s / hz * 1000 / wall }'

  kill "$pm48_pid" 2>/dev/null || true
  kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  pids=()
done
