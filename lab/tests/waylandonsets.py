#!/usr/bin/python3
"""The record of a typed lab run on headless mutter held against the typer's
clock readings and, where it could watch, an outside observer's log of the
cycles mutter presented (lab/tests/waylandonsets.sh says what and why).

    waylandonsets.py SIDECAR TSV TYPED MODE CYCLES|""

Exits 0 when everything holds, 77 when the machine visibly starved mutter
(saying how), and with a message starting FAIL otherwise.
"""

import bisect
import csv
import json
import sys

sidecar_path, tsv_path, typed_path, mode, cycles_path = sys.argv[1:6]
sidecar = json.load(open(sidecar_path))
timing = sidecar["Timing"]
print("sidecar:", json.dumps({k: v for k, v in timing.items() if k != "Description"}))
assert timing["Method"] == "wp_presentation", timing
assert timing["Wayland"] is True and "PaintedBecause" not in timing, timing
assert timing["WaylandCompositor"] == "mutter", timing
assert timing["PresentationClock"] == "CLOCK_MONOTONIC", timing
assert timing["FeedbackFlagsSeen"] == ["hw_completion"], timing
assert timing["DisplayLocked"] is False, timing
refresh = timing["RefreshIntervalMs"] * 1e6
assert abs(refresh - 1e9 / 60) < 1e4, refresh
assert timing["CheckedChanges"]["Presented"] >= 1, timing
assert abs(sidecar["StimulusPresentation"]["ScreenRefreshRate"] - 60) < 0.01, sidecar
assert timing["ScreenName"] == "Meta-0", timing
assert timing["FullScreen"] is (mode == "fullscreen"), timing
if mode == "fullscreen":
    assert sidecar["StimulusPresentation"]["ScreenResolution"] == [1600, 1200], sidecar

rows = list(csv.DictReader(open(tsv_path), delimiter="\t"))
# Return, then a key for each row: "CODE BEFORE_NS AFTER_NS".
typed = [[int(v) for v in line.split()] for line in open(typed_path)]
for row in rows:
    assert row["response"] == "Y" and row["key"] == "y", row
cycles = None
if cycles_path:
    log = [line.split() for line in open(cycles_path)]
    assert log and log[0] == ["clock", "1"], log[:1]  # CLOCK_MONOTONIC
    cycles = [int(c[1]) for c in log if c[0] == "presented"]
    gaps = [b - a for a, b in zip(cycles, cycles[1:])]
    longest = max(gaps, default=0)
skips = []

# A row without the compositor's times (n/a) is a picture mutter presented
# no sooner than half a second after its answer: starved, if mutter was seen
# to stop for that long; else the feedback was lost.
timed = [i for i, row in enumerate(rows) if row["onset"] != "n/a"]
for i, row in enumerate(rows):
    if i in timed:
        assert row["frame"].isdigit() and row["late_frames"].isdigit(), row
    elif cycles is not None and longest < 400e6:
        sys.exit(f"FAIL: row {i + 1} has no onset, and mutter drew every {longest / 1e6:.1f} ms "
                 "at most")
if len(timed) < len(rows):
    skips.append(f"{len(rows) - len(timed)} pictures without the compositor's times within "
                 "half a second of their answers")
if len(timed) < 2:
    print("SKIP: " + "; ".join(skips))
    sys.exit(77)

# Response times: each picture shows after the key before it (Return for the
# first) and before its own. A compositor starved of processor time can
# present a picture only after its answer came (a negative response time,
# which the record keeps as it is).
starved = 0
for i in timed:
    rt = float(rows[i]["response_time"]) * 1e9
    most = typed[i + 1][2] - typed[i][1]
    assert rt < most, f"row {i + 1}: response time {rt / 1e6} ms, keys {most / 1e6} ms apart"
    starved += rt <= 0
if starved:
    skips.append(f"mutter presented {starved} pictures after their answers")
# Each key's recorded time (onset + response time, from the launch) is the
# compositor's stamp truncated to its millisecond, with response_time
# rounded to the millisecond: the true time lies 0.5 ms before to 1.5 ms
# after it. One launch time must then put every key inside the typer's
# clock readings around it, or up to a millisecond after the later one:
# mutter 43 hands a virtual key to its input thread, which can stamp it
# just after it has answered the request (seen here by 0.5 ms).
low, high = float("-inf"), float("inf")
for i in timed:
    recorded = (float(rows[i]["onset"]) + float(rows[i]["response_time"])) * 1e9
    low = max(low, typed[i + 1][1] - recorded - 1.5e6)
    high = min(high, typed[i + 1][2] - recorded + 1.5e6)
