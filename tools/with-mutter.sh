#!/bin/sh
# Runs a command on a headless GNOME compositor of its own: mutter with one
# virtual monitor, no X server, on a D-Bus session bus of its own and a
# runtime folder of its own, so tests run in parallel never meet.
#
#   sh tools/with-mutter.sh [-s WIDTHxHEIGHT] [--] COMMAND [ARGUMENT...]
#
# COMMAND runs with WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS
# (the bus on which mutter offers org.gnome.Mutter.RemoteDesktop, for typing
# keys) and MUTTER_PID set; the monitor is 1600x1200 at 60 Hz unless -s says
# otherwise. The exit status is the command's; 77 (skipped) when mutter or
# dbus-daemon is not installed. The compositor and the bus are stopped and
# their files removed however this ends.
set -eu

me=with-mutter
usage() {
    echo "usage: $me [-s WIDTHxHEIGHT] [--] COMMAND [ARGUMENT...]" >&2
    exit 2
}

size=1600x1200
while [ $# -gt 0 ]; do
    case $1 in
    -s)
        [ $# -ge 2 ] || usage
        size=$2
        shift 2
        ;;
    --)
        shift
        break
        ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || usage
case $size in
[0-9]*x[0-9]*) ;;
*)
    echo "$me: -s $size: expected WIDTHxHEIGHT, e.g. 1600x1200" >&2
    exit 2
    ;;
esac
for tool in mutter dbus-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$me: SKIP: $tool not found (sh tools/install-deps.sh installs it)" >&2
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrevast-mutter.XXXXXX")
mkdir "$work/runtime"
chmod 700 "$work/runtime"
bus_pid=""
mutter_pid=""
cleanup() {
    for pid in $mutter_pid $bus_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

failed() {
    echo "$me: $1; mutter said:" >&2
    sed 's/^/    /' "$work/mutter.log" >&2 || true
    exit 1
}

# A session bus of its own, its address on descriptor 3.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" \
    >"$work/dbus.log" 2>&1 </dev/null &
bus_pid=$!
tries=0
until [ -s "$work/bus" ]; do
    kill -0 "$bus_pid" 2>/dev/null || failed "dbus-daemon exited before it was ready"
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || failed "dbus-daemon did not become ready within 10 s"
    sleep 0.1
done
bus=$(head -n1 "$work/bus")

socket=ombrevast-wl
XDG_RUNTIME_DIR=$work/runtime DBUS_SESSION_BUS_ADDRESS=$bus \
    mutter --headless --wayland --no-x11 --wayland-display="$socket" \
    --virtual-monitor "${size}@60" >"$work/mutter.log" 2>&1 </dev/null &
mutter_pid=$!
tries=0
until [ -S "$work/runtime/$socket" ]; do
    kill -0 "$mutter_pid" 2>/dev/null || failed "mutter exited before it was ready"
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || failed "mutter did not become ready within 20 s"
    sleep 0.1
done
# The remote desktop service is there once mutter owns its name.
tries=0
until DBUS_SESSION_BUS_ADDRESS=$bus dbus-send --session --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    string:org.gnome.Mutter.RemoteDesktop 2>/dev/null | grep -q 'boolean true'; do
    kill -0 "$mutter_pid" 2>/dev/null || failed "mutter exited before it was ready"
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || failed "mutter offered no RemoteDesktop within 10 s"
    sleep 0.1
done

status=0
XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=$socket DBUS_SESSION_BUS_ADDRESS=$bus \
    MUTTER_PID=$mutter_pid "$@" || status=$?
if ! kill -0 "$mutter_pid" 2>/dev/null; then
    mutter_pid=""
    [ "$status" -ne 0 ] || status=1
    failed "mutter died while '$1' ran (the command's status: $status)"
fi
exit "$status"
