#!/bin/bash
# The plain program on GNOME's compositor: a headless mutter of its own
# (tools/with-mutter.sh), real keys typed through mutter's remote-desktop API
# (tools/mutter-keys.py), the window read back through the accessibility bus
# (accessible.py), since on Wayland no other client may look into a window.
#   plainwindow.sh OMBREVAST SCREENCHECK REFERENCE_BMP
# Each case is a launch of its own in a fresh home and runtime folder, with no
# QT_QPA_PLATFORM: the program must be on Wayland by Qt's own choice (Qt 6.4
# takes Wayland first wherever WAYLAND_DISPLAY is set, GNOME or not). Checked: the
# platform, the caption, texts and layout; one whole run with its thirteen
# answers, the stimulus checked pixel for pixel on screen after every key
# (through mutter's ScreenCast: screenshot.py, and SCREENCHECK, which names
# the picture at the place where REFERENCE_BMP was found at start); held Space one click per hold; Alt, Ctrl and Esc typing nothing;
# the arrows, Tab and Shift+Tab through the controls and the grid's cells;
# Enter on a button; C and Alt+C closing with status 0 and nothing left behind.
# With --xwayland, mutter also runs Xwayland and the session names both
# displays, as GNOME's does: the program still takes Wayland, keeps X11 where
# QT_QPA_PLATFORM=xcb asks for it, and falls back to X11 where the Wayland
# display named is not there.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
on_mutter --xwayland --screencast -- "$@"

ombrevast=$1
screencheck=$2
reference=$3
shooter="$here/screenshot.py"
reader="$here/accessible.py"
caption=$'Ombrevast\u3000Quellinor 2017/4/16'

start_session
mark="OMBREVAST_WAYLAND_RUN=$(basename "$work")"
fail_details() {
    if [[ -s $work/tree ]]; then sed 's/^/    /' "$work/tree"; fi
    if [[ -s $work/app.log ]]; then sed 's/^/    program: /' "$work/app.log"; fi
}

# launch [VARIABLE=value...]: the program in a fresh home and runtime folder.
launch() {
    rm -rf "$work/run"
    mkdir -p "$work/run/home" "$work/run/tmp" "$work/run/runtime"
    chmod 700 "$work/run/runtime"
    clean_env HOME="$work/run/home" TMPDIR="$work/run/tmp" "$mark" \
        XDG_RUNTIME_DIR="$work/run/runtime" WAYLAND_DISPLAY="$socket" \
        DISPLAY="${DISPLAY:-}" XAUTHORITY="${XAUTHORITY:-}" \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$@" "$ombrevast" >"$work/app.log" 2>&1 &
    app_pid=$!
}

# The platform the launched program's window is on, wayland or xcb, once the
# window is there: Qt loads Wayland's plugin first and keeps it loaded when it
# fails and falls back to X11's.
platform() {
    local maps
    read_window
    maps=$(cat "/proc/$app_pid/maps") || fail "cannot read the program's maps"
    case $maps in
    *libqxcb.so*) echo xcb ;;
    *libqwayland-generic.so*) echo wayland ;;
    *) fail "the program's window is on neither platform" ;;
    esac
}

type_keys() {
    "$python" "$typer" --window "^$caption\$" "$@" || fail "could not type $*"
}
# focus_after WANT KEY...: the keys typed, then the focus read while the
# typer's keyboard is still there: mutter takes a remote-desktop session's
# keyboard away when it ends, and Qt counts a window without a keyboard as
# inactive, with no control focused.
focus_after() {
    local want=$1 typer_pid status=0
    shift
    "$python" "$typer" --window "^$caption\$" "$@" sleep:8000 &
    typer_pid=$!
    expect focused "$want"
    # Still in its pause, or failed: mutter ends its session with it.
    if kill "$typer_pid" 2>/dev/null; then
        wait "$typer_pid" 2>/dev/null || true
    else
        wait "$typer_pid" || status=$?
        [[ $status -eq 0 ]] || fail "could not type $*"
    fi
}

