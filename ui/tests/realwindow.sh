#!/bin/bash
# The program in a real X window: its own Xvfb (tools/with-xvfb.sh), a fresh
# empty home, one whole run typed with xdotool, the stimulus checked pixel for
# pixel on screen after every key, closed with c. Afterwards nothing of the
# program may be left: no process it started (a session bus daemon, say) and
# no file in its home, its XDG folders or its TMPDIR.
#   realwindow.sh OMBREVAST SCREENCHECK LAYOUT [SCREENSHOT_DIR]
# LAYOUT is ombrevast_layout, which says where the controls lie. With
# SCREENSHOT_DIR, the start screen and the finished run are saved there as
# start-screen.png and finished-run.png. With
# OMBREVAST_REALWINDOW_NO_RUNTIME_DIR=1 the session names no XDG_RUNTIME_DIR,
# as some do, and the program must still leave nothing and warn of nothing.
# shellcheck disable=SC2154 # stimulus_left and the rest come from ombrevast_layout
set -euo pipefail

# A display of its own, so that the session holds nothing but what this starts.
if [[ -z ${XVFB_PID:-} ]]; then
    exec sh "$(dirname "$0")/../../tools/with-xvfb.sh" -s 1400x1100x24 -- bash "$0" "$@"
fi

ombrevast=$1
screencheck=$2
layout=$3
shots=${4:-}
no_runtime_dir=${OMBREVAST_REALWINDOW_NO_RUNTIME_DIR:-}

. "$(dirname "$0")/../../tests/lib/checks.sh"
need_tools xdotool xprop xwininfo import timeout

work=$(mktemp -d)
app_pid=""
# Every process the program starts inherits this mark in its environment,
# even one that detaches itself from the program.
mark="OMBREVAST_REALWINDOW_RUN=$(basename "$work")"
# shellcheck source=ui/tests/marked.sh
. "$(dirname "$0")/marked.sh"

cleanup() {
    local line
    if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
    # A test that fails on what was left behind still leaves nothing itself.
    while read -r line; do
        kill "${line%% *}" 2>/dev/null || true
    done < <(marked_processes)
    rm -rf "$work"
}
trap cleanup EXIT

home="$work/home"
mkdir -p "$home" "$work/tmp" "$work/xdg/config" "$work/xdg/data" "$work/xdg/cache" \
    "$work/xdg/state" "$work/xdg/runtime"
chmod 700 "$work/xdg/runtime"

# Where the controls lie: stimulus_left, stimulus_top, stimulus_width, ...
layout_lines=$("$layout") || fail "$layout failed"
eval "$layout_lines"

# A bare X session: no session bus address, as on a desktop that starts none.
runtime=(XDG_RUNTIME_DIR="$work/xdg/runtime")
[[ -z $no_runtime_dir ]] || runtime=()
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" TMPDIR="$work/tmp" "$mark" \
    XDG_CONFIG_HOME="$work/xdg/config" XDG_DATA_HOME="$work/xdg/data" \
    XDG_CACHE_HOME="$work/xdg/cache" XDG_STATE_HOME="$work/xdg/state" \
    "${runtime[@]}" QT_QPA_PLATFORM=xcb \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
    ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
    "$ombrevast" >"$work/ombrevast.log" 2>&1 &
app_pid=$!

windows=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ombrevast') ||
    fail "no window appeared: $(cat "$work/ombrevast.log")"
window=${windows%%$'\n'*}
xdotool windowfocus --sync "$window"

# The caption, character for character (an ideographic space after the
# program's name), and the application icon on the window.
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Ombrevast　Quellinor 2017/4/16" ] || fail "window caption is '$caption'"
xprop -id "$window" _NET_WM_ICON >"$work/icon.txt"
grep -q '^_NET_WM_ICON(CARDINAL) = ' "$work/icon.txt" || fail "the window has no icon"

