#!/bin/bash
# Attacks on the records folder, made with the real lab edition under an X
# server and typed into with real key events (xdotool):
#  - a link (to a file or a folder), a FIFO or a folder planted at every path
#    of the dataset: refused with exit status 2, before any window, naming
#    it, and nothing written anywhere;
#  - the records folder on a tmpfs that fills up at a random moment of a
#    session, closed with C (exit status 3, a box to dismiss) or killed with
#    kill -9: every answer is in the record or in the rescue file, and the
#    next launch adds the rescued ones to the record;
#  - a last row without its newline: it stays in the record;
#  - SIGTERM, SIGINT and SIGHUP: the answers are in the record and the
#    private runtime folder is gone.
# Each case checks that nothing changed in its own HOME, state, temporary and
# planted-target folders beyond the rescue file.
#   attacktest.sh OMBREVAST_LAB [SEED]
# ATTACKS picks the groups, out of "links newline signals disk" (all by default).
# Needs an X display (tools/with-xvfb.sh gives one), xdotool and xset. The
# full-disk cases mount a tmpfs, which needs root; elsewhere they are skipped
# and said so.
set -euo pipefail

. "$(dirname "$0")/../../tests/lib/checks.sh"
[ $# -ge 1 ] || fail "usage: attacktest.sh OMBREVAST_LAB [SEED]"
lab=$1
seed=${2:-$$}
RANDOM=$seed
need_tools xdotool xset
need_x_display
xset r off
attacks=${ATTACKS:-links newline signals disk}
wants() {
    case " $attacks " in *" $1 "*) return 0 ;; esac
    return 1
}

work=$(mktemp -d)
app_pid=""
mounted=""
cleanup() {
    if [ -n "$app_pid" ]; then
        kill -9 "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    if [ -n "$mounted" ]; then
        umount "$mounted" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

stem_of() { # participant [session]
    if [ -n "${2:-}" ]; then echo "sub-$1_ses-$2_task-colourconstancy_beh"; else echo "sub-$1_task-colourconstancy_beh"; fi
}

# A case's own folders: home, state, temp, planted targets, records.
new_case() {
    case_dir="$work/$1"
    home="$case_dir/home"
    state="$case_dir/state"
    tmp="$case_dir/tmp"
    targets="$case_dir/targets"
    rec="$case_dir/records"
    mkdir -p "$home" "$state" "$tmp" "$targets/folder" "$rec"
    printf 'export PS1=mine\n' >"$home/.bashrc"
    printf 'the user'"'"'s own\n' >"$targets/file"
}

# What the folders hold: every path, kind, size, time and link target.
snapshot() {
    # A folder's own time and size change with any entry made and removed again.
    find "$@" \( -type d -printf '%p d\n' \) -o -printf '%p %y %s %T@ %l\n' | sort
}

# Starts the program on the case's folders; no XDG_RUNTIME_DIR, so that it
# makes its own runtime folder in the case's temporary folder. A script's
# background commands ignore SIGINT; the program gets it as from a terminal.
start() {
    env --default-signal=INT -i PATH="$PATH" DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} \
        HOME="$home" XDG_STATE_HOME="$state" TMPDIR="$tmp" QT_QPA_PLATFORM=xcb \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        "$lab" "$@" --output-dir "$rec" >"$case_dir/out.log" 2>"$case_dir/err.log" &
    app_pid=$!
}

window_of() {
    timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Ombrevast' |
        head -n1 || fail "$1: no window: $(cat "$case_dir/err.log")"
}

# Waits for the program; its exit status in `status`.
finish() {
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
}

# Waits as finish does, for at most `seconds`: a program that opened its
# window instead of refusing would wait for keys for ever.
finish_within() { # seconds
    local _
    for _ in $(seq $(($1 * 20))); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$app_pid" 2>/dev/null && fail "$case_name: still running after $1 s: $(cat "$case_dir/err.log")"
    finish
}

lines_in() { # file
    if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi
}

# Types `count` answers from the start of a run (Return starts it, Return
# after the thirteenth starts the next), appending "run position key" to
# the array `typed`. `run` is the run before.
type_answers() { # count
    local i
    for i in $(seq "$1"); do
        if [ "$step" -eq 0 ] || [ "$step" -eq 14 ]; then
            xdotool key Return
            step=1
            run=$((run + 1))
        fi
        local key
        key=$(echo y n | cut -d' ' -f$((1 + RANDOM % 2)))
        xdotool key "$key"
        typed+=("$run $step $key")
        step=$((step + 1))
    done
}

# The answers a file holds, as "run position key".
answers_in() { # file...
    local f
    for f in "$@"; do
        [ -f "$f" ] && awk -F'\t' '$1 ~ /^sub-/ { print $4" "$5" "$9 }' "$f"
    done
    return 0
}

