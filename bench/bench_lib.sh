# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the benchmarks: their working folder, the processes they start
# and end, a simulator's pseudo-terminal, a broker of their own, and the
# figures they read off /proc.

# A working folder in $work, and every process whose id goes into pids ended
# (and the folder removed) when the script ends.
bench_work() {
  work=$(mktemp -d)
  pids=()
  trap bench_cleanup EXIT
}
bench_cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}

# Starts pm48-sim with these arguments; sets sim_pid, and sim_pty to the
# pseudo-terminal it prints. Stops the script when none comes.
bench_start_sim() { # sim-binary out-file [arguments...]
  local sim=$1 out=$2
  shift 2
  "$sim" "$@" >"$out" &
  sim_pid=$!
  pids+=("$sim_pid")
  sim_pty=
  for _ in $(seq 100); do
    IFS= read -r sim_pty <"$out" || true
    [ -n "$sim_pty" ] && break
    sleep 0.1
  done
  [ -n "$sim_pty" ] || { echo "$(basename "$0"): pm48-sim printed no path" >&2; exit 1; }
}

# A Mosquitto of our own on a free port of the loopback; sets port and broker.
bench_start_broker() {
  for _ in $(seq 20); do
    port=$((20000 + RANDOM % 40000))
    printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\nlog_dest stderr\nuser root\n' "$port" \
      >"$work/mosquitto.conf"
    /usr/sbin/mosquitto -c "$work/mosquitto.conf" 2>"$work/mosquitto.log" &
    broker=$!
    sleep 0.3
    kill -0 "$broker" 2>/dev/null && break
  done
  pids+=("$broker")
}

# The time on CPU of every thread of these processes, in nanoseconds
# (/proc/PID/task/*/schedstat: finer than the clock ticks of /proc/PID/stat).
cpu_ns() {
  local p s=0
  for p in "$@"; do s=$((s + $(cat /proc/"$p"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'))); done
  echo "$s"
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
