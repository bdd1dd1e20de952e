#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A fleet on one broker: METERS pm48-logs, each on a pm48-sim of its own at 5
# frames a second, all publishing (QoS 1) to one local Mosquitto for SECONDS
# seconds, while one mosquitto_sub takes every state message. Prints the
# CPU time per second of wall time of the broker and of the loggers (all
# their threads, from /proc/PID/task/*/schedstat), and checks that every row
# of every logger's file reached the subscriber, in order.
#   bench/publish_fleet.sh [BUILD_DIR] [METERS] [SECONDS]   (defaults: build, 50, 30)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
METERS=${2:-50}
SECONDS_EACH=${3:-30}
SIM=$BUILD/pm48-sim
LOG=$BUILD/pm48-log
[ -x "$SIM" ] && [ -x "$LOG" ] || { echo "publish_fleet.sh: build pm48-log and pm48-sim in $BUILD first" >&2; exit 1; }

source "$ROOT/bench/bench_lib.sh"
bench_work

bench_start_broker
mosquitto_sub -h 127.0.0.1 -p "$port" -t 'pm48/+/state' -v -q 1 >"$work/received" &
pids+=($!)
sleep 0.3

loggers=()
for i in $(seq "$METERS"); do
  bench_start_sim "$SIM" "$work/sim$i" --rate 5 --seed "$i"
  ln -sf "$sim_pty" "$work/meter$i"
  "$LOG" --port "$work/meter$i" --name "m$i" --mqtt "mqtt://127.0.0.1:$port" -o "$work/m$i.jsonl" --quiet \
    --wait 0 2>"$work/m$i.err" &
  loggers+=($!)
  pids+=($!)
done
# Measured once every meter is found.
for i in $(seq "$METERS"); do
  for _ in $(seq 300); do
    [ -s "$work/m$i.jsonl" ] && break
    sleep 0.1
  done
done
sleep 2
t0=$(date +%s.%N); b0=$(cpu_ns "$broker"); l0=$(cpu_ns "${loggers[@]}")
sleep "$SECONDS_EACH"
t1=$(date +%s.%N); b1=$(cpu_ns "$broker"); l1=$(cpu_ns "${loggers[@]}")
failed=0
for p in "${loggers[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
for i in "${!loggers[@]}"; do
  wait "${loggers[$i]}" && continue
  failed=$((failed + 1))
  echo "pm48-log m$((i + 1)) ended so:" >&2
  cat "$work/m$((i + 1)).err" >&2
done
sleep 1

rows=0 delivered=0 incomplete=0 unfound=0
for i in $(seq "$METERS"); do
  if [ ! -s "$work/m$i.jsonl" ]; then
    # Another program on this machine may hold its pseudo-terminal.
    unfound=$((unfound + 1))
    echo "pm48-log m$i never found its meter: $(cat "$work/m$i.err")" >&2
    continue
  fi
  n=$(wc -l <"$work/m$i.jsonl")
  rows=$((rows + n))
  if awk -v t="pm48/m$i/state" '$1 == t { sub(/^[^ ]+ /, ""); print }' "$work/received" | awk '!seen[$0]++' |
    cmp -s - "$work/m$i.jsonl"; then delivered=$((delivered + n)); else incomplete=$((incomplete + 1)); fi
done
messages=$(grep -c '^pm48/' "$work/received" || true)
echo "$METERS pm48-logs at 5 frames/s each to one Mosquitto, $SECONDS_EACH s measured once all are recording"
echo "rows written: $rows; delivered in order: $delivered; meters with rows missing: $incomplete;" \
  "state messages received: $messages (repeats: $((messages - rows))); loggers not ending with 0: $failed;" \
  "meters never found: $unfound"
awk -v b=$((b1 - b0)) -v l=$((l1 - l0)) -v n="$METERS" -v t0="$t0" -v t1="$t1" 'BEGIN {
  w = t1 - t0
  printf "broker: %.2f ms/s; loggers: %.1f ms/s in all, %.2f ms/s each\n", b / 1e6 / w, l / 1e6 / w, l / 1e6 / w / n }'
