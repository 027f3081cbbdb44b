#!/usr/bin/env bash
# Configures Gallivex in build/ and builds the targets named (default: everything,
# the program with its tests and benchmarks). `build.sh gallivex` builds the program alone.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build --parallel "$(nproc)" "${targets[@]}"
