#!/bin/sh
# Installs what Ombrevast needs, then builds and runs every test, each build
# with its preset of CMakePresets.json, under build/<preset>:
#   1. every C and C++ file is clang-formatted;
#   2. release: warnings as errors, the whole suite;
#   3. sanitize: address+undefined sanitizers, the suite again but the package;
#   4. fuzz: every fuzzer, built with clang, for a bounded time.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
sh tools/install-bids-validator.sh

for tool in cmake ctest ninja clang clang++ clang-format nproc; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "test: $tool not found (sh tools/install-deps.sh should have installed it)" >&2
        exit 1
    fi
done

jobs=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/ombrevast-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== clang-format"
# Every C and C++ file of the tree, found without git so that any checkout
# (or copy) works; build trees (build/ and any folder holding a
# CMakeCache.txt) and git's own folder are skipped.
find . \( -path ./.git -o -path ./build \) -prune -o \
    -type d -exec test -e '{}/CMakeCache.txt' \; -prune -o \
    -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h' \
    -o -name '*.hpp' \) \
    -print0 >"$work/sources"
if [ ! -s "$work/sources" ]; then
    echo "clang-format: found no C or C++ files under $(pwd)" >&2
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
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

echo "== sanitizer build"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

echo "== fuzzer"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
