#!/usr/bin/env bash
# Builds Gallivex and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitized/ and runs the whole test suite there; any report fails its test.
# Extra arguments go to ctest (e.g. -R PlayArcade).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
sanitize="-fsanitize=address,undefined"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGALLIVEX_BENCH=OFF -DGX_TEST_TIMEOUT_SCALE=4 \
  "-DCMAKE_CXX_FLAGS=$sanitize -fno-omit-frame-pointer -fno-sanitize-recover=all" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" "${launcher[@]}" >/dev/null
cmake --build build-sanitized --parallel "$(nproc)"
cd build-sanitized
export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/../scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 1800 "$@"
