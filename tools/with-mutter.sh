#!/bin/sh
# Runs a command on a Wayland display of its own: a private D-Bus session bus
# and a headless mutter (GNOME's compositor) started for this command alone,
# with one virtual monitor and a Wayland socket in a runtime folder of their
# own (so tests running side by side never meet, and nothing of the user's
# session is touched).
#
#   sh tools/with-mutter.sh [-s WIDTHxHEIGHT] [--scale N] [--xwayland] [--screencast]
#                           [--] COMMAND [ARGUMENT...]
#
# COMMAND runs without DISPLAY (with --xwayland: with DISPLAY naming mutter's
# Xwayland, as in a GNOME session on Wayland, and XAUTHORITY its cookie),
# with WAYLAND_DISPLAY naming mutter's socket,
# XDG_RUNTIME_DIR the folder that holds it, DBUS_SESSION_BUS_ADDRESS the
# private bus (where mutter's org.gnome.Mutter.RemoteDesktop answers, which
# tools/mutter-keys.py types through) and MUTTER_PID mutter's process id. The
# monitor is 1600x1200 at 60 Hz unless -s says otherwise; --scale 2 gives it
# an output scale of 2 (mutter accepts a scale only where the monitor is at
# least twice 800x600). --screencast also starts PipeWire and WirePlumber in
# the session, so that mutter's org.gnome.Mutter.ScreenCast can hand out the
# screen's frames (tests/wayland/screenshot.py takes one). The exit status is the command's. When the bus or
# mutter does not start, is not ready within 30 s, or mutter has died by the
# time the command ends, this says so with their own messages and exits
# non-zero (1, or the command's status if it failed). Everything it started
# is stopped and its folder removed however it ends but by SIGKILL.
#
# From CMake:
#   add_test(NAME x COMMAND sh ${PROJECT_SOURCE_DIR}/tools/with-mutter.sh -- <command>)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/display.sh"

synopsis="[-s WIDTHxHEIGHT] [--scale N] [--xwayland] [--screencast] [--] COMMAND [ARGUMENT...]"

size=1600x1200
scale=1
x11=--no-x11
screencast=no
option() {
    case $1 in
    --scale)
        scale=${2-}
        taken=2
        ;;
    --xwayland)
        x11=""
        taken=1
        ;;
    --screencast)
        screencast=yes
        taken=1
        ;;
    esac
}
read_options "$@"
shift "$consumed"
[ $# -ge 1 ] || usage
case $size in
*[!0-9x]* | x* | *x | *x*x*) size_ok=no ;;
*x*) size_ok=yes ;;
*) size_ok=no ;;
esac
if [ "$size_ok" = no ]; then
    echo "$me: -s $size: expected WIDTHxHEIGHT, e.g. 1600x1200" >&2
    exit 2
fi
case $scale in
1 | 2) ;;
*)
    echo "$me: --scale $scale: expected 1 or 2" >&2
    exit 2
    ;;
