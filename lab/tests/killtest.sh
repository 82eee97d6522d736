#!/bin/bash
# kill -9 at random moments while runs are typed into the real program: every
# time, the record holds complete rows only, and exactly the answered steps.
#   killtest.sh OMBREVAST_LAB [LAUNCHES] [SEED]
# Needs an X display (DISPLAY; tools/with-xvfb.sh gives one) and xdotool. All launches write to one record,
# so each also checks that the next launch appends to what a killed one left.
# Prints the number of launches killed and of answered steps found.
set -euo pipefail

. "$(dirname "$0")/../../tests/lib/checks.sh"
[ $# -ge 1 ] || fail "usage: killtest.sh OMBREVAST_LAB [LAUNCHES] [SEED]"
lab=$1
launches=${2:-8}
seed=${3:-$$}
need_tools xdotool xset
need_x_display
RANDOM=$seed
# A key held past the repeat delay, as a loaded machine can make it, would
# repeat; the test types single presses.
xset r off

work=$(mktemp -d)
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then
        kill -9 "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
rec="$work/records"
tsv="$rec/sub-K1/beh/sub-K1_task-colourconstancy_beh.tsv"

lines_in() {
    if [ -f "$tsv" ]; then wc -l <"$tsv"; else echo 0; fi
}

total=0
for launch in $(seq "$launches"); do
    env -i PATH="$PATH" DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} \
        HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM=xcb \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        "$lab" --participant K1 --output-dir "$rec" >"$work/lab.log" 2>&1 &
    app_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Ombrevast' |
        head -n1) || fail "launch $launch: no window: $(cat "$work/lab.log")"
    xdotool windowfocus --sync "$window"
    before=$(lines_in)
    [ "$before" -ge 1 ] || fail "launch $launch: no header in $tsv"

    # The window's procedure, for what each key must leave in the record:
    # step 0 before a run, 1..13 a stimulus on show, 14 the run is over.
    # Runs are numbered on from the highest in the record.
    step=0
    run=$(awk -F'\t' 'NR > 1 && $4 > m { m = $4 } END { print m + 0 }' "$tsv")
    expected=()
    acked=0
    keys=$((1 + RANDOM % 45))
    for i in $(seq "$keys"); do
        if [ "$step" -eq 14 ] && [ $((RANDOM % 2)) -eq 0 ] || [ $((RANDOM % 12)) -eq 0 ]; then
            key=Return
        else
            key=$(echo y n Y N | cut -d' ' -f$((1 + RANDOM % 4)))
        fi
        row=""
        if [ "$key" = Return ] && [ "$step" -eq 14 ]; then
            step=1 # the next run's first stimulus is on show at once
        elif [ "$step" -ge 1 ] && [ "$step" -le 13 ]; then
            [ "$step" -eq 1 ] && run=$((run + 1))
            if [ "$key" = Return ]; then
                row="$run $step n/a n/a"
            else
                row="$run $step ${key^^} $key"
            fi
            step=$((step + 1))
        elif [ "$step" -eq 0 ]; then
            step=1
        fi
        [ -n "$row" ] && expected+=("$row")

        xdotool key "$key"
        if [ "$i" -lt "$keys" ]; then
            # Now and then wait until the row is in the file: from then on it must stay.
            if [ -n "$row" ] && [ $((RANDOM % 2)) -eq 0 ]; then
                for _ in $(seq 2000); do
                    [ "$(lines_in)" -ge $((before + ${#expected[@]})) ] && break
                    sleep 0.005
                done
                [ "$(lines_in)" -ge $((before + ${#expected[@]})) ] ||
                    fail "launch $launch: row ${#expected[@]} did not appear"
                acked=${#expected[@]}
            fi
        else
            sleep "0.0$((RANDOM % 30))"
        fi
    done
    kill -9 "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""

    # Complete rows only: a newline at the end, thirteen fields on every line.
    [ -z "$(tail -c1 "$tsv")" ] || fail "launch $launch: the record does not end in a newline"
    bad=$(awk -F'\t' 'NF != 13 { print NR": "$0 }' "$tsv")
    [ -z "$bad" ] || fail "launch $launch: lines without thirteen fields: $bad"
    after=$(lines_in)
    found=$((after - before))
    # The new rows are the answered steps, in order, as typed.
    got=$(tail -n "+$((before + 1))" "$tsv" | awk -F'\t' '{ print $4" "$5" "$8" "$9 }')
    want=$(for ((j = 0; j < found && j < ${#expected[@]}; j++)); do echo "${expected[$j]}"; done)
    if [ "$found" -lt "$acked" ] || [ "$found" -gt ${#expected[@]} ]; then
        fail "launch $launch: $found new rows, expected $acked to ${#expected[@]}:
$got
expected (run position response key):
$(printf '%s\n' "${expected[@]}")"
    fi
    [ "$got" = "$want" ] || fail "launch $launch: rows differ:
$got
expected:
$want"
    # One launch value per launch, every level once per run, stim_file from level.
    [ "$(tail -n "+$((before + 1))" "$tsv" | cut -f3 | sort -u | wc -l)" -le 1 ] ||
        fail "launch $launch: more than one launch value"
    dup=$(tail -n "+$((before + 1))" "$tsv" | awk -F'\t' '
        seen[$4" "$6]++ { print "level " $6 " twice in run " $4 }
        sprintf("Image%02d.bmp", $6) != $7 { print "stim_file " $7 " for level " $6 }')
    [ -z "$dup" ] || fail "launch $launch: $dup"
    total=$((total + found))
done
echo "killtest: seed $seed, $launches launches killed with kill -9 at random moments," \
    "$total answered steps, every one in the record as a complete row"
