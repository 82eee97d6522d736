#!/bin/bash
# The lab edition's screen read back pixel for pixel (lab/tests/fullscreenpixels.py):
#
#   fullscreenpixels.sh x11 OMBREVAST_LAB SCREENCHECK REFERENCE_BMP
#       under Xvfb (tools/with-xvfb.sh -s 1600x1200x24), screenshots by
#       ImageMagick's import, keys by xdotool;
#   fullscreenpixels.sh wayland|wayland-window OMBREVAST_LAB SCREENCHECK REFERENCE_BMP
#       on a headless mutter (tools/with-mutter.sh -s 1600x1200 --screencast),
#       screenshots through its ScreenCast (tests/wayland/screenshot.py),
#       keys through its RemoteDesktop (tools/mutter-keys.py).
#
# With --fullscreen (x11, wayland): the reference picture is found pixel for
# pixel where the window's layout, unchanged, puts the stimulus view in the
# middle of the screen, and every pixel around the layout is the surround
# colour the sidecar names. Then, after Return, the first picture of the run
# shows at the same place: on Wayland that is the pictures' own subsurface,
# exactly in the stimulus view's place. wayland-window: the same for the
# window as the compositor places it, under its decorations: the reference
# where Qt paints it, then the run's first picture, the subsurface's, in the
# very same pixels.
set -eu -o pipefail
mode=$1
lab=$2
screencheck=$3
reference=$4
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
shooter=$here/../../tests/wayland/screenshot.py
typer=$here/../../tools/mutter-keys.py
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
. "$here/../../tests/lib/checks.sh"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
options=(--participant P1 --output-dir "$work/rec")
case $mode in
x11)
    need_tools xdotool import
    HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
        DBUS_SESSION_BUS_ADDRESS=disabled: "$lab" "${options[@]}" --fullscreen \
        >"$work/lab.log" 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^Ombrevast' |
        head -n1) || fail "no window: $(cat "$work/lab.log")"
    xdotool windowfocus --sync "$window"
    shoot() { import -window root "$1" 2>"$work/import.log" || fail "import: $(cat "$work/import.log")"; }
    press() { xdotool key "$1"; }
    ;;
wayland | wayland-window)
    [ -n "${WAYLAND_DISPLAY:-}" ] || fail "no WAYLAND_DISPLAY: run under tools/with-mutter.sh"
    screen=()
    [ "$mode" = wayland ] && screen=(--fullscreen --screen Meta-0)
    HOME="$work/home" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$lab" "${options[@]}" "${screen[@]}" >"$work/lab.log" 2>&1 &
    pid=$!
    "$python" "$typer" --window Quellinor sleep:10 || fail "no window: $(cat "$work/lab.log")"
    shoot() { "$python" "$shooter" shot "$1" || fail "no screenshot"; }
    press() { "$python" "$typer" --window Quellinor "$1" || fail "could not type $1"; }
    ;;
*) fail "unknown mode $mode" ;;
esac

# The pictures reach their server or surface after the window's first frame.
sleep 3
shoot "$work/start.png"
place=$("$python" "$shooter" find "$work/start.png" "$reference") ||
    fail "the reference picture is nowhere on the screen: $(cat "$work/lab.log")"
read -r left top <<<"$place"
echo "reference at $left, $top"
sidecar=$(find "$work/rec" -name '*_beh.json' | head -n1)
[ -n "$sidecar" ] || fail "no sidecar: $(cat "$work/lab.log")"
if [ "$mode" != wayland-window ]; then
    surround=$("$python" -c 'import json, sys
(launch,) = json.load(open(sys.argv[1]))["Launches"].values()
print(launch["Surround"]["Colour"])' "$sidecar")
    "$python" "$here/fullscreenpixels.py" layout "$work/start.png" "$left" "$top" 1600 1200 \
        "$surround"
fi

press Return
sleep 1.5
shoot "$work/first.png"
seen=$("$screencheck" "$work/first.png" "$left" "$top") ||
    fail "after Return, no picture of the program's at $left, $top (it says: $seen)"
case $seen in
"level "*) ;;
*) fail "after Return, $seen at $left, $top, not a level picture" ;;
esac
stop_launch "$pid"
pid=""
if [ "${mode#wayland}" != "$mode" ]; then
    # The picture came through the pictures' own surface.
    grep -q '"Method": "wp_presentation"' "$sidecar" ||
        fail "not presented through wp_presentation: $(grep -o '"PaintedBecause": "[^"]*"' "$sidecar")"
fi
echo "after Return: $seen at the same place"
