#!/usr/bin/env bash
# Takes the pictures of docs/screenshots/ that need a prepared window (the
# settings page at its top and end, the maintenance page and its unneeded-file
# section): builds the picture taker and runs it on a virtual display.
# Usage: screenshots.sh [folder] (default docs/screenshots); extra arguments go
# to the picture taker (e.g. --gtest_filter='*Maintenance*').
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
shift || true
bash scripts/build.sh screenshots
mkdir -p "$out"
QT_QPA_PLATFORM=xcb GX_SCREENSHOT_DIR="$(realpath "$out")" \
  xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/screenshots "$@"