wait_for_lines() { # file count
    local _
    for _ in $(seq 2000); do
        [ "$(lines_in "$1")" -ge "$2" ] && return 0
        sleep 0.005
    done
    fail "$case_name: $1 did not reach $2 lines"
}

# --- A first launch makes a dataset to plant links into ----------------------
case_name=template
new_case template
start --participant A1 --session 1
window=$(window_of template)
xdotool windowfocus --sync "$window"
step=0 run=0 typed=()
type_answers 3
tsv_rel="sub-A1/ses-1/beh/$(stem_of A1 1).tsv"
wait_for_lines "$rec/$tsv_rel" 4
xdotool key c
finish
[ "$status" -eq 0 ] || fail "template: exit status $status: $(cat "$case_dir/err.log")"
template="$rec"
beh_rel="sub-A1/ses-1/beh"
stem=$(stem_of A1 1)

# --- Links, FIFOs and folders where the dataset's files and folders belong ----
# Each: the path planted, and what: file-link, folder-link, fifo, folder.
plants=(
    "dataset_description.json file-link"
    "README file-link"
    "participants.tsv file-link"
    "participants.json file-link"
    ".bidsignore file-link"
    "sub-A1 folder-link"
    "sub-A1/ses-1 folder-link"
    "$beh_rel folder-link"
    "$beh_rel/$stem.tsv file-link"
    "$beh_rel/$stem.json file-link"
    "$beh_rel/${stem}_fragments.txt file-link"
    "participants.tsv fifo"
    "dataset_description.json folder"
    "$beh_rel/$stem.tsv fifo"
)
n=0
wants links || plants=()
for plant in "${plants[@]}"; do
    n=$((n + 1))
    path=${plant% *}
    what=${plant##* }
    case_name="plant $n ($what at $path)"
    new_case "plant$n"
    cp -a "$template/." "$rec/"
    # A last line cut short, which the launch would move to the fragments file.
    printf 'sub-A1\t1\tcut' >>"$rec/$tsv_rel"
    case $what in
    file-link)
        if [ -d "$rec/$path" ]; then rm -rf "${rec:?}/$path"; else rm -f "$rec/$path"; fi
        ln -s "$home/.bashrc" "$rec/$path"
        ;;
    folder-link)
        mv "$rec/$path" "$targets/folder/moved"
        ln -s "$targets/folder/moved" "$rec/$path"
        ;;
    fifo)
        rm -f "$rec/$path"
        mkfifo "$rec/$path"
        ;;
    folder)
        rm -f "$rec/$path"
        mkdir "$rec/$path"
        ;;
    esac
    before=$(snapshot "$home" "$state" "$tmp" "$targets" "$rec")
    bashrc=$(cat "$home/.bashrc")
    start --participant A1 --session 1
    finish_within 30
    [ "$status" -eq 2 ] || fail "$case_name: exit status $status, not 2: $(cat "$case_dir/err.log")"
    grep -qF "$rec/$path" "$case_dir/err.log" ||
        fail "$case_name: the error does not name $rec/$path: $(cat "$case_dir/err.log")"
    [ "$(snapshot "$home" "$state" "$tmp" "$targets" "$rec")" = "$before" ] ||
        fail "$case_name: something changed: $(diff <(echo "$before") <(snapshot "$home" "$state" "$tmp" "$targets" "$rec") || true)"
    [ "$(cat "$home/.bashrc")" = "$bashrc" ] || fail "$case_name: ~/.bashrc was written"
