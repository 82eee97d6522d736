#!/bin/sh
# Builds the Debian package with cpack, unpacks it with dpkg-deb into a
# temporary folder and checks what an installation would get: every file in
# its place, the computed and the declared dependencies, metadata that the
# desktop's software centre accepts, and a program that starts on an X display
# of its own and closes with the c key, exit status 0.
#
# usage: check-deb.sh <cpack> <build folder> <packaging folder> <icon folder>
set -eu

cpack=$1
build=$2
packaging=$3
icons=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrevast-deb.XXXXXX")
xvfb_pid=""
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

fail() {
    echo "check-deb: $*" >&2
    exit 1
}

# ---- build and unpack -------------------------------------------------------

t0=$(date +%s)
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack failed"
fi
t1=$(date +%s)
set -- "$work"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one .deb in $work/out, found: $*"
deb=$1
echo "check-deb: built $(basename "$deb"), $(stat -c %s "$deb") bytes, in $((t1 - t0)) s"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed on $deb"
echo "check-deb: unpacked size $(du -sk "$root" | cut -f1) KiB"

# ---- control fields ---------------------------------------------------------

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ombrevast ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.0.0.0 ] || fail "Version is '$(field Version)', not 1.0.0.0"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "check-deb: Depends: $depends"
# libqt6widgets6 only appears if dpkg-shlibdeps looked at the binary.
for dep in libqt6widgets6 libc6 fonts-ipafont-gothic fonts-wine qt6-qpa-plugins; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$dep" \
        || fail "Depends lacks $dep"
done

# ---- contents ---------------------------------------------------------------

outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

[ -x "$root/usr/bin/ombrevast" ] || fail "usr/bin/ombrevast missing or not executable"
file -b "$root/usr/bin/ombrevast" | grep -q 'not stripped' && fail "usr/bin/ombrevast is not stripped"
cmp -s "$root/usr/share/applications/ombrevast.desktop" "$packaging/ombrevast.desktop" \
    || fail "usr/share/applications/ombrevast.desktop missing or not the packaging/ one"
for size in 16 24 32 48 256; do
    icon=usr/share/icons/hicolor/${size}x${size}/apps/ombrevast.png
    cmp -s "$root/$icon" "$icons/ombrevast-$size.png" || fail "$icon missing or not app/icons/ombrevast-$size.png"
done
metainfo=$root/usr/share/metainfo/org.ombrevast.ombrevast.metainfo.xml
[ -f "$metainfo" ] || fail "usr/share/metainfo/org.ombrevast.ombrevast.metainfo.xml missing"
[ -f "$root/usr/share/doc/ombrevast/copyright" ] || fail "usr/share/doc/ombrevast/copyright missing"
# The software centre's view of the tree: the metadata and the desktop entry
# it launches must fit together.
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 || true
problems=$(grep -E '^ +[EW]: ' "$work/tree.log" || true)
if [ -n "$problems" ] || ! grep -q 'Validation was successful' "$work/tree.log"; then
    cat "$work/tree.log" >&2
    fail "appstreamcli validate-tree rejects the unpacked package"
fi

# ---- the unpacked program on its own X display -------------------------------

mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1200x24 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
xvfb_pid=$!
i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    [ $i -le 100 ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb exited"; }
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

t2=$(date +%s)
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb "$root/usr/bin/ombrevast" >"$work/app.log" 2>&1 &
app_pid=$!

wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1) || true
if [ -z "$wid" ]; then
    cat "$work/app.log" >&2
    fail "no window of the unpacked program appeared within 30 s"
fi
t3=$(date +%s)
echo "check-deb: window up in $((t3 - t2)) s"

# The desktop entry's StartupWMClass is how a dock ties the window to the entry.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/ombrevast.desktop")
xprop -id "$wid" WM_CLASS | grep -q "\"$wmclass\"" \
    || fail "window class $(xprop -id "$wid" WM_CLASS) does not contain StartupWMClass '$wmclass'"

xdotool windowfocus --sync "$wid" || fail "could not focus the window"
xdotool key c

# A watchdog ends the program if c did not; its status then tells.
(sleep 10 && kill "$app_pid") >/dev/null 2>&1 </dev/null &
watchdog=$!
status=0
wait "$app_pid" || status=$?
kill "$watchdog" 2>/dev/null || true
app_pid=""
[ "$status" -eq 0 ] || { cat "$work/app.log" >&2; fail "the program did not close with c and status 0 (status $status; 143 means the watchdog ended it)"; }
echo "check-deb: closed with c, exit status 0"
