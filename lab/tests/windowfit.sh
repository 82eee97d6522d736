#!/bin/bash
# The lab edition's window against the screen it opens on, under a real X
# server (Xvfb, 1600x1200): at QT_SCALE_FACTOR=2 the window is larger than
# the screen, and the lab warns of it on standard error and in the window's
# notice (read back through the accessibility bus, as a screen reader reads
# it); at scale 1 it fits and neither says a word of it.
#   windowfit.sh OMBREVAST_LAB ACCESSIBLE_PY
# Runs itself under a D-Bus session of its own (dbus-run-session), which
# the accessibility bus is started on and ends with, in a throwaway home and
# runtime folder, so that the bus's sockets go there too.
set -eu -o pipefail
. "$(dirname "$0")/../../tests/lib/checks.sh"
if [ -z "${OMBREVAST_WINDOWFIT_WORK:-}" ]; then
    need_tools dbus-run-session xdotool
    need_x_display
    temporary_work
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    status=0
    OMBREVAST_WINDOWFIT_WORK=$work HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        dbus-run-session -- bash "$0" "$@" || status=$?
    exit "$status"
fi
lab=$1
reader=$2
python=/usr/bin/python3
work=$OMBREVAST_WINDOWFIT_WORK
pid=""
trap '[ -z "$pid" ] || stop_launch "$pid"' EXIT
fail_details() {
    [ ! -s "$work/lab.log" ] || sed 's/^/    lab: /' "$work/lab.log"
    [ ! -s "$work/tree" ] || sed 's/^/    window: /' "$work/tree"
}

# launch SCALE: the lab edition at that scale, its window's accessible tree in $work/tree.
launch() {
    rm -rf "$work/rec"
    QT_QPA_PLATFORM=xcb \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_SCALE_FACTOR="$1" LANGUAGE=en LC_ALL=C.UTF-8 \
        "$lab" --participant "F$1" --output-dir "$work/rec" >"$work/lab.log" 2>&1 &
    pid=$!
    timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^Ombrevast' >/dev/null ||
        fail "scale $1: no window"
    "$python" "$reader" --timeout 20 --pid "$pid" '^Ombrevast' >"$work/tree" 2>"$work/reader.log" ||
        fail "scale $1: could not read the window: $(cat "$work/reader.log")"
    stop_launch "$pid"
    pid=""
}

launch 2
grep -q "^ombrevast-lab: warning: the window ([0-9]* × [0-9]* at scale 2) is larger than the room on the screen (800 × 600)" \
    "$work/lab.log" || fail "scale 2: no warning on standard error"
# The notice is a label of the window, cut to its width: its start names the fault.
awk -F'\t' '$2 == "label" && index($3, "the window (") == 1 && index($3, "at scale 2) is larger") { found = 1 }
    END { exit !found }' "$work/tree" || fail "scale 2: the window's notice does not say it"
grep "at scale 2) is larger" "$work/lab.log" "$work/tree"
echo "scale 2: warned on standard error and in the window's notice"

launch 1
! grep -q "larger than the room" "$work/lab.log" || fail "scale 1: a warning, yet the window fits"
! grep -q "larger than the room" "$work/tree" || fail "scale 1: the notice warns, yet the window fits"
grep -q "^[0-9]*	label	" "$work/tree" || fail "scale 1: the window's labels were not read"
echo "scale 1: no warning"
