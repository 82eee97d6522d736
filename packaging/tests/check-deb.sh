#!/bin/sh
# Builds the Debian package with cpack, unpacks it with dpkg-deb into a
# temporary folder and checks what an installation would get: every file in
# its place, the computed and the declared dependencies, a manual page for
# every program, documents whose pictures are there, metadata that the
# desktop's software centre accepts, no lintian error or warning, and a
# program that starts on an X display of its own (tools/with-xvfb.sh) and
# closes with the c key, exit status 0.
#
# usage: check-deb.sh <cpack> <build folder> <packaging folder> <icon folder> <icon size>...
set -eu

. "$(dirname "$0")/../../tests/lib/checks.sh"
[ $# -ge 5 ] || fail "usage: check-deb.sh <cpack> <build folder> <packaging folder> <icon folder> <icon size>..."
cpack=$1
build=$2
packaging=$3
icons=$4

# The program's part needs a display; the whole check runs on one of its own.
if [ -z "${XVFB_PID:-}" ]; then
    exec sh "$packaging/../tools/with-xvfb.sh" -- sh "$0" "$@"
fi

shift 4
icon_sizes=$*
for size in $icon_sizes; do
    case $size in
    *[!0-9]*) fail "icon size '$size' is not a number of pixels" ;;
    esac
done

need_tools dpkg-deb dpkg file lintian appstreamcli xdotool xprop timeout du

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrevast-deb.XXXXXX")
app_pid=""
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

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
size=$(du -sk "$root") || fail "du failed on $root"
echo "check-deb: unpacked size ${size%%[!0-9]*} KiB"

# ---- control fields ---------------------------------------------------------

field() {
    dpkg-deb -f "$deb" "$1" || fail "dpkg-deb -f cannot read field $1"
}
package=$(field Package)
version=$(field Version)
architecture=$(field Architecture)
host=$(dpkg --print-architecture) || fail "dpkg --print-architecture failed"
[ "$package" = ombrevast ] || fail "Package is '$package'"
[ "$version" = 1.0.0.0 ] || fail "Version is '$version', not 1.0.0.0"
[ "$architecture" = "$host" ] || fail "Architecture is '$architecture', not $host"
depends=$(field Depends)
echo "check-deb: Depends: $depends"
# Each entry's package name, one a line: "libc6 (>= 2.34)" gives libc6.
names=$(
    IFS=,
    for entry in $depends; do
        entry=${entry# }
        echo "${entry%% *}"
    done
)
# libqt6widgets6 only appears if dpkg-shlibdeps looked at the binary.
for dep in libqt6widgets6 libc6 fonts-ipafont-gothic fonts-wine qt6-qpa-plugins qt6-wayland; do
    case "
$names
" in
    *"
$dep
"*) ;;
    *) fail "Depends lacks $dep" ;;
    esac
done

# ---- contents ---------------------------------------------------------------

dpkg-deb -c "$deb" >"$work/contents" || fail "dpkg-deb -c failed on $deb"
outside=$(awk '$6 != "./" && substr($6, 1, 6) != "./usr/" { print $6 }' "$work/contents")
[ -z "$outside" ] || fail "files outside /usr: $outside"

programs=""
for program in "$root"/usr/bin/*; do
    [ -f "$program" ] || fail "usr/bin holds no program"
    name=${program##*/}
    [ -x "$program" ] || fail "usr/bin/$name is not executable"
    kind=$(file -b "$program") || fail "file cannot tell what usr/bin/$name is"
    case $kind in
    *"not stripped"*) fail "usr/bin/$name is not stripped" ;;
    esac
    [ -f "$root/usr/share/man/man1/$name.1.gz" ] || fail "usr/bin/$name has no usr/share/man/man1/$name.1.gz"
    programs="$programs $name"
done
case " $programs " in
*" ombrevast "*) ;;
*) fail "usr/bin/ombrevast missing" ;;
esac
echo "check-deb: programs with their manual pages:$programs"

cmp -s "$root/usr/share/applications/ombrevast.desktop" "$packaging/ombrevast.desktop" \
    || fail "usr/share/applications/ombrevast.desktop missing or not the packaging/ one"
for size in $icon_sizes; do
    icon=usr/share/icons/hicolor/${size}x${size}/apps/ombrevast.png
    cmp -s "$root/$icon" "$icons/ombrevast-$size.png" || fail "$icon missing or not app/icons/ombrevast-$size.png"
done
metainfo=$root/usr/share/metainfo/org.ombrevast.ombrevast.metainfo.xml
[ -f "$metainfo" ] || fail "usr/share/metainfo/org.ombrevast.ombrevast.metainfo.xml missing"
doc=$root/usr/share/doc/ombrevast
for file in copyright changelog.gz README.md README.ja.md; do
    [ -f "$doc/$file" ] || fail "usr/share/doc/ombrevast/$file missing"
done

# The installed READMEs show their pictures and reach the record sheet: every
# link into docs/ resolves beside them.
for readme in README.md README.ja.md; do
    grep -o '](docs/[^)]*)' "$doc/$readme" >"$work/links" || fail "$readme links to nothing under docs/"
    while read -r link; do
        target=${link#](}
        target=${target%)}
        [ -f "$doc/$target" ] || fail "usr/share/doc/ombrevast/$readme links to $target, which is not installed"
    done <"$work/links"
done

# The software centre's view of the tree: the metadata and the desktop entry
# it launches must fit together.
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 || true
if grep -q -E '^ +[EW]: ' "$work/tree.log" || ! grep -q 'Validation was successful' "$work/tree.log"; then
    cat "$work/tree.log" >&2
    fail "appstreamcli validate-tree rejects the unpacked package"
fi

# Debian's own checker: informational tags are shown, errors and warnings fail.
status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
sed 's/^/check-deb: lintian: /' "$work/lintian.log"
if [ "$status" -ne 0 ] || grep -q -E '^[EW]: ' "$work/lintian.log"; then
    fail "lintian finds errors or warnings in $(basename "$deb") (status $status)"
fi
echo "check-deb: lintian: no error, no warning"

# ---- the unpacked program on its own X display -------------------------------

mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
t2=$(date +%s)
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=xcb "$root/usr/bin/ombrevast" >"$work/app.log" 2>&1 &
app_pid=$!

windows=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" 2>"$work/xdotool.log") || {
    cat "$work/app.log" "$work/xdotool.log" >&2
    fail "no window of the unpacked program appeared within 30 s"
}
wid=${windows%%[!0-9]*}
t3=$(date +%s)
echo "check-deb: window up in $((t3 - t2)) s"

# The desktop entry's StartupWMClass is how a dock ties the window to the entry.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/ombrevast.desktop")
[ -n "$wmclass" ] || fail "the desktop entry has no StartupWMClass"
class=$(xprop -id "$wid" WM_CLASS) || fail "xprop cannot read the window's WM_CLASS"
case $class in
*"\"$wmclass\""*) ;;
*) fail "window class $class does not contain StartupWMClass '$wmclass'" ;;
esac

xdotool windowfocus --sync "$wid" || fail "could not focus the window"
xdotool key c || fail "xdotool could not type c"

# The program gets 10 s to close; then it is ended, and its status tells.
waited=0
while kill -0 "$app_pid" 2>/dev/null && [ "$waited" -lt 100 ]; do
    waited=$((waited + 1))
    sleep 0.1
done
kill "$app_pid" 2>/dev/null || true
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || {
    cat "$work/app.log" >&2
    fail "the program did not close with c and status 0 (status $status; 143 means it was still running after 10 s)"
}
echo "check-deb: closed with c, exit status 0"
