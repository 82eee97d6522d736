#!/bin/bash
# tools/with-xvfb.sh itself: the command gets an X display of its own, its
# status comes back, the server is gone afterwards, and a server that cannot
# start or dies while the command runs, or a wrong argument, is reported as
# such rather than passed over.
#   xvfbharness.sh
set -euo pipefail
. "$(dirname "$0")/../../tests/lib/checks.sh"
temporary_work

runner="$(dirname "$0")/../with-xvfb.sh"

# 1. What the command sees, and its status passed through.
expect_environment "$runner" 800x600x24 '
    [ "$DISPLAY" != :77 ] || { echo "DISPLAY is the caller'\''s"; exit 9; }
    kill -0 "$XVFB_PID"
    xdpyinfo | grep -q "dimensions: *800x600 pixels" || { echo "not 800x600"; exit 9; }
    echo "$XVFB_PID" >"$0"'
read -r xvfb_pid <"$work/seen"
if kill -0 "$xvfb_pid" 2>/dev/null; then fail "Xvfb ($xvfb_pid) still runs"; fi

# 2. A server that exits at once is named with its own words.
expect_early_exit_reported "$runner" Xvfb

# 3. A server that dies while the command runs fails a command that passed.
expect_status 1 "$work/out" \
    sh "$runner" -- sh -c 'kill "$XVFB_PID"; while kill -0 "$XVFB_PID" 2>/dev/null; do sleep 0.1; done'
grep -q "Xvfb on display :[0-9]* died while 'sh' ran (the command's status: 0)" "$work/out" ||
    fail "a server that died is not reported: $(cat "$work/out")"

# 4. Wrong arguments, refused before anything starts.
for arguments in "-s 1024x768" "-s" "--bogus" "" "--"; do
    # shellcheck disable=SC2086 # the words are the arguments
    expect_status 2 "$work/out" sh "$runner" $arguments
done

echo "xvfbharness: the display, the status, the clean-up and the failures as they should be"
