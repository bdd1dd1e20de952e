#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The load of pm48 with a simulated meter. For each rate (5 and 36 frames a
# second), each of pm48-sim's profiles (supply: its readings move ten times a
# second; busy: every figure changes in every frame) and each way of writing
# (whole frames, frames cut into small writes), pm48 runs SECONDS seconds on
# pm48-sim's pseudo-terminal under Xvfb (so the window is really painted),
# else off screen. When CuteCom and xdotool are installed, CuteCom runs beside
# it in hex mode on a second simulator with the same seed and profile, on a
# display of its own, over the same seconds: the machines are shared and
# noisy, so the ratio of the two is the figure that travels.
# Prints CPU time per second of wall time (utime + stime from /proc/PID/stat),
# pm48's wake-ups a second (its voluntary context switches) and its peak
# resident memory (VmHWM); then pm48's start-up time to its first window,
# with one listed device path and with 256 absent ones, against a bare Qt
# window with one CJK label (tests/bench/pm48_bare_window), in turns, on one
# display (Xvfb, else off screen).
# The modes "hidden" and "hidden-split" (asked for in PM48_BENCH_MODES) send
# whole or cut frames to a pm48 whose window is unmapped, as a minimised one
# is: nothing is painted, so they tell what receiving and the window's
# bookkeeping cost by themselves.
#   bench/load.sh [BUILD_DIR] [SECONDS]     (defaults: build, 60)
# PM48_BENCH_RATES ("5 36"), PM48_BENCH_PROFILES ("supply busy"),
# PM48_BENCH_MODES ("whole split", or any of "whole split hidden
# hidden-split"; empty: start-up only), PM48_BENCH_PEER (cutecom, or none),
# PM48_BENCH_STARTUP_RUNS (15, 0 skips), PM48_BENCH_PASSES (1: with more, every
# case is measured that many times in turns, and each case's median and range
# follow).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SECONDS_EACH=${2:-60}
WARM_UP=3
RATES=${PM48_BENCH_RATES-"5 36"}
MODES=${PM48_BENCH_MODES-"whole split"}
PROFILES=${PM48_BENCH_PROFILES-"supply busy"}
PEER=${PM48_BENCH_PEER:-cutecom}
STARTUP_RUNS=${PM48_BENCH_STARTUP_RUNS:-15}
PASSES=${PM48_BENCH_PASSES:-1}
source "$ROOT/scripts/deps.sh"
pm48_install_bench_deps

SIM=$BUILD/pm48-sim
[ -x "$SIM" ] || SIM=$(find "$BUILD" -type f -name pm48-sim -perm -u+x -print -quit)
PM48=$BUILD/pm48
[ -x "$SIM" ] && [ -x "$PM48" ] || { echo "load.sh: build pm48 and pm48-sim in $BUILD first" >&2; exit 1; }
TICKS=$(getconf CLK_TCK)
if [ "$PEER" = cutecom ] && ! { command -v cutecom && command -v xdotool && command -v Xvfb; } >/dev/null; then
  echo "load.sh: no cutecom/xdotool/Xvfb here, measuring pm48 alone" >&2
  PEER=none
fi

