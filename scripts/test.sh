#!/usr/bin/env bash
# Installs what is missing, builds Gallivex with its tests and benchmarks and runs every test
# (the fast ones alone: cd build && ctest -L fast).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900
