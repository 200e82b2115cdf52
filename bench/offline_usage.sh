#!/usr/bin/env bash
# Both programs searching for an amplifier that is not there, measured from outside
# (bench/proc_usage.sh): the control application after its amplifier went away, with
# the transmission monitor open, and the upgrade tool started without one. Runs on a
# virtual display of its own. Goal for each: under 0.3 % of a core and 30 wake-ups/s.
# Usage: bench/offline_usage.sh [SECONDS]   (build first; default 60 s each; BIN=folder
# of other builds of the programs)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bin="${BIN:-$PWD/build/bin}"
work=$(mktemp -d)
mkdir -p "$work/app" "$work/tool" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

export DISPLAY=:$((90 + RANDOM % 400))
Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1

socket="$work/runtime/amp.sock"
"$bin/veltra-amp-emulator" --socket "$socket" --flash "$work/flash.bin" \
  --flash-from "$bin/Factory.VELTRA" --usb-frames &
emulator=$!
pids+=($emulator)
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done

VELTRA_HID_SOCKETS="$socket" VELTRA_HOME="$work/app" "$bin/VELTRAMKII" &
app=$!
pids+=($app)
sleep 4
xdotool key Return || true # the welcome message
sleep 14                   # connect, retrieve the working block, ask the version
main=$(xdotool search --onlyvisible --pid "$app" | head -1)
xdotool windowfocus --sync "$main" key ctrl+shift+m
sleep 1
kill "$emulator"
sleep 5
bench/proc_usage.sh "$app" "$seconds" "VELTRAMKII, amplifier gone, monitor open"
kill "$app"

VELTRA_HID_SOCKETS="" VELTRA_HOME="$work/tool" "$bin/FirmwareUpgrade/VELTRAV12upgrade" &
tool=$!
pids+=($tool)
sleep 5
bench/proc_usage.sh "$tool" "$seconds" "VELTRAV12upgrade without an amplifier"
