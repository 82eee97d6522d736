#!/bin/sh
# Runs every benchmark and prints one table of figures, each a ratio measured
# side by side in this one run. Nothing is asserted.
#
#   bench/run-all.sh [build-dir]
#
# The build directory (default build/bench) is configured and built first.
# The step, start-up and memory figures are taken on the offscreen platform and
# on xcb under an X server of its own (tools/with-xvfb.sh). STEPS, STARTUP_RUNS,
# MEMORY_RUNS, KEY_RUNS (runs of 13 key presses) and FRAME_PRESSES in the
# environment change the counts.
set -eu
cd "$(dirname "$0")/.."

# The whole script runs on its own display; XVFB_PID says it already does.
if [ -z "${XVFB_PID:-}" ]; then
    exec sh tools/with-xvfb.sh -- sh bench/run-all.sh "$@"
fi
xcb_display=$DISPLAY
unset DISPLAY

for tool in cmake awk grep tail; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "run-all: $tool not found" >&2
        exit 1
    fi
done

build=${1:-build/bench}
steps=${STEPS:-10000}
startup_runs=${STARTUP_RUNS:-20}
memory_runs=${MEMORY_RUNS:-3}
key_runs=${KEY_RUNS:-30}
frame_presses=${FRAME_PRESSES:-1000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap "exit 130" INT TERM

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
fi
cmake --build "$build" -j 2 >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }

# Qt wants a private runtime folder; keep it, and anything Qt writes, out of HOME.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
b="$build/bench"
for t in bench_launch bench_step bench_startup_ombrevast bench_startup_baseline \
    bench_startup_breakdown stimuli/bench_picture_check keytopixels/bench_key_to_pixels \
    present/bench_present_frames; do
    if [ ! -x "$b/$t" ]; then
        echo "run-all: $b/$t was not built" >&2
        exit 1
    fi
done

# Runs one benchmark with its figures in $work/rows.log and Qt's notes in
# $work/notes.log. A benchmark that fails gets a row saying so, after whatever
# rows it printed, with the end of its notes on stderr, and the others still run.
run() {
    status=0
    "$@" >"$work/rows.log" 2>"$work/notes.log" || status=$?
}
failed_row() {
    if [ "$status" -ne 0 ]; then
        echo "| $(basename "$1")${2:+ $2} failed (status $status, platform ${QT_QPA_PLATFORM:-default}) | | | | |"
        grep -v -e XDG_RUNTIME_DIR -e propagateSizeHints "$work/notes.log" >"$work/shown.log" ||
            [ $? -eq 1 ]
        tail -n 5 "$work/shown.log" >&2
    fi
}
rows() {
    run "$@"
    cat "$work/rows.log"
    failed_row "$@"
}

echo "| figure | ombrevast | reference | ratio | goal |"
echo "|---|---|---|---|---|"
for platform in offscreen xcb; do
    if [ "$platform" = xcb ]; then
        export DISPLAY="$xcb_display"
    fi
    export QT_QPA_PLATFORM="$platform"
    rows "$b/bench_step" "$steps" --try-opaque-imagev
    # The lab edition's step with recording on against off; its record on the build's disk.
    if [ -x "$b/lab/bench_step_recording" ]; then
        rows "$b/lab/bench_step_recording" "$steps" "$build"
    fi
    rows "$b/bench_launch" startup "$startup_runs" "$b/bench_startup_ombrevast" \
        "$b/bench_startup_baseline"
    rows "$b/bench_startup_breakdown"
    rows "$b/bench_launch" memory "$memory_runs" "$b/bench_startup_ombrevast" \
        "$b/bench_startup_baseline"
done
unset QT_QPA_PLATFORM DISPLAY
# The picture check at start-up, each way it could be done, in fresh processes.
rows "$b/stimuli/bench_picture_check" "$startup_runs"
# Key to pixels needs the program's window and the bare client side by side,
# wider than the shared display: a server of its own.
rows sh tools/with-xvfb.sh -s 3900x1100x24 -- "$b/keytopixels/bench_key_to_pixels" "$key_runs"
# The refresh each presented picture appeared at, quiet and beside three
# CPU-bound processes, on a server of its own.
rows sh tools/with-xvfb.sh -s 1024x1024x24 -- "$b/present/bench_present_frames" "$frame_presses"
# The same on Wayland: the lab edition on a headless mutter of its own, its
# presses typed through mutter's RemoteDesktop (WAYLAND_FRAME_RUNS runs of 13).
rows sh tools/with-mutter.sh -- bash bench/present/waylandframes.sh "$build/lab/ombrevast-lab" \
    "${WAYLAND_FRAME_RUNS:-8}"
# Google Benchmark programs of the other parts: one row per benchmark, and
# one per figure that a program prints on its own ("what: value").
for exe in "$b"/*/ombrevast_bench_*; do
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    run "$exe" --benchmark_format=console --benchmark_color=false
    awk -v prog="$(basename "$exe")" '
        /^-+$/ { table = 1; next }
        table && NF >= 6 { printf "| %s: %s | %s %s (cpu %s %s) | | | |\n", prog, $1, $2, $3, $4, $5; next }
        !table && /: [0-9.]+ ms$/ { printf "| %s: %s | | | | |\n", prog, $0 }' "$work/rows.log"
    failed_row "$exe"
done
