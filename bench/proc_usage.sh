#!/usr/bin/env bash
# Processor share and wake-ups of a running program, measured from outside it:
# CPU ticks of all its threads from /proc/PID/stat, wake-ups as the voluntary
# context switches of all its threads. Usage: bench/proc_usage.sh PID SECONDS [LABEL]
set -euo pipefail
pid=$1 seconds=$2 label=${3:-"pid $1"}
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
switches() { cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }'; }
private_kb() { awk '/^(Private_Clean|Private_Dirty):/ { s += $2 } END { print s }' "/proc/$pid/smaps_rollup"; }
t0=$(ticks) s0=$(switches) w0=$(date +%s%N)
sleep "$seconds"
t1=$(ticks) s1=$(switches) w1=$(date +%s%N)
awk -v t="$((t1 - t0))" -v s="$((s1 - s0))" -v w="$((w1 - w0))" -v hz="$hz" -v label="$label" \
  -v mem="$(private_kb)" 'BEGIN {
    secs = w / 1e9
    printf "%s: %.3f %% of a core, %.1f wake-ups/s over %.0f s; private memory %d kB\n",
           label, 100 * t / hz / secs, s / secs, secs, mem }'
