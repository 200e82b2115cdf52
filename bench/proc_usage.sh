#!/usr/bin/env bash
# Processor share and wake-ups of a running program, measured from outside it:
# CPU ticks of all its threads from /proc/PID/stat, wake-ups as the voluntary
# context switches of all its threads. A thread's switches vanish from /proc when
# it ends (the toolkit's pooled threads end after a while idle), so they are read
# every second and each thread's growth is summed.
# Usage: bench/proc_usage.sh PID SECONDS [LABEL]
set -euo pipefail
pid=$1 seconds=$2 label=${3:-"pid $1"}
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
private_kb() { awk '/^(Private_Clean|Private_Dirty):/ { s += $2 } END { print s }' "/proc/$pid/smaps_rollup"; }
declare -A last=()
wakes=0
read_switches() { # adds each thread's growth since the last read to $wakes
  local task tid count
  for task in /proc/"$pid"/task/*; do
    tid=${task##*/}
    count=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null) || continue
    [ -n "$count" ] || continue
    if [ -n "${last[$tid]:-}" ]; then
      wakes=$((wakes + count - last[$tid]))
    elif [ "$1" = counting ]; then
      wakes=$((wakes + count)) # a thread started meanwhile
    fi
    last[$tid]=$count
  done
}
read_switches start
t0=$(ticks) w0=$(date +%s%N)
for _ in $(seq "$seconds"); do
  sleep 1
  read_switches counting
done
t1=$(ticks) w1=$(date +%s%N)
awk -v t="$((t1 - t0))" -v s="$wakes" -v w="$((w1 - w0))" -v hz="$hz" -v label="$label" \
  -v mem="$(private_kb)" 'BEGIN {
    secs = w / 1e9
    printf "%s: %.3f %% of a core, %.1f wake-ups/s over %.0f s; private memory %d kB\n",
           label, 100 * t / hz / secs, s / secs, secs, mem }'
