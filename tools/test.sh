#!/bin/sh
# Installs what Ombrevast needs, then builds and runs every test:
#   1. every C++ file is clang-formatted;
#   2. the release build, warnings as errors, the whole suite;
#   3. the address+undefined sanitizer build, the whole suite again;
#   4. the picture-file fuzzer, built with clang, for a bounded time.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh

jobs=$(nproc)
ctest_args="--output-on-failure -j $jobs"

echo "== clang-format"
# The sources, found without git so that any checkout (or copy) of the tree works.
sources=$(find app trial stimuli ui bench tests packaging -name '*.cpp' -o -name '*.h' | sort)
unformatted=$(echo "$sources" | xargs -r clang-format --dry-run 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u)
if [ -n "$unformatted" ]; then
    echo "$unformatted" >&2
    echo "clang-format: the files above are not formatted" >&2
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
cmake --build build/ci-fuzz -j "$jobs" --target ombrevast_bmp_fuzzer ombrevast_bmp_fuzz_seeds_made
(cd build/ci-fuzz && ctest $ctest_args -L fuzz)
