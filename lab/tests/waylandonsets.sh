#!/bin/bash
# The lab edition native on a headless mutter (tools/with-mutter.sh): thirteen
# answers typed through mutter's RemoteDesktop, then the record checked
# against the compositor's own cycles, seen by an outside observer, and the
# typer.
#
#   waylandonsets.sh OMBREVAST_LAB MUTTER_KEYS OBSERVER BIDS_VALIDATOR|"" [fullscreen]
#
# MUTTER_KEYS is tools/mutter-keys.py, which says when it typed each key;
# OBSERVER is ombrevast-wayland-observer, a window of its own that commits at
# every frame mutter offers and logs every cycle mutter presented.
#
# Headless mutter holds no fixed refresh: it draws on a software timer only
# while something changes, and after an idle while starts its cycle afresh
# at any phase; drawing a changed picture (software rendering) can take it
# longer than a refresh. So the onsets are held against the cycles it really
# took, which the observer, committing at each, makes it take all along:
# - The sidecar says Method wp_presentation, mutter, CLOCK_MONOTONIC, the
#   flags seen (headless mutter: hw_completion alone) and its refresh, and
#   the launch warns that the compositor does not say its times come from
#   the display.
# - Each onset is one of the cycles the observer saw presented, to 1 ms of
#   its stamp (the launch's time on the monotonic clock from the typer's
#   brackets, below).
# - Between consecutive onsets where mutter kept its refresh throughout
#   (each cycle 0.5 to 1.5 refreshes after the one before), the frame counts
#   are as many as the cycles the observer saw; where it missed refreshes
#   (here, even on an idle machine, drawing each new picture in software
#   takes it 190 to 250 ms), as many as the whole refreshes between the two
#   cycles' stamps.
# - late_frames is no more than the whole refreshes from the key (which comes
#   before the commit) to the onset, and, the program answering a key within
#   a refresh, no fewer than those less one.
# - The response times agree with the key times: onset plus response time
#   (each key's time from the launch) puts every key between the typer's
#   clock readings around it (mutter stamps a key when the request comes)
#   for one and the same launch time, to the key time's millisecond; and
#   each response time is shorter than the time from the key before it.
# - The run skips (exit 77), saying why, only where the machine visibly
#   starved mutter: a picture presented only after its answer or not within
#   half a second of it (while mutter was seen to stop that long), or a key
#   outside its brackets that came while mutter drew one frame for three
#   refreshes or more (full screen, without the observer: with a picture
#   that took it that long).
# - With a validator, the dataset passes it without errors.
# - With "fullscreen", the lab edition runs with --fullscreen --screen on
#   mutter's monitor, and the sidecar names the screen and says so. Its
#   window hides the observer's, whose commits mutter then neither draws nor
#   answers (seen here), so the onsets are checked against the typer alone.
# lab/tests/waylandonsets.py holds the checks.
set -eu -o pipefail
lab=$1
keys=$2
observer=$3
validator=${4:-}
mode=${5:-window}
screen=()
[ "$mode" = fullscreen ] && screen=(--fullscreen --screen Meta-0)
python=/usr/bin/python3
work=$(mktemp -d)
[ -z "${KEEP_WORK:-}" ] || echo "work: $work"
trap 'kill "${pid:-}" "${watcher:-}" 2>/dev/null || true; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
. "$(dirname "$0")/../../tests/lib/checks.sh"
[ -n "${WAYLAND_DISPLAY:-}" ] || fail "no WAYLAND_DISPLAY: run under tools/with-mutter.sh"
[ -z "$validator" ] || need_validator "$validator"
mkdir -p "$work/home"
# The observer first, so that the lab edition's window opens over it and
# takes the keyboard; its first cycle is logged before the lab edition starts.
# A full-screen window would hide it, and mutter draws no hidden surface.
if [ "$mode" != fullscreen ]; then
    "$observer" "$work/cycles.txt" 2>"$work/observer.log" &
    watcher=$!
    tries=0
    until grep -q '^presented' "$work/cycles.txt" 2>/dev/null; do
        kill -0 "$watcher" 2>/dev/null || fail "the observer: $(cat "$work/observer.log")"
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || fail "the observer saw no cycle of mutter's within 10 s"
        sleep 0.1
    done
fi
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
if [ -n "${watcher:-}" ]; then
    kill "$watcher"
    wait "$watcher" || fail "the observer: $(cat "$work/observer.log")"
    watcher=""
fi
tsv=$(one_record "$work/rec" 13 "$work/lab.log")
grep -q "does not say its times come from the display" "$work/lab.log" ||
    fail "no warning that mutter's times are not the display's: $(cat "$work/lab.log")" \
        "$(grep -o '"PaintedBecause": "[^"]*"' "${tsv%.tsv}.json" || true)"

status=0
cycles=""
[ "$mode" = fullscreen ] || cycles=$work/cycles.txt
"$python" "$(dirname "$0")/waylandonsets.py" "${tsv%.tsv}.json" "$tsv" "$work/typed.txt" "$mode" \
    "$cycles" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "the record against mutter and the typer"
if [ -n "$validator" ]; then
    node "$validator" --no-color "$work/rec" >"$work/validator.txt" 2>&1 ||
        fail "the validator: $(cat "$work/validator.txt")"
    echo "validator: the dataset passes"
fi
exit "$status"
