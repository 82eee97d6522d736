#!/bin/bash
# Key to presentation on Wayland, beside the X11 frames benchmark: the lab
# edition native on a headless mutter, presses of Y typed through mutter's
# RemoteDesktop, each a random while (up to two refreshes) after the row of the
# one before reached the record, so that they fall anywhere in a refresh.
# From the record: the share of presses whose picture took the first refresh
# it could reach (late_frames 0: without vsync, shown within a refresh of its
# commit), the late frames, and key to presentation
# (the next picture's onset less the key's compositor time). Prints rows of
# the benchmark table (see bench/run-all.sh); asserts nothing.
#
#   sh tools/with-mutter.sh -- bash bench/present/waylandframes.sh OMBREVAST_LAB [runs]
#
# Default 8 runs of 13 presses, in one launch.
set -eu -o pipefail
lab=$1
runs=${2:-8}
here=$(cd "$(dirname "$0")" && pwd)
keys="$here/../../tools/mutter-keys.py"
python=/usr/bin/python3
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
HOME="$work/home" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$lab" --participant B1 --output-dir "$work/rec" >"$work/lab.log" 2>&1 &
pid=$!
actions=(sleep:1000)
for _ in $(seq "$runs"); do
    actions+=(Return sleep:300)
    for _ in $(seq 13); do
        # 250 ms and up to two refreshes more.
        actions+=(y "sleep:$((250 + RANDOM % 34))")
    done
    actions+=(sleep:500)
done
"$python" "$keys" --window Quellinor --gap 1 "${actions[@]}" >/dev/null
sleep 1
kill "$pid"
wait "$pid" || true
pid=""
tsv=$(find "$work/rec" -name '*_beh.tsv' | head -n1)
"$python" - "$tsv" "${tsv%.tsv}.json" <<'PY'
import csv, json, statistics, sys
rows = list(csv.DictReader(open(sys.argv[1]), delimiter="\t"))
timing = json.load(open(sys.argv[2]))["Timing"]
shown = [r for r in rows if r["late_frames"].isdigit()]
late = [int(r["late_frames"]) for r in shown]
first = sum(1 for n in late if n == 0)
# Key to the next picture within a run: its onset less the key's time.
gaps = []
for a, b in zip(rows, rows[1:]):
    if a["run"] != b["run"] or "n/a" in (a["onset"], a["response_time"], b["onset"]):
        continue
    gaps.append((float(b["onset"]) - float(a["onset"]) - float(a["response_time"])) * 1000)
gaps.sort()
p99 = gaps[min(len(gaps) - 1, int(round(0.99 * (len(gaps) - 1))))] if gaps else float("nan")
where = f"{timing.get('WaylandCompositor', '?')} headless, {len(rows)} presses"
print(f"| frames on Wayland, presses whose picture took the first refresh it could reach, {where} "
      f"| {100 * first / max(1, len(shown)):.1f} % | | | |")
print(f"| frames on Wayland, late frames mean / 99th percentile / most, {where} "
      f"| {statistics.mean(late) if late else float('nan'):.2f} / "
      f"{sorted(late)[min(len(late) - 1, int(round(0.99 * (len(late) - 1))))] if late else 'n/a'} / "
      f"{max(late) if late else 'n/a'} | | | |")
print(f"| frames on Wayland, key to presentation median / 99th percentile, {where} "
      f"| {statistics.median(gaps) if gaps else float('nan'):.2f} / {p99:.2f} ms | "
      f"{timing.get('RefreshIntervalMs', float('nan')):.3f} ms refresh | | |")
print(f"| frames on Wayland, rows without the compositor's times (discarded, or no answer within 500 ms), {where} "
      f"| {len(rows) - len(shown)} | | | |")
PY
