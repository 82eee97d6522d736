#!/bin/bash
# A study recorded by real launches of the lab edition, typed into with
# xdotool under an X server, then checked by the official BIDS validator:
# three participants with sessions, one launch killed with kill -9 and
# started again, one started from the start dialog, and one record given an
# unfinished last line by hand, as a power cut leaves it, before its next
# launch. The validator must find no error, and warn of nothing but what
# docs/experimenter.md lists.
#   bidstest.sh OMBREVAST_LAB BIDS_VALIDATOR
# With BIDSTEST_KEEP=FOLDER the dataset is copied there at the end.
# Needs an X display (tools/with-xvfb.sh gives one), xdotool and node; the
# validator is installed by tools/install-bids-validator.sh.
set -euo pipefail

. "$(dirname "$0")/../../tests/lib/checks.sh"
[ $# -eq 2 ] || fail "usage: bidstest.sh OMBREVAST_LAB BIDS_VALIDATOR"
lab=$1
validator=$2
need_tools xdotool xset xev
need_validator "$validator"
need_x_display
# Single presses only, however loaded the machine.
xset r off

work=$(mktemp -d)
app_pid=""
# The server resets when its last client leaves, and a launch that connects
# just then is refused: this client stays for the whole test.
xev -root -event property >/dev/null 2>&1 &
keeper_pid=$!
cleanup() {
    kill "$keeper_pid" 2>/dev/null || true
    if [ -n "${BIDSTEST_KEEP:-}" ] && [ -d "$work/study" ]; then
        rm -rf "$BIDSTEST_KEEP"
        cp -a "$work/study" "$BIDSTEST_KEEP"
    fi
    if [ -n "$app_pid" ]; then
        kill -9 "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
study="$work/study"
log="$work/lab.log"

record_of() { # participant session
    echo "$study/sub-$1/ses-$2/beh/sub-$1_ses-$2_task-colourconstancy_beh.tsv"
}

start_lab() {
    env -i PATH="$PATH" DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} \
        HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        "$lab" "$@" >"$log" 2>&1 &
    app_pid=$!
}

# By name, and then by process: this xdotool takes --pid alone and drops
# --name beside it. Searched for again and again rather than with --sync: a
# window that goes while xdotool walks the tree ends that search with an X
# error.
focus_window() { # name pattern
    local window="" candidate
    for _ in $(seq 300); do
        for candidate in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
            if [ "$(xdotool getwindowpid "$candidate" 2>/dev/null)" = "$app_pid" ]; then
                window=$candidate
            fi
        done
        [ -n "$window" ] && break
        kill -0 "$app_pid" 2>/dev/null || fail "the lab edition ended before '$1': $(cat "$log")"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window '$1': $(cat "$log")"
    xdotool windowfocus --sync "$window"
}

rows_in() {
    if [ -f "$1" ]; then echo $(($(wc -l <"$1") - 1)); else echo 0; fi
}

# One run: Enter starts it (or the next one), then `answers` keys Y, N, y
# or n, each waited for until its row is in the record.
run() { # record answers
    local tsv=$1 answers=$2 before i
    before=$(rows_in "$tsv")
    xdotool key Return
    for i in $(seq "$answers"); do
        xdotool key "$(echo y N n Y | cut -d' ' -f$((1 + i % 4)))"
        for _ in $(seq 2000); do
            [ "$(rows_in "$tsv")" -ge $((before + i)) ] && break
            sleep 0.005
        done
        [ "$(rows_in "$tsv")" -ge $((before + i)) ] || fail "row $i did not reach $tsv"
    done
}

close_lab() { # closed with the C key, as the experimenter closes it
    xdotool key c
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" -eq 0 ] || fail "the lab edition ended with status $status: $(cat "$log")"
}

kill_lab() {
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

# Whole rows only, thirteen fields each, and the runs numbered as given, with
# the number of rows of each: "1:13 2:5 3:13".
check_record() { # record runs
    local tsv=$1 want=$2 got bad
    [ -z "$(tail -c1 "$tsv")" ] || fail "$tsv does not end in a newline"
    bad=$(awk -F'\t' 'NF != 13 { print NR": "$0 }' "$tsv")
    [ -z "$bad" ] || fail "$tsv has lines without thirteen fields: $bad"
    got=$(awk -F'\t' 'NR > 1 { n[$4]++ } END { for (r in n) print r":"n[r] }' "$tsv" |
        sort -n | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$want" ] || fail "$tsv: runs $got, expected $want"
}

# Participant 01, session 1: a run and a part of one, closed.
start_lab --participant 01 --session 1 --output-dir "$study"
focus_window Quellinor
run "$(record_of 01 1)" 13
run "$(record_of 01 1)" 4
close_lab
check_record "$(record_of 01 1)" "1:13 2:4"

# Session 2: killed in its second run, then started again, where the runs go on.
start_lab --participant 01 --session 2 --output-dir "$study"
focus_window Quellinor
run "$(record_of 01 2)" 13
run "$(record_of 01 2)" 5
kill_lab
start_lab --participant 01 --session 2 --output-dir "$study"
focus_window Quellinor
run "$(record_of 01 2)" 13
close_lab
check_record "$(record_of 01 2)" "1:13 2:5 3:13"

# Participant 02 from the start dialog, the folder given on the command line.
start_lab --output-dir "$study"
# Its title "Ombrevast ラボ版　記録の設定", told from the main window's by the
# ASCII space (xdotool's patterns do not take UTF-8 in every locale).
focus_window '^Ombrevast '
xdotool type --delay 20 02
xdotool key Tab
xdotool type --delay 20 1
xdotool key Return
focus_window Quellinor
run "$(record_of 02 1)" 13
close_lab

# A power cut in the middle of a row: its beginning, without a newline.
tsv=$(record_of 02 1)
fragment=$(sed -n 2p "$tsv" | cut -c1-47)
printf '%s' "$fragment" >>"$tsv"
start_lab --participant 02 --session 1 --output-dir "$study"
focus_window Quellinor
fragments="${tsv%.tsv}_fragments.txt"
grep -qF "moved to $fragments" "$log" || fail "the launch did not say where the line went: $(cat "$log")"
run "$tsv" 13
close_lab
check_record "$tsv" "1:13 2:13"
[ "$(tail -n1 "$fragments")" = "$fragment" ] || fail "$fragments does not end in the line cut off"

start_lab --participant 03 --session 1 --output-dir "$study"
focus_window Quellinor
run "$(record_of 03 1)" 13
close_lab
check_record "$(record_of 03 1)" "1:13"

expected=$(printf 'participant_id\nsub-01\nsub-02\nsub-03')
[ "$(cat "$study/participants.tsv")" = "$expected" ] ||
    fail "participants.tsv: $(cat "$study/participants.tsv")"

echo "bidstest: the dataset, made by 7 launches:"
(cd "$study" && find . -type f | sort | sed 's/^/  /')

bash "$(dirname "$0")/bidsvalidate.sh" "$study" "$validator"