# Waits until the stimulus view shows what `want` matches (a pattern over the
# checker's answer), and prints the answer. A screenshot that could not be
# taken or read is tried again, and reported with ImageMagick's or the
# checker's own words if it never could.
shows() {
    local want=$1 seen="" status
    for _ in $(seq 100); do
        if ! import -window "$window" "$work/shot.png" 2>"$work/tool.log"; then
            seen="no screenshot: import: $(cat "$work/tool.log")"
            sleep 0.1
            continue
        fi
        status=0
        seen=$("$screencheck" "$work/shot.png" "$stimulus_left" "$stimulus_top" \
            2>"$work/tool.log") || status=$?
        # 1 is "no picture of the program's there"; anything else is a fault.
        if [ "$status" -gt 1 ]; then
            seen="no answer: $(basename "$screencheck") exited $status: $(cat "$work/tool.log")"
        fi
        # shellcheck disable=SC2053
        if [[ $seen == $want ]]; then
            echo "$seen"
            return 0
        fi
        sleep 0.1
    done
    fail "the stimulus view shows '$seen', expected '$want'"
}

shows reference >/dev/null
[ -n "$shots" ] && cp "$work/shot.png" "$shots/start-screen.png"

# Answers typed with Alt or Ctrl held, and Esc, do nothing: the reference
# picture stays.
xdotool key alt+y alt+n ctrl+y Escape
sleep 0.5
shows reference >/dev/null

# One run: the first y starts it; thirteen answers, each for a level not
# shown before in this run; after the last the reference picture is back.
xdotool key y
seen_levels=" "
previous=$(shows 'level *')
seen_levels+="${previous#level } "

# By now the stimuli are on the X server, and the stimulus view shows the
# server's copy: a window of the picture's size at the view's corner,
# viewable, so the pixels checked above and below are that path's.
server_copy=""
while read -r id rest; do
    [[ $rest == *" ${stimulus_width}x${stimulus_height}+0+0 "* ]] || continue
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then server_copy=$id; fi
done < <(xwininfo -tree -root | grep -E '^ +0x[0-9a-f]+ ')
[[ -n $server_copy ]] || fail "the stimulus view does not show the X server's copy of the picture"
for step in $(seq 2 "$level_count"); do
    if (( step % 2 )); then key=y; else key=n; fi
    xdotool key "$key"
    for _ in $(seq 50); do
        now=$(shows 'level *')
        [ "$now" != "$previous" ] && break
        sleep 0.1
    done
    level=${now#level }
    [[ $seen_levels == *" $level "* ]] && fail "level $level shown twice in one run"
    seen_levels+="$level "
    previous=$now
done
xdotool key y
shows reference >/dev/null
[ -n "$shots" ] && cp "$work/shot.png" "$shots/finished-run.png"
echo "levels in the order shown:$seen_levels"

xdotool key c
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/ombrevast.log")"

# Whatever the program started has had its chance to end with it.
left_running=""
for _ in $(seq 30); do
    left_running=$(marked_processes)
    [[ -z $left_running ]] && break
    sleep 0.1
done
left_files=$(find "$home" "$work/tmp" "$work/xdg" -mindepth 1 ! -path "$work/xdg/config" \
    ! -path "$work/xdg/data" ! -path "$work/xdg/cache" ! -path "$work/xdg/state" \
    ! -path "$work/xdg/runtime" -print)
problems=""
[[ -z $left_running ]] || problems+=$'\nprocesses outlived the program:\n'"$left_running"
[[ -z $left_files ]] || problems+=$'\nfiles left behind:\n'"$left_files"
# Qt's complaint about a session without a runtime folder, say.
runtime_warnings=$(grep -F 'XDG_RUNTIME_DIR' "$work/ombrevast.log") || [ $? -eq 1 ] ||
    fail "cannot read the program's output $work/ombrevast.log"
[[ -z $runtime_warnings ]] || problems+=$'\nwarnings on standard error:\n'"$runtime_warnings"
[[ -z $problems ]] || fail "one run went as it should, but the program left things behind:$problems"
echo "realwindow: one run shown pixel for pixel, closed with c, status 0, nothing left running or written${no_runtime_dir:+, in a session without XDG_RUNTIME_DIR}"