if low > high:
    message = ("no one launch time puts every key between the typer's readings "
               f"(short by {(low - high) / 1e6:.3f} ms)")
    # mutter stamps a key when it gets to it: one that came while mutter
    # drew a frame for three refreshes or more can be stamped late.
    if cycles is not None:
        busy = []
        for code, before, after in typed:
            j = bisect.bisect_left(cycles, before)
            if 0 < j < len(cycles) and cycles[j] - cycles[j - 1] >= 3 * refresh:
                busy.append(cycles[j] - cycles[j - 1])
        what = "keys came while mutter drew a frame for up to"
    else:
        # No observer (full screen): the record's own late frames say that
        # mutter drew a picture for three refreshes or more.
        busy = [int(rows[i]["late_frames"]) * refresh for i in timed
                if int(rows[i]["late_frames"]) >= 3]
        what = "pictures took mutter three refreshes or more, up to"
    if busy:
        skips.append(f"{len(busy)} {what} {max(busy) / 1e6:.1f} ms")
    if not skips:
        sys.exit("FAIL: " + message)
    print("SKIP: " + "; ".join(skips + [message]))
    sys.exit(77)
onsets = {i: float(rows[i]["onset"]) * 1e9 for i in timed}

# The onsets on the observer's cycles: the launch time within its bracket
# (widened by the 1 ms allowed) that puts every onset nearest a cycle.
summary = []
if cycles is not None:

    def nearest(t):
        j = bisect.bisect_left(cycles, t)
        return min((abs(cycles[k] - t), k) for k in (j - 1, j) if 0 <= k < len(cycles))

    best = None
    for c in cycles:
        launch = c - onsets[timed[0]]
        if low - 1e6 <= launch <= high + 1e6:
            off = {i: nearest(onsets[i] + launch) for i in timed}
            if best is None or max(off.values())[0] < max(best[1].values())[0]:
                best = (launch, off)
    if best is None:
        sys.exit("FAIL: the observer saw no cycle where the first picture's onset lies")
    launch, off = best
    worst, i = max((off[i][0], i) for i in timed)
    if worst > 1e6:
        sys.exit(f"FAIL: onset {i + 1} lies {worst / 1e6:.3f} ms from the nearest cycle mutter "
                 "presented")
    # Where mutter kept its refresh between two onsets (every cycle 0.5 to
    # 1.5 refreshes after the one before), the frames between are the cycles
    # it took. Where it drew a frame for longer (drawing a changed picture in
    # software can take it several refreshes, and it catches up after with
    # short cycles) its cycles are no refreshes: there the frames between are
    # the whole refreshes between the two cycles' stamps.
    kept = missed = 0
    for a, b in zip(timed, timed[1:]):
        frames = int(rows[b]["frame"]) - int(rows[a]["frame"])
        seen = off[b][1] - off[a][1]
        if all(0.5 * refresh < g < 1.5 * refresh for g in gaps[off[a][1]:off[b][1]]):
            if frames != seen:
                sys.exit(f"FAIL: rows {a + 1} and {b + 1}: {frames} frames apart, mutter took "
                         f"{seen} cycles between at its refresh")
            kept += 1
        else:
            span = (cycles[off[b][1]] - cycles[off[a][1]]) / refresh
            if frames != round(span):
                sys.exit(f"FAIL: rows {a + 1} and {b + 1}: {frames} frames apart, mutter's "
                         f"cycles {span:.2f} refreshes apart")
            missed += 1
    summary.append(f"onsets within {worst / 1e6:.3f} ms of mutter's cycles; frames = cycles in "
                   f"{kept} spans where mutter kept its refresh, = refreshes between the "
                   f"cycles in {missed} where it missed some (its longest frame "
                   f"{longest / 1e6:.1f} ms)")
    presented = {i: cycles[off[i][1]] for i in timed}
else:
    # No observer (a full-screen window hides its window, and mutter draws
    # no hidden surface): the onsets on the monotonic clock from the bracket.
    launch = high
    presented = {i: onsets[i] + launch for i in timed}

# late_frames against the key before each picture: the commit follows the
# key, so no more whole refreshes than from the key (the typer's reading
# before it) to the onset; the program answering within a refresh, no fewer
# than from the reading after it less one.
slow = 0
for i in timed:
    late = int(rows[i]["late_frames"])
    most = int((presented[i] - typed[i][1]) // refresh)
    if late > most:
        sys.exit(f"FAIL: row {i + 1}: {late} late frames, {most} whole refreshes from the key "
                 "to its onset")
    slow += late < int((presented[i] - typed[i][2]) // refresh) - 1
late = sum(int(rows[i]["late_frames"]) > 0 for i in timed)
summary.append(f"{late} late, {slow} fewer than their key's bound; response times within the "
               "typer's brackets")
print("; ".join(summary))
if skips:
    print("SKIP: " + "; ".join(skips) + " (the machine starved mutter)")
    sys.exit(77)
