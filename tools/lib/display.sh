# shellcheck shell=sh
# The shape that tools/with-xvfb.sh and tools/with-mutter.sh share: the
# options before the command, the traps that stop what they started, and the
# check that their server outlived the command. Sourced first:
#   . "$here/lib/display.sh"
# and the script defines what these call: `synopsis` (its arguments, for
# the usage line), `option`, `cleanup` and `server_failed` MESSAGE [STATUS],
# which says why with what the servers said and exits. POSIX sh, for
# `set -eu` scripts.

# The script's name, for its messages.
me=$(basename "$0" .sh)

# usage: the script's usage line on standard error, and status 2.
usage() {
    echo "usage: $me $synopsis" >&2
    exit 2
}

# read_options ARGUMENT...: the options before COMMAND. "-s SIZE" sets
# `size` (the screen's or the monitor's; the script checks its form); every
# other option goes to the script's `option` (which it must define), with the
# arguments from it on, which sets `taken` to how many arguments the option
# took (left 0: not an option of the script's). Stops at "--" or at the
# first argument that is no option, and sets `consumed` to how many
# arguments the caller shifts off before COMMAND. A wrong option, or one
# without its value, is usage.
read_options() {
    consumed=0
    while [ $# -gt 0 ]; do
        taken=0
        case $1 in
        --)
            consumed=$((consumed + 1))
            return 0
            ;;
        -s)
            size=${2-}
            taken=2
            ;;
        -*)
            option "$@"
            ;;
        *) return 0 ;;
        esac
        if [ "$taken" -eq 0 ] || [ $# -lt "$taken" ]; then usage; fi
        shift "$taken"
        consumed=$((consumed + taken))
    done
}

# stop_process PID: ends it and waits for it, whether or not it still runs.
stop_process() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# stop_on_exit: `cleanup` (the script's) runs however the script ends but
# by SIGKILL, and a signal ends it with the shell's status for that signal.
stop_on_exit() {
    trap cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# await_server PID WHAT SECONDS CHECK...: runs CHECK every 0.1 s until it
# succeeds; fails when the server (PID, called WHAT in the messages) exits
# first, with its status, or when SECONDS have passed.
await_server() {
    pid=$1
    what=$2
    seconds=$3
    shift 3
    tries=0
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" && status=0 || status=$?
            server_failed "$what exited with status $status before it was ready"
        fi
        tries=$((tries + 1))
        [ "$tries" -le $((seconds * 10)) ] || server_failed "$what did not become ready within $seconds s"
        sleep 0.1
    done
}

# run_on_server PID WHAT NAME COMMAND...: runs COMMAND and exits with its
# status; a server (PID, called WHAT in the message) that died while the
# command (called NAME) ran fails it.
run_on_server() {
    server=$1
    what=$2
    name=$3
    shift 3
    status=0
    "$@" || status=$?
    if ! kill -0 "$server" 2>/dev/null; then
        message="$what died while '$name' ran (the command's status: $status)"
        [ "$status" -ne 0 ] || status=1
        server_failed "$message" "$status"
    fi
    exit "$status"
}
