#!/bin/bash
# The lab edition native on a headless mutter (tools/with-mutter.sh): thirteen
# answers typed through mutter's RemoteDesktop, then the record checked
# against the compositor and the typer.
#
#   waylandonsets.sh OMBREVAST_LAB MUTTER_KEYS BIDS_VALIDATOR|"" [fullscreen]
#
# MUTTER_KEYS is tools/mutter-keys.py, which says when it typed each key.
#
# - The sidecar says Method wp_presentation, mutter, CLOCK_MONOTONIC, the
#   flags seen (headless mutter: hw_completion alone) and its refresh, and
#   the launch warns that the compositor does not say its times come from
#   the display.
# - Consecutive onsets lie as many whole refreshes apart as the frame counts
#   say: a pair whole refreshes off its frames fails. The strict 1 ms check
#   is skipped (exit 77) when mutter's own stamps stray off its refresh grid
#   by more (a software timer on a busy machine), saying by how much.
# - The response times agree with the key times: onset plus response time
#   (each key's time from the launch) puts every key between the typer's
#   clock readings around it (mutter stamps a key when the request comes)
#   for one and the same launch time, to the key time's millisecond; and
#   each response time is shorter than the time from the key before it. A
#   picture presented only after its answer (a compositor starved of
#   processor time) skips the run too, and so does a key outside its
#   brackets while mutter's stamps stray off its grid.
# - With a validator, the dataset passes it without errors.
# - With "fullscreen", the lab edition runs with --fullscreen --screen on
#   mutter's monitor, and the sidecar names the screen and says so.
set -eu -o pipefail
lab=$1
keys=$2
validator=${3:-}
mode=${4:-window}
screen=()
[ "$mode" = fullscreen ] && screen=(--fullscreen --screen Meta-0)
python=/usr/bin/python3
work=$(mktemp -d)
[ -z "${KEEP_WORK:-}" ] || echo "work: $work"
trap 'kill "${pid:-}" 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/../../tests/lib/checks.sh"
[ -n "${WAYLAND_DISPLAY:-}" ] || fail "no WAYLAND_DISPLAY: run under tools/with-mutter.sh"
[ -z "$validator" ] || need_validator "$validator"
mkdir -p "$work/home"
HOME="$work/home" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$lab" --participant W1 --output-dir "$work/rec" "${screen[@]}" >"$work/lab.log" 2>&1 &
pid=$!
# Typed once the main window has the focus; the pictures reach their surface
# after its first frame, well within the second the typer waits first.
"$python" "$keys" --window Quellinor --gap 350 --stamps "$work/typed.txt" \
    sleep:1000 Return y y y y y y y y y y y y y ||
    fail "the typer: $(cat "$work/lab.log")"
# Return (28), then Y (21) thirteen times.
[ "$(cut -d' ' -f1 "$work/typed.txt" | tr '\n' ' ')" = "28 $(printf '21 %.0s' $(seq 13))" ] ||
    fail "the typer typed: $(cat "$work/typed.txt")"
