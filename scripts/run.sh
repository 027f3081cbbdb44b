#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests or benchmarks) and starts it
# (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh gallivex
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/gallivex
else
  echo "No display: starting Gallivex under Xvfb (screen 1280x1024)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/gallivex
fi
