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
expect_status 3 "$work/out" env DISPLAY=:77 sh "$runner" -s 800x600x24 -- bash -c '
    set -eu
    [ "$DISPLAY" != :77 ] || { echo "DISPLAY is the caller'\''s"; exit 9; }
    kill -0 "$XVFB_PID"
    xdpyinfo | grep -q "dimensions: *800x600 pixels" || { echo "not 800x600"; exit 9; }
    echo "$XVFB_PID" >"$0"
    exit 3' "$work/seen"
read -r xvfb_pid <"$work/seen"
if kill -0 "$xvfb_pid" 2>/dev/null; then fail "Xvfb ($xvfb_pid) still runs"; fi

# 2. A server that exits at once is named with its own words.
mkdir "$work/bin"
cat >"$work/bin/Xvfb" <<'SCRIPT'
#!/bin/sh
echo "no screens for this test" >&2
exit 4
SCRIPT
chmod +x "$work/bin/Xvfb"
expect_status 1 "$work/out" env PATH="$work/bin:$PATH" sh "$runner" -- true
grep -q 'Xvfb exited with status 4 before it was ready' "$work/out" ||
    fail "an Xvfb that exits is not reported: $(cat "$work/out")"
grep -q 'no screens for this test' "$work/out" || fail "Xvfb's own words are not shown: $(cat "$work/out")"

# 3. A server that dies while the command runs fails a command that passed.
expect_status 1 "$work/out" \
    sh "$runner" -- sh -c 'kill "$XVFB_PID"; while kill -0 "$XVFB_PID" 2>/dev/null; do sleep 0.1; done'
grep -q "Xvfb on display :[0-9]* died while 'sh' ran (the command's status: 0)" "$work/out" ||
    fail "a server that died is not reported: $(cat "$work/out")"

# 4. Wrong arguments, refused before anything starts.
for arguments in "-s 1024x768" "-s" "--bogus" "" "--"; do
    # shellcheck disable=SC2086 # the words are the arguments
    expect_status 2 "$work/out" env PATH="$work/bin:$PATH" sh "$runner" $arguments
done

echo "xvfbharness: the display, the status, the clean-up and the failures as they should be"