# Reads the window into $work/tree.
read_window() {
    "$python" "$reader" --pid "$app_pid" "^$caption\$" >"$work/tree" 2>"$work/reader.log" ||
        fail "could not read the window: $(cat "$work/reader.log")"
}
# The step counter (Label14): the label showing just under the stimulus.
counter() { awk -F'\t' '$2 == "label" && $5 ~ /^211,914,/ { print $3 }' "$work/tree"; }
# The focused control's name, or "cell N" for the grid's current answer cell.
focused() {
    awk -F'\t' '$4 ~ /(^|,)focused(,|$)/ && $2 != "table cell" { print $3 }' "$work/tree"
}
current_cell() {
    awk -F'\t' '$2 == "table cell" { n++; if ($4 ~ /(^|,)focused(,|$)/) print n }' "$work/tree"
}
# The answer row: one character per level column, "." for an empty cell.
answers() {
    awk -F'\t' '$2 == "table cell" { printf "%s", ($3 == "" ? "." : $3) }' "$work/tree"
}

# expect WHAT WANT: waits until the window shows it (up to 10 s).
expect() {
    local what=$1 want=$2 seen=""
    for _ in $(seq 50); do
        read_window
        seen=$("$what")
        [[ $seen == "$want" ]] && return 0
        sleep 0.2
    done
    fail "$what is '$seen', expected '$want'"
}

# Ends with C (or Alt+C): status 0, and nothing of the program left.
close_with() {
    type_keys "$1"
    local status=0
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$1 did not close the window"
    wait "$app_pid" || status=$?
    app_pid=""
    [[ $status -eq 0 ]] || fail "closed with $1, the program's status is $status"
    local left
    left=$(find "$work/run" -mindepth 2 -print)
    [[ -z $left ]] || fail "closed with $1, the program left files: $left"
    # (grep fails on the processes it may not read, so its status tells nothing.)
    left=$(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null || true)
    [[ -z $left ]] || fail "processes of the program outlived it: $left"
}

# shows WANT: waits until the stimulus on screen is what WANT matches (a
# pattern over the checker's answer: "reference", "level K"), and prints it.
stimulus_at=""
shows() {
    local want=$1 seen="" status
    for _ in $(seq 30); do
        "$python" "$shooter" shot "$work/shot.png" 2>"$work/shot.log" ||
            fail "no screenshot: $(cat "$work/shot.log")"
        status=0
        # shellcheck disable=SC2086 # LEFT TOP
        seen=$("$screencheck" "$work/shot.png" $stimulus_at 2>"$work/check.log") || status=$?
        [[ $status -le 1 ]] || fail "$(basename "$screencheck") exited $status: $(cat "$work/check.log")"
        # shellcheck disable=SC2053
        if [[ $seen == $want ]]; then
            echo "$seen"
            return 0
        fi
        sleep 0.2
    done
    fail "the stimulus on screen is '$seen', expected '$want'"
}

# ---- 1. The platform, the texts, the layout; one whole run; C closes.
launch
[[ $(platform) == wayland ]] || fail "with WAYLAND_DISPLAY and DISPLAY set, the program is not on Wayland"
expect focused 試行スタート
# name and place (x,y,width,height in the window) of what the participant sees.
while IFS='|' read -r role name box; do
    grep -qF "$(printf '\t%s\t%s\t' "$role" "$name")" "$work/tree" ||
        fail "no $role '$name' in the window"
    line=$(grep -F "$(printf '\t%s\t%s\t' "$role" "$name")" "$work/tree" | head -1)
    [[ $line == *$'\t'"$box" ]] || fail "$role '$name' lies at ${line##*$'\t'}, not $box"
done <<'EOF'
image|Stimulus|211,51,857,857
label|元の画像|211,914,44,12
push button|閉じる(C)|1168,951,75,35
push button|試行スタート|38,945,91,41
table|反応|328,935,597,51
label|自動保存機能なし|570,992,88,12
EOF
for text in "イチゴがシアン色（水色）に見える場合は、 Y　のキーを押して下さい。" \
    "イチゴがシアン色（水色）に見えない場合は、 N　のキーを押して下さい。"; do
    grep -qF "$(printf '\tlabel\t%s\t' "$text")" "$work/tree" || fail "no label '$text'"
