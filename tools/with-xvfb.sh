#!/bin/sh
# Runs a command on an X display of its own: an Xvfb server started for this
# command alone, on a display number the server picks itself (so tests run in
# parallel never meet), reachable only through its local socket.
#
#   sh tools/with-xvfb.sh [-s WIDTHxHEIGHTxDEPTH] [--] COMMAND [ARGUMENT...]
#
# COMMAND runs with DISPLAY set to that server and XVFB_PID to the server's
# process id; the screen is 1600x1200x24 unless -s says otherwise. The exit
# status is the command's. When the server does not start, exits before it is
# ready, or has died by the time the command ends, this says so with the
# server's own messages and exits non-zero (1, or the command's status if it
# failed). The server is stopped and its files removed however this ends.
#
# Every test and benchmark that needs a real X display uses this, from CMake:
#   add_test(NAME x COMMAND sh ${PROJECT_SOURCE_DIR}/tools/with-xvfb.sh -- <command>)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/display.sh"

synopsis="[-s WIDTHxHEIGHTxDEPTH] [--] COMMAND [ARGUMENT...]"

size=1600x1200x24
option() { :; } # none but -s
read_options "$@"
shift "$consumed"
[ $# -ge 1 ] || usage
case $size in
[0-9]*x[0-9]*x[0-9]*) ;;
*)
    echo "$me: -s $size: expected WIDTHxHEIGHTxDEPTH, e.g. 1600x1200x24" >&2
    exit 2
    ;;
esac
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "$me: Xvfb not found (Debian package xvfb; sh tools/install-deps.sh installs it)" >&2
    exit 1
fi

# The server's display number and messages go to files that are removed at
# once and read through descriptors held open, so that nothing is left behind
# even when this is killed outright (as CTest does on a timeout).
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrevast-xvfb.XXXXXX")
exec 4>"$work/display" 5<"$work/display" 6>"$work/xvfb.log" 7<"$work/xvfb.log"
rm -rf "$work"

xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then stop_process "$xvfb_pid"; fi
}
stop_on_exit

server_failed() {
    echo "$me: $1; Xvfb said:" >&2
    sed 's/^/    /' <&7 >&2
    exit "${2:-1}"
}

# Xvfb writes the display number to descriptor 3 once it accepts clients.
Xvfb -displayfd 3 -nolisten tcp -screen 0 "$size" 3>&4 >&6 2>&6 </dev/null \
    4>&- 5<&- 6>&- 7<&- &
xvfb_pid=$!
number=""
# read fails at the end of what is written so far, keeping what it got.
number_read() {
    status=0
    read -r part <&5 || status=$?
    number=$number$part
    return "$status"
}
await_server "$xvfb_pid" Xvfb 20 number_read
case $number in
'' | *[!0-9]*) server_failed "Xvfb reported no display number ('$number')" ;;
esac

on_display() {
    DISPLAY=:$number XVFB_PID=$xvfb_pid "$@" 4>&- 5<&- 6>&- 7<&-
}
run_on_server "$xvfb_pid" "Xvfb on display :$number" "$1" on_display "$@"
