#!/bin/sh
# Installs what Ombrevast needs, then builds and runs every test:
#   1. every C++ file is clang-formatted;
#   2. the release build, warnings as errors, the whole suite;
#   3. the address+undefined sanitizer build, the whole suite again;
#   4. the picture-file fuzzer, built with clang, for a bounded time.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh

for tool in cmake ctest ninja clang clang++ clang-format nproc; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "test: $tool not found (sh tools/install-deps.sh should have installed it)" >&2
        exit 1
    fi
done

jobs=$(nproc)
ctest_args="--output-on-failure -j $jobs"
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrevast-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== clang-format"
# Every C++ file of the tree, found without git so that any checkout (or copy)
# works; build trees (build/ and any folder holding a CMakeCache.txt) and
# git's own folder are skipped.
find . \( -path ./.git -o -path ./build \) -prune -o \
    -type d -exec test -e '{}/CMakeCache.txt' \; -prune -o \
    -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h' -o -name '*.hpp' \) \
    -print0 >"$work/sources"
if [ ! -s "$work/sources" ]; then
    echo "clang-format: found no C++ files under $(pwd)" >&2
    exit 1
fi
status=0
xargs -0 clang-format --dry-run --Werror <"$work/sources" >"$work/format.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
        "$work/format.log" >"$work/unformatted"
    if [ -s "$work/unformatted" ]; then
        sort -u "$work/unformatted" >&2
        echo "clang-format: the files above are not formatted" >&2
    else
        cat "$work/format.log" >&2
        echo "clang-format: failed (status $status)" >&2
    fi
    exit 1
fi

echo "== release build"
cmake -S . -B build/ci-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/ci-release -j "$jobs"
(cd build/ci-release && ctest $ctest_args -LE fuzz)

echo "== sanitizer build"
cmake -S . -B build/ci-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOMBREVAST_SANITIZE=ON \
    -DOMBREVAST_BUILD_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build/ci-sanitize -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build/ci-sanitize && ctest $ctest_args -LE 'fuzz|package')

echo "== fuzzer"
CC=clang CXX=clang++ cmake -S . -B build/ci-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOMBREVAST_FUZZ=ON -DOMBREVAST_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/ci-fuzz -j "$jobs" --target ombrevast_bmp_fuzzer ombrevast_bmp_fuzz_seeds_made \
    ombrevast_profile_fuzzer
(cd build/ci-fuzz && ctest $ctest_args -L fuzz)