done
expect answers .............
# Where the window is, only the screen says: the reference picture is found
# on it pixel for pixel.
"$python" "$shooter" shot "$work/shot.png" || fail "no screenshot of the start"
stimulus_at=$("$python" "$shooter" find "$work/shot.png" "$reference") ||
    fail "the reference picture is not on screen pixel for pixel at start"
shows reference >/dev/null
# Alt, Ctrl and Esc type nothing: the reference picture stays.
type_keys alt+y alt+n ctrl+y ctrl+n Escape
sleep 0.5
expect counter 元の画像
# The first y starts the run; thirteen answers, Y and N by turns, fill the
# row; each step shows a level not shown before in the run, pixel for pixel.
type_keys y
expect counter 1
previous=$(shows 'level *')
levels=" ${previous#level } "
for step in $(seq 13); do
    if ((step % 2)); then key=y; else key=n; fi
    type_keys "$key"
    ((step < 13)) || break
    now=$(shows 'level *')
    for _ in $(seq 20); do
        [[ $now != "$previous" ]] && break
        now=$(shows 'level *')
    done
    [[ $levels == *" ${now#level } "* ]] && fail "${now} shown twice in one run"
    levels+="${now#level } "
    previous=$now
done
shows reference >/dev/null
expect counter １試行終わり
row=$(answers)
[[ ${#row} -eq 13 && $row != *.* ]] || fail "after thirteen answers the row is '$row'"
yes=${row//N/}
[[ ${#yes} -eq 7 ]] || fail "seven Y typed, the row '$row' holds ${#yes}"
focus_after 次の試行をやる shift
echo "plainwindow: one whole run typed on Wayland, levels shown:$levels answers $row"
close_with c

# ---- 2. Held Space: one click per hold, on release; Enter clicks on press.
launch
expect counter 元の画像
# Held for three seconds, long enough for some ninety auto-repeats.
type_keys down:space sleep:3000 up:space
expect counter 1
type_keys down:space sleep:3000 up:space
expect counter 2
type_keys Return
expect counter 3
# Enter with a modifier held does nothing.
type_keys shift+Return ctrl+Return
sleep 0.5
expect counter 3
close_with alt+c

# ---- 3. Arrows, Tab and Shift+Tab; the grid keeps the arrows to itself.
launch
expect focused 試行スタート
while IFS='|' read -r key want; do
    focus_after "$want" "$key"
done <<'EOF'
Up|閉じる(C)
Down|試行スタート
Right|反応
Tab|閉じる(C)
shift+Tab|反応
Tab|閉じる(C)
Tab|試行スタート
alt+Down|試行スタート
ctrl+Tab|試行スタート
Left|閉じる(C)
Down|試行スタート
Down|反応
EOF
expect current_cell 1
type_keys Right Right
expect current_cell 3
type_keys Up Down Left
expect current_cell 2
focus_after 反応 shift
# Enter and Space do nothing on the grid; y typed there still answers.
type_keys Return space
sleep 0.5
expect counter 元の画像
type_keys y
expect counter 1
close_with c

# ---- 4. The platform the session's variables ask for.
launch QT_QPA_PLATFORM=xcb
[[ $(platform) == xcb ]] || fail "QT_QPA_PLATFORM=xcb did not keep the program on X11"
kill "$app_pid"
wait "$app_pid" || true
app_pid=""
# A Wayland display named but gone: X11 instead, not a failure.
socket="$work/no-such-wayland-socket"
launch
[[ $(platform) == xcb ]] || fail "with the Wayland display gone, the program did not fall back to X11"
kill "$app_pid"
wait "$app_pid" || true
app_pid=""

echo "plainwindow: layout, texts, a whole run, held Space, Enter, arrows, Tab, C and Alt+C on Wayland; X11 where asked for or where Wayland is gone"
