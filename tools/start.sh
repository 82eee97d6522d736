#!/bin/sh
# Installs what Ombrevast needs, builds it and starts it.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
cmake -S . -B build/program -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DOMBREVAST_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/program --target ombrevast
exec build/program/app/ombrevast
