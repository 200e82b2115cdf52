#!/usr/bin/env bash
# Announcement on the network through a real Avahi daemon, inside a network namespace of its own
# whose only interface is loopback (made multicast there), so nothing reaches a real network.
# Two emulated amplifiers, one served on loopback and one on every address: `veltra list
# --network` finds the second alone, with its port and identity, and no longer once it stops.
# Usage: network_discovery.sh BIN_DIR  (re-runs itself inside the namespace)
set -euo pipefail
bin=$(cd "$1" && pwd)

if [ "${VELTRA_IN_NAMESPACE:-}" != 1 ]; then
  # The daemon hands its runtime folder to its own user: that takes real root, which a user
  # namespace only pretends to be.
  [ "$(id -u)" = 0 ] || { echo "SKIP: the Avahi daemon's namespace needs root" >&2; exit 77; }
  exec env VELTRA_IN_NAMESPACE=1 unshare --net --mount --pid --fork --mount-proc \
    bash "$0" "$bin"
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
wait_until() { # seconds, command...
  local limit=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$limit" ] || return 1
    sleep 0.2
  done
}

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
ip link set lo up
ip link set lo multicast on
# The daemon keeps its pid file and socket under /run: a private one.
mount -t tmpfs tmpfs /run
mkdir -p /run/avahi-daemon /run/dbus

cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/> <allow own="*"/>
    <allow send_type="method_call"/> <allow send_type="signal"/>
    <allow send_type="method_return"/> <allow send_type="error"/>
    <allow receive_type="method_call"/> <allow receive_type="signal"/>
    <allow receive_type="method_return"/> <allow receive_type="error"/>
  </policy>
</busconfig>
EOF
cat >"$work/avahi.conf" <<EOF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
[publish]
publish-hinfo=no
publish-workstation=no
EOF
dbus-daemon --config-file="$work/bus.conf" --fork
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/bus
avahi-daemon -f "$work/avahi.conf" --no-drop-root --no-chroot --no-rlimits \
  >"$work/avahi.log" 2>&1 &
wait_until 10 grep -q "Server startup complete" "$work/avahi.log" ||
  fail "no Avahi daemon: $(cat "$work/avahi.log")"

export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config VELTRA_HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
for amp in a b; do
  "$bin/veltra-amp-emulator" --socket "$work/$amp.sock" --flash "$work/$amp.bin" \
    >/dev/null 2>&1 &
done
wait_until 10 test -S "$work/a.sock" -a -S "$work/b.sock" || fail "the emulators did not start"

# Nothing is announced yet: an answer, not a failure to ask.
if "$bin/veltra" list --network >"$work/none.out" 2>"$work/none.err"; then
  fail "a service listed before any was started: $(cat "$work/none.out")"
fi
grep -q "no amplifier service is announced" "$work/none.err" ||
  fail "the daemon was not asked: $(cat "$work/none.err")"

serve() { # socket, address:port, output
  "$bin/veltra" serve --device "$1" --listen "$2" >"$3" 2>&1 &
  wait_until 20 grep -q "^serving" "$3" || fail "veltra serve did not start: $(cat "$3")"
}
serve "$work/a.sock" 127.0.0.1:7741 "$work/a.out"
serve "$work/b.sock" 0.0.0.0:7742 "$work/b.out"
b_pid=$!

listed() {
  "$bin/veltra" list --network >"$work/list.out" 2>"$work/list.err" &&
    grep -q ":7742/" "$work/list.out"
}
wait_until 20 listed || fail "the service on every address was not listed: $(cat "$work/list.err")"
grep -q ":7741/" "$work/list.out" && fail "the service on loopback was announced"
[ "$(wc -l <"$work/list.out")" -eq 1 ] || fail "one service expected: $(cat "$work/list.out")"
grep -q "VELTRA amplifier 1 on .*(firmware VELTRAV.*, $work/b.sock)" "$work/list.out" ||
  fail "the identity is not in the listing: $(cat "$work/list.out")"
"$bin/veltra" list --network --json >"$work/list.json"
python3 - "$work/list.json" "$work/b.sock" <<'EOF'
import json, sys
services = json.load(open(sys.argv[1]))["services"]
assert len(services) == 1, services
s = services[0]
assert s["url"].endswith(":7742/") and s["path"] == sys.argv[2], s
assert s["id"] == "1" and s["api"] == "/api/v1/amplifiers/1" and s["firmware"], s
EOF

# Stopped, it is withdrawn.
kill -TERM "$b_pid"
gone() { ! "$bin/veltra" list --network >/dev/null 2>&1; }
wait_until 20 gone || fail "the stopped service is still listed"
echo "PASS"