sleep 1
stop_launch "$pid"
pid=""
tsv=$(one_record "$work/rec" 13 "$work/lab.log")
grep -q "does not say its times come from the display" "$work/lab.log" ||
    fail "no warning that mutter's times are not the display's: $(cat "$work/lab.log")" \
        "$(grep -o '"PaintedBecause": "[^"]*"' "${tsv%.tsv}.json" || true)"

status=0
"$python" - "${tsv%.tsv}.json" "$tsv" "$work/typed.txt" "$mode" <<'PY' || status=$?
import csv, json, sys
sidecar = json.load(open(sys.argv[1]))
timing = sidecar["Timing"]
print("sidecar:", json.dumps({k: v for k, v in timing.items() if k != "Description"}))
assert timing["Method"] == "wp_presentation", timing
assert timing["Wayland"] is True and "PaintedBecause" not in timing, timing
assert timing["WaylandCompositor"] == "mutter", timing
assert timing["PresentationClock"] == "CLOCK_MONOTONIC", timing
assert timing["FeedbackFlagsSeen"] == ["hw_completion"], timing
assert timing["DisplayLocked"] is False, timing
refresh = timing["RefreshIntervalMs"]
assert abs(refresh - 1000 / 60) < 0.01, refresh
assert timing["CheckedChanges"]["Presented"] >= 1, timing
assert abs(sidecar["StimulusPresentation"]["ScreenRefreshRate"] - 60) < 0.01, sidecar
assert timing["ScreenName"] == "Meta-0", timing
assert timing["FullScreen"] is (sys.argv[4] == "fullscreen"), timing
if sys.argv[4] == "fullscreen":
    assert sidecar["StimulusPresentation"]["ScreenResolution"] == [1600, 1200], sidecar

rows = list(csv.DictReader(open(sys.argv[2]), delimiter="\t"))
typed = [[int(v) for v in line.split()] for line in open(sys.argv[3])]
keys = typed[1:]
for row in rows:
    assert row["frame"].isdigit() and row["late_frames"].isdigit(), row
    assert row["response"] == "Y" or row["response"].lower() == "yes" or row["key"] == "y", row
worst = 0.0
for a, b in zip(rows, rows[1:]):
    d = (float(b["onset"]) - float(a["onset"])) * 1000
    n = int(b["frame"]) - int(a["frame"])
    off = abs(d - n * refresh)
    whole = round(off / refresh)
    if whole > 0 and abs(off - whole * refresh) <= 1.0:
        sys.exit(f"FAIL: onsets {d:.3f} ms apart, {whole} refreshes off their frames ({n})")
    worst = max(worst, off)
# Response times against the typer's brackets around each key: each picture
# shows after the key before it (Return for the first) and before its own.
# A compositor starved of processor time can present a picture only after
# its answer came (a negative response time, which the record keeps as it
# is): then the run says so and skips.
starved = 0
for i, row in enumerate(rows):
    rt = float(row["response_time"]) * 1e9
    most = typed[i + 1][2] - typed[i][1]
    assert rt < most, f"row {i + 1}: response time {rt / 1e6} ms, keys {most / 1e6} ms apart"
    starved += rt <= 0
# Each key's recorded time (onset + response time, from the launch) is the
# compositor's stamp truncated to its millisecond, with response_time
# rounded to the millisecond: the true time lies 0.5 ms before to 1.5 ms
# after it. One launch time must then put every key inside the typer's
# clock readings around it, or up to a millisecond after the later one:
# mutter 43 hands a virtual key to its input thread, which can stamp it
# just after it has answered the request (seen here by 0.5 ms).
low, high = float("-inf"), float("inf")
for i, row in enumerate(rows):
    recorded = (float(row["onset"]) + float(row["response_time"])) * 1e9
    low = max(low, keys[i][1] - recorded - 1.5e6)
    high = min(high, keys[i][2] - recorded + 1.5e6)
# mutter starved of processor time (its stamps off its own refresh grid, or
# a picture presented after its answer) can also stamp a key late: then a
# key outside its brackets is the busy machine's, and the run skips; while
# mutter keeps time, it fails.
busy = worst > 1.0 or starved
if low > high:
    message = ("no one launch time puts every key between the typer's readings "
               f"(short by {(low - high) / 1e6:.3f} ms)")
    if not busy:
        sys.exit("FAIL: " + message)
    print(f"SKIP: {message}, with mutter {worst:.3f} ms off its refresh grid (busy machine)")
late = sum(int(r["late_frames"]) > 0 for r in rows)
print(f"onset differences within {worst:.3f} ms of the frame counts; {late} late; "
      "response times " + ("within" if low <= high else "outside") + " the typer's brackets")
if starved:
    print(f"SKIP: mutter presented {starved} pictures after their answers (busy machine)")
if busy:
    sys.exit(77)
PY
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "the record against mutter and the typer"
if [ -n "$validator" ]; then
    node "$validator" --no-color "$work/rec" >"$work/validator.txt" 2>&1 ||
        fail "the validator: $(cat "$work/validator.txt")"
    echo "validator: the dataset passes"
fi
[ "$status" -eq 77 ] && echo "SKIP: mutter's stamps were more than 1 ms off its refresh grid," \
    "or it presented a picture after its answer (busy machine)"
exit "$status"
