#!/bin/bash
# tools/with-mutter.sh itself: the command gets a Wayland display of its own
# and no X display, its status comes back, everything started is gone
# afterwards, and a mutter that cannot start, or a wrong argument, is
# reported as such rather than passed over.
#   harness.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runner="$here/../../tools/with-mutter.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "harness: $*" >&2
    exit 1
}

# 1. What the command sees, and its status passed through.
status=0
DISPLAY=:77 sh "$runner" -s 1024x768 -- bash -c '
    set -eu
    [ -z "${DISPLAY:-}" ] || { echo "DISPLAY is set: $DISPLAY"; exit 9; }
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { echo "no socket $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; exit 9; }
    [ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ] || { echo "runtime folder not private"; exit 9; }
    kill -0 "$MUTTER_PID"
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.gnome.Mutter.RemoteDesktop | grep -q "boolean true"
    echo "$MUTTER_PID $XDG_RUNTIME_DIR $DBUS_SESSION_BUS_ADDRESS" >"$0"
    exit 3' "$work/seen" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 3 ] || fail "the command's status 3 came back as $status: $(cat "$work/out")"
read -r mutter_pid runtime bus <"$work/seen"

# 2. Nothing of it is left: mutter, its folder, its bus.
if kill -0 "$mutter_pid" 2>/dev/null; then fail "mutter ($mutter_pid) still runs"; fi
[ ! -e "$runtime" ] || fail "its runtime folder $runtime is still there"
bus_socket=${bus#unix:path=}
bus_socket=${bus_socket%%,*}
[ ! -e "$bus_socket" ] || fail "its bus socket $bus_socket is still there"

# 3. A mutter that exits at once is named with its own words.
mkdir "$work/bin"
cat >"$work/bin/mutter" <<'EOF'
#!/bin/sh
echo "no backend for this test" >&2
exit 4
EOF
chmod +x "$work/bin/mutter"
status=0
PATH="$work/bin:$PATH" sh "$runner" -- true >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a mutter that exits gave status $status: $(cat "$work/out")"
grep -q 'mutter exited with status 4 before it was ready' "$work/out" ||
    fail "a mutter that exits is not reported: $(cat "$work/out")"
grep -q 'no backend for this test' "$work/out" || fail "mutter's own words are not shown: $(cat "$work/out")"

# 4. Wrong arguments, refused before anything starts.
for arguments in "-s 1024" "-s 10x20x30" "--scale 3" "-s" "--bogus" ""; do
    status=0
    # shellcheck disable=SC2086 # the words are the arguments
    sh "$runner" $arguments >"$work/out" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "'$arguments' gave status $status: $(cat "$work/out")"
done

# 5. A scale the monitor is too small for is refused with mutter's reason.
status=0
sh "$runner" -s 1024x768 --scale 2 -- true >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "scale 2 on 1024x768 gave status $status"
grep -q 'takes only the scales 1, not 2' "$work/out" || fail "no reason for the refused scale: $(cat "$work/out")"

echo "harness: the display, the status, the clean-up and the failures as they should be"
