#!/bin/sh
# Runs a command on a Wayland display of its own: a private D-Bus session bus
# and a headless mutter (GNOME's compositor) started for this command alone,
# with one virtual monitor and a Wayland socket in a runtime folder of their
# own (so tests running side by side never meet, and nothing of the user's
# session is touched).
#
#   sh tools/with-mutter.sh [-s WIDTHxHEIGHT] [--scale N] [--] COMMAND [ARGUMENT...]
#
# COMMAND runs without DISPLAY, with WAYLAND_DISPLAY naming mutter's socket,
# XDG_RUNTIME_DIR the folder that holds it, DBUS_SESSION_BUS_ADDRESS the
# private bus (where mutter's org.gnome.Mutter.RemoteDesktop answers, which
# tools/mutter-keys.py types through) and MUTTER_PID mutter's process id. The
# monitor is 1600x1200 at 60 Hz unless -s says otherwise; --scale 2 gives it
# an output scale of 2 (mutter accepts a scale only where the monitor is at
# least twice 800x600). The exit status is the command's. When the bus or
# mutter does not start, is not ready within 30 s, or mutter has died by the
# time the command ends, this says so with their own messages and exits
# non-zero (1, or the command's status if it failed). Everything it started
# is stopped and its folder removed however it ends but by SIGKILL.
#
# From CMake:
#   add_test(NAME x COMMAND sh ${PROJECT_SOURCE_DIR}/tools/with-mutter.sh -- <command>)
set -eu

me=with-mutter
usage() {
    echo "usage: $me [-s WIDTHxHEIGHT] [--scale N] [--] COMMAND [ARGUMENT...]" >&2
    exit 2
}

monitor=1600x1200
scale=1
while [ $# -gt 0 ]; do
    case $1 in
    -s)
        [ $# -ge 2 ] || usage
        monitor=$2
        shift 2
        ;;
    --scale)
        [ $# -ge 2 ] || usage
        scale=$2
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
case $monitor in
*[!0-9x]* | x* | *x | *x*x*) monitor_ok=no ;;
*x*) monitor_ok=yes ;;
*) monitor_ok=no ;;
esac
if [ "$monitor_ok" = no ]; then
    echo "$me: -s $monitor: expected WIDTHxHEIGHT, e.g. 1600x1200" >&2
    exit 2
fi
case $scale in
1 | 2) ;;
*)
    echo "$me: --scale $scale: expected 1 or 2" >&2
    exit 2
    ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
for tool in mutter dbus-daemon dbus-send $python; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$me: $tool not found (sh tools/install-deps.sh installs it)" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrevast-mutter.XXXXXX")
mkdir "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
bus_pid=""
mutter_pid=""
stop() { # pid
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
cleanup() {
    if [ -n "$mutter_pid" ]; then stop "$mutter_pid"; fi
    if [ -n "$bus_pid" ]; then stop "$bus_pid"; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

failed() { # message [status]
    echo "$me: $1" >&2
    for log in "$work/bus.log" "$work/mutter.log"; do
        if [ -s "$log" ]; then
            echo "  $(basename "$log" .log) said:" >&2
            sed 's/^/    /' "$log" >&2
        fi
    done
    exit "${2:-1}"
}

# The bus: a session bus of its own, on a socket in this folder; it prints
# its address once it accepts clients.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
    --print-address=1 >"$work/address" 2>"$work/bus.log" </dev/null &
bus_pid=$!
tries=0
until [ -s "$work/address" ]; do
    kill -0 "$bus_pid" 2>/dev/null || { bus_pid=""; failed "dbus-daemon exited before it was ready"; }
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || failed "dbus-daemon did not become ready within 30 s"
    sleep 0.1
done
read -r address <"$work/address"
export DBUS_SESSION_BUS_ADDRESS="$address"

# mutter, with settings in memory and a home of its own, so that it neither
# reads nor writes the user's.
socket=wayland-ombrevast
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state" \
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
    mutter --headless --wayland --no-x11 --wayland-display="$socket" \
    --virtual-monitor "$monitor@60" >"$work/mutter.log" 2>&1 </dev/null &
mutter_pid=$!

# Ready once the socket is there and the remote-desktop service answers.
has_owner() { # name
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
tries=0
until [ -S "$work/runtime/$socket" ] && has_owner org.gnome.Mutter.RemoteDesktop &&
    has_owner org.gnome.Mutter.DisplayConfig; do
    if ! kill -0 "$mutter_pid" 2>/dev/null; then
        wait "$mutter_pid" && status=0 || status=$?
        mutter_pid=""
        failed "mutter exited with status $status before it was ready"
    fi
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || failed "mutter did not become ready within 30 s"
    sleep 0.1
done
if [ "$scale" != 1 ]; then
    $python "$here/mutter-display.py" scale "$scale" 2>"$work/scale.log" ||
        failed "the monitor's scale could not be set to $scale: $(cat "$work/scale.log")"
fi

status=0
env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$work/runtime" \
    MUTTER_PID="$mutter_pid" "$@" || status=$?

if ! kill -0 "$mutter_pid" 2>/dev/null; then
    mutter_pid=""
    [ "$status" -ne 0 ] || status=1
    failed "mutter died while '$1' ran (the command's status: $status)" "$status"
fi
exit "$status"
