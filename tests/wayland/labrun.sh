#!/bin/bash
# The lab edition on GNOME's compositor: a headless mutter of its own with
# Xwayland beside it (tools/with-mutter.sh --xwayland), answers typed through
# mutter's remote-desktop API (tools/mutter-keys.py), and the study the
# launches recorded checked by the official BIDS validator.
#   labrun.sh OMBREVAST_LAB BIDS_VALIDATOR [SCALE]
# Participant 01: two sessions on Wayland itself (the second killed with
# kill -9 in its second run and started again), whose sidecars say Wayland;
# participant 02: QT_QPA_PLATFORM=xcb, so on Xwayland, where the lab edition
# must say how to start it natively. With SCALE (2), the monitor has that
# output scale, and the first launch alone is made: its sidecar must give
# that scale factor.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
scale=${3:-1}
size=1600x1200
[[ $scale == 1 ]] || size=2800x2200
on_mutter -s "$size" --scale "$scale" --xwayland -- "$@"

lab=$1
validator=$2
window='Quellinor'

start_session KILL
fail_details() {
    if [[ -s $work/lab.log ]]; then sed 's/^/    lab: /' "$work/lab.log"; fi
}
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
study="$work/study"

record_of() { # participant session
    echo "$study/sub-$1/ses-$2/beh/sub-$1_ses-$2_task-colourconstancy_beh.tsv"
}
rows_in() {
    if [[ -f $1 ]]; then echo $(($(wc -l <"$1") - 1)); else echo 0; fi
}

start_lab() { # [VARIABLE=value...] -- ARGUMENT...
    split_at_dashes "$@"
    clean_env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        WAYLAND_DISPLAY="$socket" DISPLAY="$DISPLAY" XAUTHORITY="$XAUTHORITY" \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "${before[@]}" "$lab" "${after[@]}" >"$work/lab.log" 2>&1 &
    app_pid=$!
}

type_keys() {
    "$python" "$typer" --window "$window" "$@" || fail "could not type $*"
}

# One run: Enter starts it (or the next one), then `answers` keys typed in one
# go, Y, N, y and n by turns; then every row waited for in the record.
run() { # record answers
    local tsv=$1 answers=$2 before keys=(Return) i
    before=$(rows_in "$tsv")
    for i in $(seq "$answers"); do
        keys+=("$(echo y shift+n n shift+y | cut -d' ' -f$((1 + i % 4)))")
    done
    type_keys "${keys[@]}"
    for _ in $(seq 200); do
        [[ $(rows_in "$tsv") -ge $((before + answers)) ]] && break
        kill -0 "$app_pid" 2>/dev/null || fail "the lab edition ended in a run"
        sleep 0.05
    done
    [[ $(rows_in "$tsv") -eq $((before + answers)) ]] ||
        fail "$answers answers typed, $tsv has $(($(rows_in "$tsv") - before)) new rows"
}

close_lab() {
    type_keys c
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    [[ $status -eq 0 ]] || fail "the lab edition ended with status $status"
}

# What the record's sidecar says of the screen: "Wayland XWayland ScaleFactor".
timing_of() { # record
    "$python" -c '
import json, sys
timing = json.load(open(sys.argv[1]))["Timing"]
print(timing["Wayland"], timing["XWayland"], timing["ScaleFactor"])
' "${1%.tsv}.json" || fail "cannot read the sidecar of $1"
}
platform_of_lab() {
    local maps
    maps=$(cat "/proc/$app_pid/maps") || fail "cannot read the lab edition's maps"
    case $maps in
    *libqxcb.so*) echo xcb ;;
    *libqwayland-generic.so*) echo wayland ;;
    *) echo none ;;
    esac
}

# Participant 01, session 1, natively: a run and a part of one.
start_lab -- --participant 01 --session 1 --output-dir "$study"
run "$(record_of 01 1)" 13
[[ $(platform_of_lab) == wayland ]] || fail "the lab edition is not on Wayland"
run "$(record_of 01 1)" 4
close_lab
[[ $(timing_of "$(record_of 01 1)") == "True False $scale"* ]] ||
    fail "the sidecar says Wayland, XWayland, ScaleFactor: $(timing_of "$(record_of 01 1)")"

if [[ $scale != 1 ]]; then
    echo "labrun: a run at scale $scale, recorded as such"
    bash "$here/../../lab/tests/bidsvalidate.sh" "$study" "$validator"
    exit 0
fi

# Session 2: killed in its second run, then started again.
start_lab -- --participant 01 --session 2 --output-dir "$study"
run "$(record_of 01 2)" 13
run "$(record_of 01 2)" 5
kill -9 "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
start_lab -- --participant 01 --session 2 --output-dir "$study"
run "$(record_of 01 2)" 13
close_lab
runs=$(awk -F'\t' 'NR > 1 { n[$4]++ } END { for (r in n) print r":"n[r] }' "$(record_of 01 2)" |
    sort -n | tr '\n' ' ')
[[ $runs == "1:13 2:5 3:13 " ]] || fail "session 2 holds runs $runs"

# Participant 02 on Xwayland: the warning says how to start natively.
start_lab QT_QPA_PLATFORM=xcb -- --participant 02 --session 1 --output-dir "$study"
run "$(record_of 02 1)" 13
[[ $(platform_of_lab) == xcb ]] || fail "QT_QPA_PLATFORM=xcb did not keep the lab edition on X11"
grep -q 'XWayland' "$work/lab.log" || fail "no warning of Xwayland"
grep -qF 'start the program with QT_QPA_PLATFORM=wayland' "$work/lab.log" ||
    fail "the Xwayland warning does not say how to start natively"
close_lab
[[ $(timing_of "$(record_of 02 1)") == "False True"* ]] ||
    fail "on Xwayland the sidecar says Wayland, XWayland, ScaleFactor: $(timing_of "$(record_of 02 1)")"

echo "labrun: the dataset, made by 4 launches on mutter (scale $scale):"
(cd "$study" && find . -type f | sort | sed 's/^/  /')
bash "$here/../../lab/tests/bidsvalidate.sh" "$study" "$validator"