esac
python=/usr/bin/python3
for tool in mutter dbus-daemon dbus-send $python; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$me: $tool not found (sh tools/install-deps.sh installs it)" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrevast-mutter.XXXXXX")
mkdir "$work/runtime" "$work/home"
mark="OMBREVAST_MUTTER_SESSION=$work"
chmod 700 "$work/runtime"
bus_pid=""
mutter_pid=""
pipewire_pids=""
# The bus's services (the accessibility bus and its registry) do not end with
# it; they are found by the mark (the programs of other sessions carry none).
stop_marked() {
    # One grep for all: a process each would take seconds on a busy machine.
    # It fails on the processes it may not read (and ends) too, so its
    # status tells nothing; no line is no process.
    for environ in $(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null || true); do
        pid=${environ#/proc/}
        kill "${pid%/environ}" 2>/dev/null || true
    done
}
cleanup() {
    if [ -n "$mutter_pid" ]; then stop_process "$mutter_pid"; fi
    for pid in $pipewire_pids; do stop_process "$pid"; done
    if [ -n "$bus_pid" ]; then stop_process "$bus_pid"; fi
    stop_marked
    rm -rf "$work"
}
stop_on_exit

server_failed() { # message [status]
    echo "$me: $1" >&2
    for log in "$work/bus.log" "$work/pipewire.log" "$work/mutter.log"; do
        if [ -s "$log" ]; then
            echo "  $(basename "$log" .log) said:" >&2
            sed 's/^/    /' "$log" >&2
        fi
    done
    exit "${2:-1}"
}

# The bus: a session bus of its own, on a socket in this folder; it prints
# its address once it accepts clients. The services it starts on demand (the
# accessibility bus, say) get this folder for their home and runtime folder,
# so that their sockets are theirs alone and go with it. Each carries a mark
# in its environment, by which the ones that outlive the bus are found and
# stopped. Run in the background only: it replaces the shell it runs in, so
# that $! is the program's own id.
private_folders() {
    exec env -u DISPLAY -u WAYLAND_DISPLAY "$mark" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
        XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state" \
        GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$@"
}
private_folders dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
    --print-address=1 >"$work/address" 2>"$work/bus.log" </dev/null &
bus_pid=$!
await_server "$bus_pid" dbus-daemon 30 test -s "$work/address"
read -r address <"$work/address"
export DBUS_SESSION_BUS_ADDRESS="$address"

# PipeWire first, so that mutter finds it when a screencast begins.
if [ "$screencast" = yes ]; then
    for tool in pipewire wireplumber; do
        command -v "$tool" >/dev/null 2>&1 ||
            server_failed "$tool not found (sh tools/install-deps.sh installs it)"
    done
    (private_folders pipewire) >"$work/pipewire.log" 2>&1 </dev/null &
    pipewire_pids=$!
    await_server "$pipewire_pids" pipewire 30 test -S "$work/runtime/pipewire-0"
    (private_folders wireplumber) >"$work/wireplumber.log" 2>&1 </dev/null &
    pipewire_pids="$pipewire_pids $!"
fi

# mutter, with settings in memory and a home of its own, so that it neither
# reads nor writes the user's.
socket=wayland-ombrevast
private_folders mutter --headless --wayland $x11 --wayland-display="$socket" \
    --virtual-monitor "$size@60" >"$work/mutter.log" 2>&1 </dev/null &
mutter_pid=$!

# Ready once the socket is there and the remote-desktop service answers.
has_owner() { # name
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
mutter_ready() {
    [ -S "$work/runtime/$socket" ] && has_owner org.gnome.Mutter.RemoteDesktop &&
        has_owner org.gnome.Mutter.DisplayConfig
}
await_server "$mutter_pid" mutter 30 mutter_ready
if [ "$scale" != 1 ]; then
    $python "$here/mutter-display.py" scale "$scale" 2>"$work/scale.log" ||
        server_failed "the monitor's scale could not be set to $scale: $(cat "$work/scale.log")"
fi

# mutter names the X display it will start Xwayland on when a client comes.
x_display=""
x_authority=""
if [ -z "$x11" ]; then
    x_display=$(sed -n 's/.*Using public X11 display \(:[0-9][0-9]*\),.*/\1/p' "$work/mutter.log")
    [ -n "$x_display" ] || server_failed "mutter named no X11 display for Xwayland"
    # and lets in the clients that show the cookie it wrote beside its socket.
    for cookie in "$work/runtime"/.mutter-Xwaylandauth.*; do
        [ -f "$cookie" ] || server_failed "mutter wrote no Xwayland authority file"
        x_authority=$cookie
    done
fi

in_session() {
    if [ -n "$x_display" ]; then
        env DISPLAY="$x_display" XAUTHORITY="$x_authority" WAYLAND_DISPLAY="$socket" \
            XDG_RUNTIME_DIR="$work/runtime" MUTTER_PID="$mutter_pid" "$@"
    else
        env -u DISPLAY WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$work/runtime" \
            MUTTER_PID="$mutter_pid" "$@"
    fi
}
run_on_server "$mutter_pid" mutter "$1" in_session "$@"
