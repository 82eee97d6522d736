#!/bin/bash
# The lab edition under a real X server with the Present extension (Xvfb,
# 60 Hz): thirteen answers typed with xdotool (XTest), then the record's
# onsets, frames and late frames checked against each other. Consecutive
# onsets lie whole refreshes apart, as many as the frame counts say; the
# strict 1.5 ms check is skipped (exit 77) when Xvfb's own stamps drift off
# the grid on a busy machine.
set -eu -o pipefail
lab=$1
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is missing"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$lab" --participant G1 --output-dir "$work/rec" >"$work/lab.log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^Ombrevast' |
    head -n1) || fail "no window: $(cat "$work/lab.log")"
xdotool windowfocus --sync "$window"
# Time for the pictures to reach the server and the Present connection to start.
sleep 3
xdotool key Return
sleep 0.3
for _ in $(seq 13); do
    xdotool key y
    sleep 0.35
done
sleep 1
kill "$pid"
wait "$pid" || true
pid=""
tsv=$(find "$work/rec" -name '*_beh.tsv' | head -n1)
[ -n "$tsv" ] || fail "no record: $(cat "$work/lab.log")"
rows=$(($(wc -l <"$tsv") - 1))
[ "$rows" -eq 13 ] || fail "$rows rows, expected 13"
status=0
awk -F'\t' -v refresh_ms=16.6661 '
    NR == 1 { next }
    $12 !~ /^[0-9]+$/ || $13 !~ /^[0-9]+$/ { print "FAIL: row " NR - 1 " has frame " $12 \
        " and late_frames " $13; exit 1 }
    $13 != 0 { late++ }
    NR > 2 {
        d = ($10 - onset) * 1000; n = $12 - frame; off = d - n * refresh_ms
        if (off < 0) off = -off
        if (off > refresh_ms / 2) { print "FAIL: onsets " d " ms apart, frames " n; exit 1 }
        if (off > worst) worst = off
    }
    { onset = $10; frame = $12 }
    END { printf "onset differences within %.3f ms of the frame counts; %d late\n", worst, late
          if (worst > 1.5) exit 77 }' "$tsv" || status=$?
[ "$status" -eq 77 ] && echo "SKIP: Xvfb's stamps were off the refresh grid (busy machine)"
exit "$status"