done
[ ${#plants[@]} -eq 0 ] ||
    echo "attacktest: ${#plants[@]} planted links, FIFOs and folders refused, nothing written"

# --- A last row without its newline stays ------------------------------------
if wants newline; then
case_name="cut newline"
new_case cutnewline
cp -a "$template/." "$rec/"
want=$(answers_in "$rec/$tsv_rel")
truncate -s -1 "$rec/$tsv_rel"
start --participant A1 --session 1
window=$(window_of "$case_name")
xdotool windowfocus --sync "$window"
xdotool key c
finish
[ "$status" -eq 0 ] || fail "$case_name: exit status $status"
[ "$(answers_in "$rec/$tsv_rel")" = "$want" ] || fail "$case_name: rows differ"
[ -z "$(tail -c1 "$rec/$tsv_rel")" ] || fail "$case_name: no newline at the end"
[ ! -e "$rec/$beh_rel/${stem}_fragments.txt" ] || fail "$case_name: a fragments file was made"
echo "attacktest: a last row without its newline stayed in the record"
fi

# --- Signals -----------------------------------------------------------------
signals="TERM INT HUP"
wants signals || signals=""
for sig in $signals; do
    case_name="SIG$sig"
    new_case "sig$sig"
    before=$(snapshot "$home" "$state" "$tmp" "$targets")
    start --participant S1
    window=$(window_of "$case_name")
    xdotool windowfocus --sync "$window"
    step=0 run=0 typed=()
    type_answers $((1 + RANDOM % 20))
    tsv="$rec/sub-S1/beh/$(stem_of S1).tsv"
    wait_for_lines "$tsv" $((1 + ${#typed[@]}))
    kill -s "$sig" "$app_pid"
    finish
    [ "$status" -ne 0 ] || fail "$case_name: exit status 0"
    [ "$(answers_in "$tsv")" = "$(printf '%s\n' "${typed[@]}")" ] || fail "$case_name: rows differ"
    [ "$(snapshot "$home" "$state" "$tmp" "$targets")" = "$before" ] ||
        fail "$case_name: something was left: $(diff <(echo "$before") <(snapshot "$home" "$state" "$tmp" "$targets") || true)"
done
[ -z "$signals" ] ||
    echo "attacktest: SIGTERM, SIGINT and SIGHUP left the answers in the record and nothing behind"

# --- A full disk ---------------------------------------------------------------
wants disk || exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "attacktest: the full-disk cases are skipped: mounting a tmpfs needs root"
    exit 0
fi
for ending in close kill; do
    case_name="full disk, then $ending"
    new_case "full$ending"
    mount -t tmpfs -o size=256k tmpfs "$rec" || {
        echo "attacktest: the full-disk cases are skipped: cannot mount a tmpfs"
        exit 0
    }
    mounted=$rec
    before=$(snapshot "$home" "$state" "$tmp" "$targets")
    start --participant F1
    window=$(window_of "$case_name")
    xdotool windowfocus --sync "$window"
    step=0 run=0 typed=()
    tsv="$rec/sub-F1/beh/$(stem_of F1).tsv"
    type_answers $((1 + RANDOM % 10))
    wait_for_lines "$tsv" $((1 + ${#typed[@]}))
    # The disk fills up at this moment; every later row waits once the
    # record's last page, which the file system gave it already, is full.
    dd if=/dev/zero of="$rec/filler" bs=1k status=none 2>/dev/null || [ -s "$rec/filler" ]
    type_answers $((45 + RANDOM % 20))
    rescue=""
    for _ in $(seq 400); do
        [ -d "$state/ombrevast-lab" ] &&
            rescue=$(find "$state/ombrevast-lab" -name 'ombrevast-lab-rescue_sub-F1_*.tsv' | head -n1)
        [ -n "$rescue" ] && [ "$(answers_in "$tsv" "$rescue" | sort -u | wc -l)" -ge ${#typed[@]} ] && break
        sleep 0.025
    done
    [ -n "$rescue" ] || fail "$case_name: no rescue file in $state/ombrevast-lab"
    if [ "$ending" = close ]; then
        xdotool key c
        # The box that names the rescue file, dismissed as the experimenter does.
        box=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" --name 'answers not recorded' |
            head -n1) || fail "$case_name: no box"
        xdotool windowfocus --sync "$box" key Return
        finish
        [ "$status" -eq 3 ] || fail "$case_name: exit status $status, not 3: $(cat "$case_dir/err.log")"
        grep -qF "$rescue" "$case_dir/err.log" ||
            fail "$case_name: standard error does not name $rescue: $(cat "$case_dir/err.log")"
    else
        kill -9 "$app_pid"
        finish
        # No program can take away its runtime folder after kill -9.
        rm -r "$tmp"/ombrevast-runtime-*
    fi
    # Every answer is in the record or in the rescue file, in order, once.
    got=$(answers_in "$tsv" "$rescue" | awk '!seen[$0]++')
    [ "$got" = "$(printf '%s\n' "${typed[@]}")" ] || fail "$case_name: answers differ:
$got
typed:
$(printf '%s\n' "${typed[@]}")"
    # Room again: the next launch adds the rescued rows and removes the file.
    rm "$rec/filler"
    start --participant F1
    window=$(window_of "$case_name, next launch")
    xdotool windowfocus --sync "$window"
    xdotool key c
    finish
    [ "$status" -eq 0 ] || fail "$case_name, next launch: exit status $status: $(cat "$case_dir/err.log")"
    [ "$(answers_in "$tsv")" = "$(printf '%s\n' "${typed[@]}")" ] ||
        fail "$case_name, next launch: the record lacks answers: $(answers_in "$tsv")"
    [ ! -e "$rescue" ] || fail "$case_name, next launch: the rescue file stayed"
    grep -qF "$rescue" "$case_dir/err.log" || fail "$case_name, next launch: not said"
    after=$(snapshot "$home" "$state" "$tmp" "$targets" | grep -v "^$state/ombrevast-lab\| $state/ombrevast-lab" || true)
    [ "$after" = "$before" ] ||
        fail "$case_name: something changed: $(diff <(echo "$before") <(echo "$after") || true)"
    umount "$rec"
    mounted=""
done
echo "attacktest: seed $seed: full disks lost no answer, closed or killed"
