#!/bin/bash
# The program under real X input, on the display that tools/with-xvfb.sh gives
# it (at least 2600x2100, for the doubled window):
#   1. Space held for a second on a focused button clicks it exactly once,
#      with three CPU-bound processes running beside it, six times over;
#   2. a press of the secondary or middle mouse button on the close button
#      does not focus it: the Enter that follows starts the run;
#   3. the desktop's density as GNOME states it (Xft.dpi in the resource
#      database) enlarges the window by a whole factor, and the stimulus is
#      replicated by whole pixels.
#   xinput.sh OMBREVAST SCREENCHECK LAYOUT
# LAYOUT is ombrevast_layout, which says where the controls lie.
# shellcheck disable=SC2154 # stimulus_left and the rest come from ombrevast_layout
set -euo pipefail

ombrevast=$1
screencheck=$2
layout=$3
. "$(dirname "$0")/../../tests/lib/checks.sh"
need_tools xdotool xrdb import convert compare
need_x_display

work=$(mktemp -d)
app_pid=""
hogs=()
# What the program starts carries this mark, so that the test looks at its
# own processes only, never at another program's session bus.
mark="OMBREVAST_XINPUT_RUN=$(basename "$work")"
# shellcheck source=ui/tests/marked.sh
. "$(dirname "$0")/marked.sh"
cleanup() {
    local line
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    for hog in "${hogs[@]}"; do kill -KILL "$hog" 2>/dev/null || true; done
    while read -r line; do
        kill "${line%% *}" 2>/dev/null || true
    done < <(marked_processes)
    rm -rf "$work"
}
trap cleanup EXIT

# Where the controls lie: stimulus_left, close_button_centre_x, client_width, ...
layout_lines=$("$layout") || fail "$layout failed"
eval "$layout_lines"

# Starts the program with a fresh home and no session bus, and waits for its window.
start() {
    rm -rf "$work/home"
    mkdir -p "$work/home/runtime"
    chmod 700 "$work/home/runtime"
    env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime" \
        QT_QPA_PLATFORM=xcb "$mark" \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        "$ombrevast" >"$work/ombrevast.log" 2>&1 &
    app_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ombrevast' | head -n1) ||
        fail "no window appeared: $(cat "$work/ombrevast.log")"
    xdotool windowfocus --sync "$window"
}

# Closes the program with c and checks that it ended well.
finish() {
    xdotool key c
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/ombrevast.log")"
}

# What the stimulus view shows at 1:1: "reference", "level K" or "none", or
# why there is no answer (a screenshot ImageMagick could not take, a fault of
# the checker), which the callers report if it lasts.
picture() {
    local status=0 seen
    import -window "$window" "$work/shot.png" 2>"$work/tool.log" || {
        echo "no screenshot: import: $(cat "$work/tool.log")"
        return 0
    }
    seen=$("$screencheck" "$work/shot.png" "$stimulus_left" "$stimulus_top" 2>"$work/tool.log") ||
        status=$?
    if [ "$status" -gt 1 ]; then
        seen="no answer: $(basename "$screencheck") exited $status: $(cat "$work/tool.log")"
    fi
    echo "$seen"
}

# Whether `picture` saw one of the program's pictures, or nothing of the program's.
seen_picture() {
    [ "$1" = reference ] || [[ $1 == "level "* ]]
}

# Waits until the stimulus view shows a picture other than $1, and prints it.
changes_from() {
    local now
    for _ in $(seq 200); do
        now=$(picture)
        if [ "$now" != "$1" ] && seen_picture "$now"; then
            echo "$now"
            return 0
        fi
        sleep 0.05
    done
    fail "the stimulus view stayed at '$1' (last seen: $now)"
}

# Types y until the run is over and prints how many answers that took. Every
# step shows a level not shown before in the run, so each answer is seen as a
# change of picture.
answers_to_end() {
    local shown=$1 count=0
    while [ "$shown" != reference ]; do
        xdotool key y
        shown=$(changes_from "$shown")
        count=$((count + 1))
        [ "$count" -le 14 ] || fail "the run did not end after 14 answers"
    done
    echo "$count"
}

