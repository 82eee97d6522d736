#!/bin/bash
# tools/with-mutter.sh itself: the command gets a Wayland display of its own
# and no X display, its status comes back, everything started is gone
# afterwards, and a mutter that cannot start, or a wrong argument, is
# reported as such rather than passed over.
#   harness.sh
set -euo pipefail
. "$(dirname "$0")/../lib/checks.sh"
temporary_work

runner="$(dirname "$0")/../../tools/with-mutter.sh"

# 1. What the command sees, and its status passed through.
expect_environment "$runner" 1024x768 '
    [ -z "${DISPLAY:-}" ] || { echo "DISPLAY is set: $DISPLAY"; exit 9; }
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "no socket $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; exit 9; }
    [ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ] || { echo "runtime folder not private"; exit 9; }
    kill -0 "$MUTTER_PID"
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.gnome.Mutter.RemoteDesktop | grep -q "boolean true"
    # The accessibility bus, started on demand, has its socket in the private folder.
    address=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress)
    case $address in
    *"$XDG_RUNTIME_DIR"/* | *"$(dirname "$XDG_RUNTIME_DIR")"/*) ;;
    *) echo "the accessibility bus is not private: $address"; exit 9 ;;
    esac
    echo "$MUTTER_PID $XDG_RUNTIME_DIR $DBUS_SESSION_BUS_ADDRESS" >"$0"'
read -r mutter_pid runtime bus <"$work/seen"

# 2. Nothing of it is left: mutter, its folder, its bus.
if kill -0 "$mutter_pid" 2>/dev/null; then fail "mutter ($mutter_pid) still runs"; fi
[ ! -e "$runtime" ] || fail "its runtime folder $runtime is still there"
# The services the bus started (the accessibility bus) went with it too.
mark="OMBREVAST_MUTTER_SESSION=$(dirname "$runtime")"
# (grep fails on the processes it may not read, so its status tells nothing.)
left=$(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null || true)
[[ -z $left ]] || fail "processes of the session outlived it: $left"
bus_socket=${bus#unix:path=}
bus_socket=${bus_socket%%,*}
[ ! -e "$bus_socket" ] || fail "its bus socket $bus_socket is still there"

# 3. A mutter that exits at once is named with its own words.
expect_early_exit_reported "$runner" mutter

# 4. Wrong arguments, refused before anything starts.
for arguments in "-s 1024" "-s 10x20x30" "--scale 3" "-s" "--bogus" ""; do
    # shellcheck disable=SC2086 # the words are the arguments
    expect_status 2 "$work/out" sh "$runner" $arguments
done

# 5. A scale the monitor is too small for is refused with mutter's reason.
expect_status 1 "$work/out" sh "$runner" -s 1024x768 --scale 2 -- true
grep -q 'takes only the scales 1, not 2' "$work/out" || fail "no reason for the refused scale: $(cat "$work/out")"

echo "harness: the display, the status, the clean-up and the failures as they should be"
