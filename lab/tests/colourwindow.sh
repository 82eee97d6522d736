#!/bin/bash
# The lab edition's colours in a real X window (tools/with-xvfb.sh), typed
# into with xdotool:
#  - an Adobe RGB (1998) profile on the root window and --colour-managed: at
#    every step of one run the stimulus on screen equals Pillow's ImageCms
#    transform of the stored picture within 1 per channel, the surround is the
#    stated colour transformed alike, and the sidecar gives the profile's
#    published primaries and white;
#  - no profile: the stored pixels exactly, and a sidecar that says sRGB was
#    taken;
#  - the same profile without --colour-managed: a warning that the display is
#    far from sRGB;
#  - a damaged property and a damaged file: a warning naming the fault, the
#    window all the same; a file that cannot be read: exit status 2, no window.
#   colourwindow.sh LAB ICC_PROPERTY LAYOUT SCREENCHECK DUMP_PICTURES PYTHON PIL_SCRIPT CHECK
# PYTHON is an interpreter with Pillow; without it this says so and skips (77).
# shellcheck disable=SC2154 # stimulus_left and the rest come from ombrevast_layout
set -euo pipefail

if [[ -z ${XVFB_PID:-} ]]; then
    exec sh "$(dirname "$0")/../../tools/with-xvfb.sh" -s 1400x1100x24 -- bash "$0" "$@"
fi

lab=$1
icc_property=$2
layout=$3
screencheck=$4
dump_pictures=$5
python=$6
pil_script=$7
check=$8
profile=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc

. "$(dirname "$0")/../../tests/lib/checks.sh"
need_tools xdotool import timeout sha256sum
[ -r "$profile" ] || fail "$profile is missing (Debian package icc-profiles-free)"
if ! "$python" -c 'from PIL import Image, ImageCms' 2>/dev/null; then
    echo "colourwindow: skipped: Pillow with ImageCms is missing for $python (python3-pil)"
    exit 77
fi

