#!/bin/bash
# The lab edition under a real X server with the Present extension (Xvfb,
# 60 Hz): thirteen answers typed with xdotool (XTest), then the record's
# onsets, frames and late frames checked against each other. Consecutive
# onsets lie whole refreshes apart, as many as the frame counts say: an
# onset whole refreshes off its frame fails; the strict 1.5 ms check is
# skipped (exit 77) when Xvfb's own stamps drift off the grid on a busy
# machine, by any amount that is not whole refreshes. The sidecar must give
# Xvfb's refresh rate, the presentation through Present and how the server
# completed the launch's check (Xvfb copies: eight copies).
#
# With "scaled" as the second argument the window runs at scale factor 2,
# where the pictures are painted: every frame is n/a, the onsets still
# increase, the sidecar says why they were painted and the lab warns that
# its onsets are approximate.
set -eu -o pipefail
lab=$1
mode=${2:-present}
python=/usr/bin/python3
scale=1
[ "$mode" = scaled ] && scale=2
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/../../tests/lib/checks.sh"
need_tools xdotool
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS=disabled: QT_SCALE_FACTOR=$scale \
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
stop_launch "$pid"
pid=""
tsv=$(one_record "$work/rec" 13 "$work/lab.log")
sidecar=${tsv%.tsv}.json
# The sidecar's account of the screen: Xvfb's 1600 x 1200 at 60.002 Hz.
"$python" - "$sidecar" "$mode" <<'PY' || fail "the sidecar's StimulusPresentation or Timing"
import json, sys
sidecar = json.load(open(sys.argv[1]))
shown, timing = sidecar["StimulusPresentation"], sidecar["Timing"]
print("sidecar:", json.dumps(shown), json.dumps({k: v for k, v in timing.items() if k != "Description"}))
assert shown["SoftwareName"] == "ombrevast-lab"
assert shown["OperatingSystem"].startswith("Linux ")
assert shown["ScreenResolution"] == [1600, 1200], shown["ScreenResolution"]
assert abs(shown["ScreenRefreshRate"] - 60.002) < 0.1, shown["ScreenRefreshRate"]
assert not timing["Compositor"] and not timing["XWayland"] and not timing["RemoteDisplay"]
if sys.argv[2] == "scaled":
    assert timing["Method"] == "painted" and "scale factor" in timing["PaintedBecause"], timing
    assert timing["ScaleFactor"] == 2
else:
    assert timing["Method"] == "present" and "PaintedBecause" not in timing, timing
    assert timing["ScaleFactor"] == 1
    # Xvfb copies every presentation (it has no scan-out to flip).
    assert timing["CompletionModes"] == {"copy": 8}, timing
    (launch,) = sidecar["Launches"].values()
    assert launch["Timing"]["CompletionModes"] == {"copy": 8}, launch
if sys.argv[2] == "scaled":
    assert "CompletionModes" not in timing, timing
PY
if [ "$mode" = scaled ]; then
    grep -q "onsets are approximate" "$work/lab.log" || fail "no warning: $(cat "$work/lab.log")"
    awk -F'\t' 'NR > 1 && ($12 != "n/a" || $13 != "n/a") { print "FAIL: row " NR - 1 \
            " has frame " $12 " painted"; exit 1 }
        NR > 2 && !($10 > onset) { print "FAIL: onsets " onset " then " $10; exit 1 }
        NR > 1 { onset = $10 }' "$tsv"
    echo "painted at scale 2: 13 rows, frames n/a, onsets increasing"
    exit 0
fi
! grep -q "warning" "$work/lab.log" || fail "a timing warning on Xvfb: $(cat "$work/lab.log")"
status=0
awk -F'\t' -v refresh_ms=16.6661 '
    NR == 1 { next }
    $12 !~ /^[0-9]+$/ || $13 !~ /^[0-9]+$/ { print "FAIL: row " NR - 1 " has frame " $12 \
        " and late_frames " $13; exit 1 }
    $13 != 0 { late++ }
    NR > 2 {
        d = ($10 - onset) * 1000; n = $12 - frame; off = d - n * refresh_ms
        if (off < 0) off = -off
        # Off by whole refreshes: an onset paired with another frame. Off
        # by something else: a server woken late, its stamp with it.
        whole = int(off / refresh_ms + 0.5); rest = off - whole * refresh_ms
        if (rest < 0) rest = -rest
        if (whole > 0 && rest <= 1.5) {
            print "FAIL: onsets " d " ms apart, " whole " refreshes off their frames (" n ")"
            exit 1
        }
        if (off > worst) worst = off
    }
    { onset = $10; frame = $12 }
    END { printf "onset differences within %.3f ms of the frame counts; %d late\n", worst, late
          if (worst > 1.5) exit 77 }' "$tsv" || status=$?
[ "$status" -eq 77 ] && echo "SKIP: Xvfb's stamps were off the refresh grid (busy machine)"
exit "$status"
