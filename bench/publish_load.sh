#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What publishing costs pm48-log: at 36 frames a second on pm48-sim's
# pseudo-terminal, SECONDS seconds recording to a file alone ("off") and
# SECONDS seconds with --mqtt to a local Mosquitto and --metrics as well
# ("on", its /metrics fetched every 5 s, as a busy Prometheus would), ROUNDS
# times in turn on two streams: the simulator's supply as it is, and sped up
# 600 times, where every figure changes in every frame. Prints pm48-log's CPU
# time per second of wall time (all its threads, from
# /proc/PID/task/*/schedstat), the medians and their difference, and checks
# that the broker got every row of the "on" runs.
# ON picks what "on" adds: both (the default), mqtt, mqtt0 (QoS 0) or
# metrics; SPEEDS the streams (default "1 600").
#   [ON=mqtt] bench/publish_load.sh [BUILD_DIR] [SECONDS] [ROUNDS]   (defaults: build, 20, 3)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SECONDS_EACH=${2:-20}
ROUNDS=${3:-3}
ON=${ON:-both}
SPEEDS=${SPEEDS:-1 600}
WARM_UP=3
SIM=$BUILD/pm48-sim
LOG=$BUILD/pm48-log
[ -x "$SIM" ] && [ -x "$LOG" ] || { echo "publish_load.sh: build pm48-log and pm48-sim in $BUILD first" >&2; exit 1; }
command -v mosquitto_sub >/dev/null && [ -x /usr/sbin/mosquitto ] ||
  { echo "publish_load.sh: needs mosquitto and mosquitto-clients" >&2; exit 1; }

source "$ROOT/bench/bench_lib.sh"
bench_work

bench_start_broker
mosquitto_sub -h 127.0.0.1 -p "$port" -t 'pm48/+/state' -v -q 1 >"$work/received" &
pids+=($!)
sleep 0.3

# One run: prints pm48-log's CPU milliseconds per second. $1: off or on, $2: speed, $3: run number.
run() {
  local mode=$1 speed=$2 n=$3 sim_pid log_pid t0 t1 c0 c1 scraper=
  bench_start_sim "$SIM" "$work/sim" --rate 36 --seed 1 --speed "$speed"
  ln -sf "$sim_pty" "$work/meter"
  local extra=()
  if [ "$mode" = on ]; then
    case $ON in
      both) extra=(--mqtt "mqtt://127.0.0.1:$port" --name "run$n" --metrics 0) ;;
      mqtt) extra=(--mqtt "mqtt://127.0.0.1:$port" --name "run$n") ;;
      mqtt0) extra=(--mqtt "mqtt://127.0.0.1:$port" --name "run$n" --mqtt-qos 0) ;;
      metrics) extra=(--name "run$n" --metrics 0) ;;
    esac
  fi
  "$LOG" --port "$work/meter" -o "$work/run$n.jsonl" "${extra[@]}" 2>"$work/log.err" &
  log_pid=$!
  pids+=("$log_pid")
  # Measured from when the meter is found, which a port search may delay.
  for _ in $(seq 300); do
    [ -s "$work/run$n.jsonl" ] && break
    sleep 0.1
  done
  sleep "$WARM_UP"
  [ -s "$work/run$n.jsonl" ] || { echo "publish_load.sh: pm48-log found no meter:" >&2; cat "$work/log.err" >&2; exit 1; }
  [ -d "/proc/$log_pid" ] || { echo "publish_load.sh: pm48-log ended early:" >&2; cat "$work/log.err" >&2; exit 1; }
  if [ "$mode" = on ] && [ "$ON" != mqtt ] && [ "$ON" != mqtt0 ]; then
    local mport
    mport=$(sed -n 's|.*serving metrics on http://127.0.0.1:\([0-9]*\)/metrics|\1|p' "$work/log.err")
    ( while sleep 5; do curl -sf "http://127.0.0.1:$mport/metrics" >/dev/null || true; done ) &
    scraper=$!
  fi
  t0=$(date +%s.%N); c0=$(cpu_ns "$log_pid")
  sleep "$SECONDS_EACH"
  t1=$(date +%s.%N); c1=$(cpu_ns "$log_pid")
  [ -n "$scraper" ] && kill "$scraper" 2>/dev/null
  kill -TERM "$log_pid"
  wait "$log_pid" || { echo "publish_load.sh: pm48-log ended with status $?:" >&2; cat "$work/log.err" >&2; exit 1; }
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  awk -v c=$((c1 - c0)) -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f\n", c / 1e6 / (t1 - t0) }'
}

echo "pm48-log at 36 frames/s, $SECONDS_EACH s a run after $WARM_UP s, $ROUNDS rounds; on: $ON"
n=0
for speed in $SPEEDS; do
  off=() on=()
  for r in $(seq "$ROUNDS"); do
    n=$((n + 1)); a_n=$n; n=$((n + 1)); b_n=$n
    if [ $((r % 2)) -eq 1 ]; then a=$(run off "$speed" $a_n); b=$(run on "$speed" $b_n)
    else b=$(run on "$speed" $b_n); a=$(run off "$speed" $a_n); fi
    off+=("$a"); on+=("$b")
    # Every row of the "on" run reached the broker, in order.
    sleep 0.5
    sent=$(wc -l <"$work/run$b_n.jsonl")
    got=$(awk -v t="pm48/run$b_n/state" '$1 == t { sub(/^[^ ]+ /, ""); print }' "$work/received" | awk '!seen[$0]++' |
      cmp -s - "$work/run$b_n.jsonl" && echo all || echo "NOT ALL")
    [ "$ON" = metrics ] && got=none
    echo "speed $speed round $r: off $a ms/s, on $b ms/s; the broker got $got of $sent rows"
  done
  m_off=$(printf '%s\n' "${off[@]}" | median)
  m_on=$(printf '%s\n' "${on[@]}" | median)
  awk -v s="$speed" -v a="$m_off" -v b="$m_on" \
    'BEGIN { printf "speed %s median: off %.2f ms/s, on %.2f ms/s, difference %+.2f ms/s\n", s, a, b, b - a }'
done