work=$(mktemp -d)
app_pid=""
holder_pid=""
cleanup() {
    if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
    if [[ -n $holder_pid ]]; then kill "$holder_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

layout_lines=$("$layout") || fail "$layout failed"
eval "$layout_lines"
mkdir -p "$work/home" "$work/runtime" "$work/stored" "$work/expected"
chmod 700 "$work/runtime"

# The independent transform: Pillow's, evaluated without Little CMS's
# sampled tables (flags 256).
"$dump_pictures" "$work/stored"
pairs=()
for file in "$work"/stored/*.ppm; do pairs+=("$file" "$work/expected/$(basename "$file")"); done
"$python" "$pil_script" "$profile" 256 "${pairs[@]}"
# The surround 808080 as Pillow would have it shown, as RRGGBB.
"$python" -c 'from PIL import Image; Image.new("RGB", (1, 1), (128, 128, 128)).save("'"$work"'/grey.ppm")'
"$python" "$pil_script" "$profile" 256 "$work/grey.ppm" "$work/grey-shown.ppm"
grey_shown=$("$python" -c 'from PIL import Image; print("%02X%02X%02X" % Image.open("'"$work"'/grey-shown.ppm").getpixel((0, 0)))')

# Holds a root window property until released: the server clears it when its
# last client leaves.
hold_property() {
    release_property
    "$icc_property" --hold "$@" >"$work/ready" &
    holder_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/ready" ] && return 0
        sleep 0.1
    done
    fail "ombrevast_icc_property $* did not get ready"
}
release_property() {
    if [[ -n $holder_pid ]]; then
        kill "$holder_pid" 2>/dev/null || true
        wait "$holder_pid" 2>/dev/null || true
        holder_pid=""
    fi
    : >"$work/ready"
}

# Starts the lab edition with a participant and the given options, and waits
# for its window.
start_lab() {
    local participant=$1
    shift
    env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="ombrevast.colour.info=true" \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        "$lab" --participant "$participant" --output-dir "$work/records" "$@" \
        >"$work/lab.log" 2>&1 &
    app_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Ombrevast' |
        head -n1) || fail "$participant: no window appeared: $(cat "$work/lab.log")"
    xdotool windowfocus --sync "$window"
}

stop_lab() {
    xdotool key c
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/lab.log")"
}

# Waits until the stimulus view shows what `want` matches, by the checker
# given, and prints its answer.
shows() {
    local want=$1 seen="" status
    shift
    for _ in $(seq 100); do
        if ! import -window "$window" "$work/shot.png" 2>"$work/tool.log"; then
            seen="no screenshot: $(cat "$work/tool.log")"
            sleep 0.1
            continue
        fi
        status=0
        seen=$("$@" "$work/shot.png" 2>"$work/tool.log") || status=$?
        [ "$status" -le 1 ] || seen="no answer: checker exited $status: $(cat "$work/tool.log")"
        # shellcheck disable=SC2053
        if [[ $seen == $want ]]; then
            echo "$seen"
            return 0
        fi
        sleep 0.1
    done
    fail "the stimulus view shows '$seen', expected '$want'"
}
managed_check() { "$python" "$check" "$1" "$stimulus_left" "$stimulus_top" "$work/expected" 1; }
# The stored pixels exactly, answered in the managed check's form.
exact_check() {
    local seen status=0
    seen=$("$screencheck" "$1" "$stimulus_left" "$stimulus_top") || status=$?
    echo "$seen 0"
    return "$status"
}

# One whole run, each step checked by `checker`; prints the checker's answers.
whole_run() {
    local checker=$1 previous now key
    shows 'reference*' "$checker"
    xdotool key y
    previous=$(shows 'level *' "$checker")
    echo "$previous"
    for step in $(seq 2 "$level_count"); do
        if ((step % 2)); then key=y; else key=n; fi
        xdotool key "$key"
        for _ in $(seq 50); do
            now=$(shows 'level *' "$checker")
            [ "${now% *}" != "${previous% *}" ] && break
            sleep 0.1
        done
        [ "${now% *}" != "${previous% *}" ] || fail "step $step: the picture did not change"
        echo "$now"
        previous=$now
    done
    xdotool key y
    shows 'reference*' "$checker"
}

sidecar_of() { echo "$work/records/sub-$1/beh/sub-$1_task-colourconstancy_beh.json"; }

# 1. Adobe RGB on the root window, colours managed, a grey surround.
hold_property set "$profile"
start_lab W1 --colour-managed --surround 808080
answers=$(whole_run managed_check)
largest=$(echo "$answers" | awk '{ if ($NF > m) m = $NF } END { print m + 0 }')
[ "$(echo "$answers" | grep -c '^level ')" -eq "$level_count" ] || fail "not every level: $answers"
# The surround, beside the picture's bottom-right corner.
"$python" - "$work/shot.png" $((stimulus_left + stimulus_width + 2)) $((stimulus_top + 4)) \
    "$grey_shown" <<'PY' || fail "the surround is not 808080 as the display should show it"
import sys
from PIL import Image
x, y, want = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
seen = Image.open(sys.argv[1]).convert("RGB").getpixel((x, y))
wanted = tuple(int(want[i:i + 2], 16) for i in (0, 2, 4))
difference = max(abs(a - b) for a, b in zip(seen, wanted))
print(f"colourwindow: surround {seen} on screen, {wanted} expected")
sys.exit(0 if difference <= 1 else 1)
PY
stop_lab
transform_time=$(grep -o 'transformed to the display.s profile in [0-9.]* s' "$work/lab.log") ||
    fail "no transform time in the log: $(cat "$work/lab.log")"
"$python" - "$(sidecar_of W1)" "$(sha256sum "$profile" | cut -d' ' -f1)" "$grey_shown" <<'PY' ||
import json, sys
sidecar = json.load(open(sys.argv[1]))
display, surround = sidecar["Display"], sidecar["Surround"]
problems = []
# Adobe RGB (1998): Adobe's published primaries and D65 white.
published = {"Red": (0.6400, 0.3300), "Green": (0.2100, 0.7100), "Blue": (0.1500, 0.0600),
             "White": (0.3127, 0.3290)}
for name, (x, y) in published.items():
    got = display["Primaries"][name]
    if abs(got["x"] - x) > 0.001 or abs(got["y"] - y) > 0.001:
        problems.append(f"{name} is {got}, published ({x}, {y})")
if display["Profile"]["Checksum"] != sys.argv[2]:
    problems.append("the profile's checksum is not its file's")
if display["Profile"]["Source"] != "root window property _ICC_PROFILE":
    problems.append("source " + display["Profile"]["Source"])
if display["ColourManaged"] is not True or len(display["ShownPictures"]) != 14:
    problems.append("not managed, or not every picture summed")
if any(p["ShownChecksum"] == p["StoredChecksum"] for p in display["ShownPictures"]):
    problems.append("a picture shown as stored")
if not display["FarFromSrgb"]:
    problems.append("Adobe RGB not far from sRGB")
if (surround["Colour"], surround["Source"], surround["Shown"]) != ("808080", "--surround", sys.argv[3]):
    problems.append(f"surround {surround}")
for problem in problems:
    print("colourwindow: sidecar: " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
    fail "the managed run's sidecar is wrong"
echo "colourwindow: managed: every step within $largest of Pillow's transform; $transform_time"

# 2. The same display, colours not managed: a warning. The record already
# started keeps the sidecar of its first launch at the top level; the later
# launch adds its own entry to Launches, which says its colours were not
# managed.
cp "$(sidecar_of W1)" "$work/first.json"
start_lab W1
stop_lab
grep -q 'ombrevast-lab: the display is far from sRGB.*profile: the root window property _ICC_PROFILE)' \
    "$work/lab.log" || fail "no far-from-sRGB warning: $(cat "$work/lab.log")"
# In Japanese, where the profile came from in Japanese too.
start_lab W2 --language ja
stop_lab
grep -q 'ombrevast-lab: 表示装置の色が sRGB から大きく離れており.*プロファイル: ルートウィンドウのプロパティ _ICC_PROFILE）' \
    "$work/lab.log" || fail "no Japanese far-from-sRGB warning: $(cat "$work/lab.log")"
"$python" - "$work/first.json" "$(sidecar_of W1)" <<'PY' || fail "a later launch rewrote the sidecar"
import json, sys
first, later = (json.load(open(path)) for path in sys.argv[1:3])
earlier = first.pop("Launches", {})
launches = later.pop("Launches", {})
added = [launches[key] for key in launches if key not in earlier]
problems = []
if first != later:
    problems.append("its top-level fields changed")
if any(launches.get(key) != value for key, value in earlier.items()):
    problems.append("an earlier launch's entry changed")
if len(added) != 1 or json.dumps(added).find('"ColourManaged": false') < 0:
    problems.append(f"the later launch's entry is not one saying unmanaged: {added}")
for problem in problems:
    print("colourwindow: sidecar: " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

# 3. No profile: the stored pixels, exactly.
release_property
start_lab N1 --colour-managed
whole_run exact_check >/dev/null
stop_lab
"$python" - "$(sidecar_of N1)" <<'PY' || fail "the sidecar without a profile is wrong"
import json, sys
display = json.load(open(sys.argv[1]))["Display"]
sys.exit(0 if display["Profile"]["Source"] == "none: taken as sRGB"
         and "Checksum" not in display["Profile"] and not display["FarFromSrgb"] else 1)
PY
echo "colourwindow: no profile: the stored pixels exactly"

# 4. A damaged property (32-bit items) and a damaged file (cut short).
hold_property set "$profile" 0 32
start_lab D1
stop_lab
grep -q 'ombrevast-lab: .*_ICC_PROFILE.*taken as sRGB' "$work/lab.log" ||
    fail "no warning of the damaged property: $(cat "$work/lab.log")"
# The same in Japanese, the reader's detail of the damage in its own words.
start_lab D3 --language ja
stop_lab
grep -q 'ombrevast-lab: ルートウィンドウのプロパティ _ICC_PROFILE にある表示装置のプロファイルは壊れています（property _ICC_PROFILE holds 32-bit items.*sRGB とみなします' \
    "$work/lab.log" || fail "no Japanese warning of the damaged property: $(cat "$work/lab.log")"
release_property
head -c 200 "$profile" >"$work/short.icc"
start_lab D2 --display-profile "$work/short.icc"
stop_lab
grep -q "ombrevast-lab: .*$work/short.icc.*truncated" "$work/lab.log" ||
    fail "no warning of the damaged file: $(cat "$work/lab.log")"
grep -q '"Source": "none: taken as sRGB (file .*truncated' "$(sidecar_of D2)" ||
    fail "the damaged file is not in the sidecar"

# 5. A file that cannot be read: status 2 before any window or record.
status=0
"$lab" --participant U1 --output-dir "$work/records" --display-profile "$work/none.icc" \
    >"$work/lab.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unreadable profile: status $status"
grep -q "ombrevast-lab: --display-profile: the display profile in the file $work/none.icc cannot be read: " \
    "$work/lab.log" ||
    fail "an unreadable profile: $(cat "$work/lab.log")"
[ ! -e "$(sidecar_of U1)" ] || fail "an unreadable profile left a record"
echo "colourwindow: damaged property and file warned of, unreadable file refused"