work=$(mktemp -d)
pids=()
pm48_pid=
cleanup() {
  local p
  # xvfb-run does not pass a signal on to pm48: end pm48 itself.
  [ -n "$pm48_pid" ] && kill -9 "$pm48_pid" 2>/dev/null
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
# Each time a process sleeps and is woken again (for the serial line, a timer,
# the X server) counts one voluntary context switch.
wake_ups() { awk '/^voluntary_ctxt_switches:/ {print $2}' "/proc/$1/status"; }

if command -v xvfb-run >/dev/null; then
  display="Xvfb 1024x768x24"
  run_window() { xvfb-run -a -s "-screen 0 1024x768x24" sh -c 'echo $$ >"$0"; exec "$1"' "$1" "$PM48"; }
else
  display="offscreen"
  run_window() { QT_QPA_PLATFORM=offscreen sh -c 'echo $$ >"$0"; exec "$1"' "$1" "$PM48"; }
fi

# Whether a process other than the given one has the device open.
held_by_other() { # device pid
  local fd
  for fd in /proc/[0-9]*/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$1" ] || continue
    fd=${fd#/proc/}
    [ "${fd%%/*}" = "$2" ] || return 0
  done
  return 1
}

# Starts pm48-sim; sets sim_pid and sim_pty. On a machine shared with other
# tests, a program waiting for a pseudo-terminal of some number to come back
# (pm48 reconnecting tries every two seconds) may take the new one of that
# number: then another simulator, another number, the first one kept open so
# that its number stays taken.
start_sim() { # rate mode tag profile
  local args=(--rate "$1" --seed 1 --profile "$4") attempt
  [[ $2 == *split ]] && args+=(--split)
  for attempt in 1 2 3 4 5; do
    : >"$work/sim.$3"  # there before the first read below
    "$SIM" "${args[@]}" >"$work/sim.$3" &
    sim_pid=$!
    sim_pty=
    pids+=("$sim_pid")
    for _ in $(seq 100); do
      IFS= read -r sim_pty <"$work/sim.$3" || true
      [ -n "$sim_pty" ] && break
      sleep 0.1
    done
    [ -n "$sim_pty" ] || { echo "load.sh: pm48-sim printed no path" >&2; exit 1; }
    clear_stale_lock "$sim_pty"
    sleep 2.5
    held_by_other "$sim_pty" "$sim_pid" || return 0
    echo "load.sh: another program took $sim_pty, a new one" >&2
  done
}

# A pseudo-terminal number is soon used again. A serial program killed on this
# shared machine leaves its lock file behind, and when its process id now
# belongs to another copy of the same program, the lock looks alive and the
# new pseudo-terminal of that number "in use". Such a lock names a process
# that does not hold the device.
clear_stale_lock() { # device
  local name=${1#/dev/}
  local lock=/run/lock/LCK..${name//\//_}
  [ -f "$lock" ] || return 0
  local pid
  pid=$(awk 'NR == 1 { print $1 }' "$lock" 2>/dev/null)
  if [ -z "$pid" ] || ! ls -l "/proc/$pid/fd" 2>/dev/null | grep -q -- "-> $1\$"; then
    rm -f "$lock" 2>/dev/null || true
  fi
}

# CuteCom on its own display, its session's device set to the pty, hex output
# ticked and the port opened through its window (it has no command line for
# that). On a pseudo-terminal it raises a modal "Inappropriate ioctl" box at
# open; the box stays up, the port stays open and receiving.
start_cutecom() { # pty tag; sets peer_pid
  local home=$work/cutecom.$2 disp
  mkdir -p "$home/.config/CuteCom"
  cat >"$home/.config/CuteCom/CuteCom5.conf" <<EOF
[sessions]
1\\BaudRate=19200
1\\DataBits=8
1\\Device=$1
1\\FlowControl=0
1\\OpenMode=3
1\\Parity=0
1\\StopBits=1
1\\autoReconnect=false
1\\name=Default
size=1
EOF
  for disp in $(seq 90 140); do [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ] || break; done
  Xvfb ":$disp" -screen 0 1024x768x24 >/dev/null 2>&1 &
  pids+=("$!")
  sleep 1
  HOME=$home XDG_CONFIG_HOME=$home/.config DISPLAY=":$disp" cutecom >/dev/null 2>&1 &
  peer_pid=$!
  pids+=("$peer_pid")
  sleep 3
  DISPLAY=":$disp" xdotool mousemove 101 640 click 1 >/dev/null 2>&1 || true
  sleep 0.3
  DISPLAY=":$disp" xdotool mousemove 50 43 click 1 >/dev/null 2>&1 || true
  sleep 0.5
  ls -l "/proc/$peer_pid/fd" 2>/dev/null | grep -q -- "-> $1\$" || echo "load.sh: CuteCom did not open $1" >&2
}

# Unmaps pm48's windows on its display (xvfb-run's, read from its environment).
hide_windows() { # pid
  local env disp auth w hidden=1
  env=$(tr '\0' '\n' <"/proc/$1/environ")
  disp=$(sed -n 's/^DISPLAY=//p' <<<"$env")
  auth=$(sed -n 's/^XAUTHORITY=//p' <<<"$env")
  for w in $(DISPLAY=$disp XAUTHORITY=$auth xdotool search --pid "$1" 2>/dev/null); do
    DISPLAY=$disp XAUTHORITY=$auth xdotool windowunmap "$w" 2>/dev/null && hidden=0
  done
  return $hidden
}

echo "pm48 load, $SECONDS_EACH s a case after $WARM_UP s to settle, display: $display, peer: $PEER"
printf '%-9s %-8s %-13s %-10s %-10s %-7s %-9s %-14s %s\n' "frames/s" "profile" "writes" "pm48 ms/s" "peer ms/s" "ratio" "wake/s" \
  "pm48 peak RSS" "sim ms/s"
# One case; fails when a program did not get its port (another process on
# this shared machine may hold a lock on a reused pseudo-terminal number).
run_case() { # rate mode profile
  local rate=$1 mode=$2 profile=$3 pty own_sim peer_pid= peer_pty= ok=0
  start_sim "$rate" "$mode" "$rate.$mode" "$profile"
  pty=$sim_pty
  own_sim=$sim_pid
  rm -f "$work/pid.$rate.$mode"
  PM48_PORTS=$pty run_window "$work/pid.$rate.$mode" >"$work/pm48.log" 2>&1 &
  pids+=("$!")
  for _ in $(seq 100); do [ -s "$work/pid.$rate.$mode" ] && break; sleep 0.1; done
  pm48_pid=$(cat "$work/pid.$rate.$mode")
  if [ "$PEER" = cutecom ]; then
    start_sim "$rate" "$mode" "peer.$rate.$mode" "$profile"
    peer_pty=$sim_pty
    start_cutecom "$sim_pty" "$rate.$mode"
  fi
  sleep "$WARM_UP"
  [ -d "/proc/$pm48_pid" ] || { echo "load.sh: pm48 ended early:" >&2; cat "$work/pm48.log" >&2; exit 1; }
  if [[ $mode == hidden* ]]; then
    hide_windows "$pm48_pid" || { echo "load.sh: pm48's window could not be unmapped" >&2; exit 1; }
    sleep 1
  fi
  if ls -l "/proc/$pm48_pid/fd" 2>/dev/null | grep -q -- "-> $pty\$" &&
     { [ -z "$peer_pid" ] || ls -l "/proc/$peer_pid/fd" 2>/dev/null | grep -q -- "-> $sim_pty\$"; }; then
    ok=1
    local t0 t1 c0 c1 s0 s1 p0=0 p1=0 w0 w1 hwm
    t0=$(date +%s.%N); c0=$(cpu_ticks "$pm48_pid"); s0=$(cpu_ticks "$own_sim"); w0=$(wake_ups "$pm48_pid")
    [ -n "$peer_pid" ] && p0=$(cpu_ticks "$peer_pid")
    sleep "$SECONDS_EACH"
    t1=$(date +%s.%N); c1=$(cpu_ticks "$pm48_pid"); s1=$(cpu_ticks "$own_sim"); w1=$(wake_ups "$pm48_pid")
    [ -n "$peer_pid" ] && p1=$(cpu_ticks "$peer_pid")
    hwm=$(peak_kib "$pm48_pid")
    awk -v r="$rate" -v pr="$profile" -v m="$mode" -v w=$((w1 - w0)) -v c=$((c1 - c0)) -v p=$((p1 - p0)) -v peer="$peer_pid" -v s=$((s1 - s0)) \
        -v t0="$t0" -v t1="$t1" -v hz="$TICKS" -v hwm="$hwm" 'BEGIN {
      wall = t1 - t0
      own = c / hz * 1000 / wall; other = p / hz * 1000 / wall
      po = "-"; ratio = "-"
      if (peer != "") po = sprintf("%.1f", other)
      if (peer != "" && other > 0) ratio = sprintf("%.2f", own / other)
      printf "%-9s %-8s %-13s %-10.1f %-10s %-7s %-9.0f %-14s %.1f\n", r, pr, m, own, po, ratio, w / wall,
             sprintf("%.1f MiB", hwm / 1024), s / hz * 1000 / wall }' | tee -a "$work/rows"
  fi
  if [ "$ok" = 0 ] && [ -n "$pm48_pid" ] && ! ls -l "/proc/$pm48_pid/fd" 2>/dev/null | grep -q -- "-> $pty\$"; then
    echo "load.sh: pm48 has no $pty; its log:" >&2
    tail -3 "$work/pm48.log" >&2
    for fd in /proc/[0-9]*/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "$pty" ] || continue
      fd=${fd#/proc/}
      echo "load.sh: $pty is held by ${fd%%/*}: $(tr '\0' ' ' <"/proc/${fd%%/*}/cmdline" 2>/dev/null)" >&2
    done
  fi
  local p
  # xvfb-run does not pass a signal on to pm48: end pm48 itself first.
  kill "$pm48_pid" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # CuteCom may sit in its modal box: make sure nothing of this case is left
  # to hold a pseudo-terminal that the next case's simulator gets.
  for p in "$pm48_pid" "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  pids=()
  sleep 1
  # Killed, neither program removes its lock file: leave none behind that
  # names a process gone.
  clear_stale_lock "$pty"
  [ -n "$peer_pty" ] && clear_stale_lock "$peer_pty"
  [ "$ok" = 1 ]
}

if [[ $MODES == *hidden* ]] && { [ "$display" = offscreen ] || ! command -v xdotool >/dev/null; }; then
  echo "load.sh: no Xvfb or xdotool here, the hidden modes are left out" >&2
  MODES=$(for m in $MODES; do [[ $m == hidden* ]] || echo "$m"; done)
fi
: >"$work/rows"
for pass in $(seq "$PASSES"); do
  for mode in $MODES; do
    for profile in $PROFILES; do
      for rate in $RATES; do
        for attempt in 1 2 3; do
          run_case "$rate" "$mode" "$profile" && break
          echo "load.sh: $rate/s $profile $mode: a program did not get its port, again ($attempt)" >&2
        done
      done
    done
  done
done
# Over several passes, each case's median and range: the machine's speed
# changes from minute to minute here, by more than a fifth at times.
if [ "$PASSES" -gt 1 ] && [ -s "$work/rows" ]; then
  echo "over $PASSES passes, median (lowest to highest):"
  printf '%-9s %-8s %-13s %-20s %s\n' "frames/s" "profile" "writes" "pm48 ms/s" "ratio"
  sort -k1,1n -k2,2 -k3,3 -s "$work/rows" | awk '
    function order(a, n,    i, j, v) {  # mawk has no asort
      for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > v + 0; j--) a[j + 1] = a[j]; a[j + 1] = v }
    }
    function mid(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    function flush() {
      if (n == 0) return
      order(own, n); order(rat, n)
      printf "%-9s %-8s %-13s %-20s %s\n", key[1], key[2], key[3],
             sprintf("%.1f (%.1f-%.1f)", mid(own, n), own[1], own[n]),
             rat[1] == "-" ? "-" : sprintf("%.2f (%.2f-%.2f)", mid(rat, n), rat[1], rat[n])
      n = 0; split("", own); split("", rat)
    }
    { k = $1 " " $2 " " $3
      if (k != last) { flush(); last = k; split(k, key, " ") }
      own[++n] = $4; rat[n] = $6 }
    END { flush() }'
fi

# Start-up to the first window: the median of several runs of pm48 with one
# listed path, with 256 listed paths that have no device behind them, and of
# the bare window, on one display. They take turns, so that the machine's
# load, which changes from second to second here, weighs on all alike.
BARE=$BUILD/tests/bench/pm48_bare_window
[ -x "$BARE" ] || BARE=$(find "$BUILD" -type f -name pm48_bare_window -perm -u+x -print -quit)
startup_display=()
if [ "$STARTUP_RUNS" -gt 0 ] && [ "$display" != offscreen ]; then
  for disp in $(seq 150 200); do [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ] || break; done
  Xvfb ":$disp" -screen 0 1024x768x24 >/dev/null 2>&1 &
  startup_xvfb=$!
  pids+=("$startup_xvfb")
  sleep 1
  startup_display=(env -u WAYLAND_DISPLAY DISPLAY=":$disp" QT_QPA_PLATFORM=xcb)
  startup_where=Xvfb
else
  startup_display=(env QT_QPA_PLATFORM=offscreen)
  startup_where=offscreen
fi
startup_once() { # path list
  PM48_PORTS=$1 PM48_STARTUP_TIMING=1 PM48_QUIT_AFTER_MS=300 "${startup_display[@]}" "$PM48" 2>&1 |
    sed -n 's/.*first window after \([0-9]*\) ms.*/\1/p'
}
bare_once() {
  PM48_QUIT_AFTER_MS=300 "${startup_display[@]}" "$BARE" 2>&1 | sed -n 's/.*first window after \([0-9]*\) ms.*/\1/p'
}
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
if [ "$STARTUP_RUNS" -gt 0 ]; then
  paths=()
  for i in $(seq 256); do paths+=("$work/absent/tty$i"); done
  many_list=$(IFS=:; echo "${paths[*]}")
  one_runs=() many_runs=() bare_runs=()
  for i in $(seq "$STARTUP_RUNS"); do
    ms=$(startup_once "${paths[0]}"); one_runs+=("${ms:-0}")
    ms=$(startup_once "$many_list"); many_runs+=("${ms:-0}")
    if [ -x "$BARE" ]; then ms=$(bare_once); bare_runs+=("${ms:-0}"); fi
  done
  one=$(median "${one_runs[@]}")
  many=$(median "${many_runs[@]}")
  bare=0
  [ ${#bare_runs[@]} -gt 0 ] && bare=$(median "${bare_runs[@]}")
  awk -v a="$one" -v b="$many" -v c="$bare" -v d="$startup_where" 'BEGIN {
    q = 0; if (a > 0) q = b / a
    printf "start-up to first window (%s), median: 1 path %d ms, 256 absent paths %d ms, ratio %.2f\n", d, a, b, q
    if (c > 0) printf "bare Qt window with one CJK label %d ms: pm48 with 1 path %.2f of it\n", c, a / c }'
fi
[ -n "${startup_xvfb:-}" ] && kill "$startup_xvfb" 2>/dev/null
exit 0
