# shellcheck shell=sh
# What the test scripts share: how a check fails, what a script needs before
# it starts, and how a launch of a program is ended and its record found.
# Sourced by the script:
#   . "$(dirname "$0")/../../tests/lib/checks.sh"
# POSIX sh, for scripts under `set -eu` (sh or bash).

# The script's name, for its messages.
me=$(basename "$0" .sh)

# temporary_work: `work` names a fresh folder, removed when the script ends.
temporary_work() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# fail MESSAGE...: says why on standard error, after the script's name, and
# exits 1; a script that defines fail_details has it say more (its logs).
fail() {
    echo "$me: $*" >&2
    if command -v fail_details >/dev/null 2>&1; then fail_details >&2 || true; fi
    exit 1
}

# need_tools TOOL...: each is on PATH, or the script fails saying which.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool not found (sh tools/install-deps.sh installs it)"
    done
}

# need_x_display: the script runs under an X server.
need_x_display() {
    [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run it under an X server (tools/with-xvfb.sh)"
}

# need_validator VALIDATOR: the BIDS validator and node to run it.
need_validator() {
    command -v node >/dev/null 2>&1 || fail "node is missing: sh tools/install-bids-validator.sh installs it"
    [ -x "$1" ] || fail "no BIDS validator at $1: sh tools/install-bids-validator.sh installs it"
}

# stop_launch PID: ends a launched program (SIGTERM, as a session's end
# does) and waits for it, whatever its status.
stop_launch() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# one_record FOLDER ROWS LOG: prints the path of the record (*_beh.tsv)
# under FOLDER, which must hold ROWS rows below its header; else fails with
# the launch's LOG.
one_record() {
    record=$(find "$1" -name '*_beh.tsv' -print -quit)
    [ -n "$record" ] || fail "no record: $(cat "$3")"
    rows=$(($(wc -l <"$record") - 1))
    [ "$rows" -eq "$2" ] || fail "$rows rows, expected $2: $(cat "$3")"
    echo "$record"
}

# clean_env [VARIABLE=value...] COMMAND...: replaces the shell by COMMAND in
# an environment of PATH, the sanitizers' options and what is named alone.
# Run in the background, `$!` is the program's own process id.
clean_env() {
    exec env -i PATH="$PATH" ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
        ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} "$@"
}

# expect_status STATUS OUTPUT COMMAND...: runs COMMAND with its output in the
# file OUTPUT, and fails, showing that, unless COMMAND exits with STATUS.
expect_status() {
    expected=$1
    output=$2
    shift 2
    status=0
    "$@" >"$output" 2>&1 || status=$?
    [ "$status" -eq "$expected" ] || fail "'$*' gave status $status, not $expected: $(cat "$output")"
}

# expect_early_exit_reported RUNNER PROGRAM: RUNNER (tools/with-xvfb.sh or
# tools/with-mutter.sh), with a PROGRAM of the test's own first on PATH that
# says a line and exits 4 at once, fails with status 1, names that status
# and shows the line. Needs `work` (temporary_work).
expect_early_exit_reported() {
    mkdir -p "$work/bin"
    printf '#!/bin/sh\necho "no screens for this test" >&2\nexit 4\n' >"$work/bin/$2"
    chmod +x "$work/bin/$2"
    expect_status 1 "$work/out" env PATH="$work/bin:$PATH" sh "$1" -- true
    grep -q "$2 exited with status 4 before it was ready" "$work/out" ||
        fail "a $2 that exits is not reported: $(cat "$work/out")"
    grep -q 'no screens for this test' "$work/out" || fail "$2's own words are not shown: $(cat "$work/out")"
}

# expect_environment RUNNER SIZE CHECKS: CHECKS (bash, under `set -eu`) run
# as the command of RUNNER with a screen or monitor of SIZE, called with the
# caller's DISPLAY :77; CHECKS exits 9 at a fault, and its status 3 must come
# back through RUNNER. What CHECKS writes to "$0" is in "$work/seen".
expect_environment() {
    expect_status 3 "$work/out" env DISPLAY=:77 sh "$1" -s "$2" -- bash -c "set -eu
$3
exit 3" "$work/seen"
}