echo "== held Space under load"
start
# The load runs during each hold and is stopped while the answers are
# counted, which only needs the screen.
for _ in 1 2 3; do
    sh -c 'while :; do :; done' &
    hogs+=($!)
done
kill -STOP "${hogs[@]}"
clicks=()
shown=reference
for round in 1 2 3 4 5 6; do
    if [ "$round" -gt 1 ]; then
        # Run over: Enter on the focused next-run button starts the next run
        # at its first stimulus, with the focus back on the start button.
        xdotool key Return
        shown=$(changes_from reference)
        first_step=1
    else
        first_step=0
    fi
    kill -CONT "${hogs[@]}"
    xdotool keydown space
    sleep 1
    xdotool keyup space
    kill -STOP "${hogs[@]}"
    shown=$(changes_from "$shown")
    answered=$(answers_to_end "$shown")
    # From step s, 14 - s answers end the run.
    clicks+=($((14 - answered - first_step)))
done
kill -KILL "${hogs[@]}"
hogs=()
echo "clicks per one-second hold: ${clicks[*]}"
for c in "${clicks[@]}"; do
    [ "$c" -eq 1 ] || fail "a held Space clicked $c times (all holds: ${clicks[*]})"
done
finish

echo "== secondary and middle presses do not focus"
start
for button in 3 2; do
    # Pressed and released on the close button's centre.
    xdotool mousemove --window "$window" "$close_button_centre_x" "$close_button_centre_y" \
        click "$button"
done
xdotool key Return
shown=$(changes_from reference)
kill -0 "$app_pid" 2>/dev/null || fail "Enter after a secondary press closed the program"
echo "after the presses, Enter started the run: $shown"
finish

echo "== the desktop's density"
# A desktop session keeps a client on the display; without one the server
# resets when the last client leaves and forgets the resource database.
xprop -root -spy >/dev/null &
session_pid=$!
# dpi, then how many times the window's size it must be
single=${client_width}x${client_height}
doubled=$((2 * client_width))x$((2 * client_height))
for row in "192 $doubled" "144 $doubled" "120 $single"; do
    read -r dpi size <<<"$row"
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
    start
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
    [ "$geometry" = "$size" ] || fail "Xft.dpi $dpi: window $geometry, expected $size"
    if [ "$size" = "$doubled" ]; then
        # The stimulus view at twice its place and size; each 2 x 2 block one
        # pixel of the reference picture, with no colour mixed in. Tried until
        # the first frame is on the screen.
        crop=$((2 * stimulus_width))x$((2 * stimulus_height))+$((2 * stimulus_left))+$((2 * stimulus_top))
        seen=none
        for _ in $(seq 100); do
            import -window "$window" "$work/shot.png"
            convert "$work/shot.png" -crop "$crop" +repage "$work/doubled.png"
            convert "$work/doubled.png" -sample 50% "$work/halved.png"
            seen=$("$screencheck" "$work/halved.png" 0 0) || true
            [ "$seen" = reference ] && break
            sleep 0.1
        done
        [ "$seen" = reference ] || fail "Xft.dpi $dpi: the doubled stimulus view shows '$seen'"
        convert "$work/halved.png" -sample 200% "$work/replicated.png"
        differing=$(compare -metric AE "$work/doubled.png" "$work/replicated.png" null: 2>&1) || true
        [ "$differing" = 0 ] || fail "Xft.dpi $dpi: $differing pixels are not whole-pixel copies"
    fi
    echo "Xft.dpi $dpi: window $geometry"
    finish
done
xrdb -nocpp -remove
kill "$session_pid"

# Every launch has ended: a process of the program's still running (a session
# bus it started, say) was left behind.
left_running=$(marked_processes)
[ -z "$left_running" ] || fail "the program left these running: $left_running"

left=$(find "$work/home" -mindepth 1 ! -path "$work/home/runtime" -print)
[ -z "$left" ] || fail "files left behind: $left"
echo "$me: Space clicks once per hold under load, only the primary press focuses, density followed"
