#!/usr/bin/env bash
# Builds Gallivex and runs every benchmark on the full listing of the installed MAME.
# The listing is made once into build/bench-data/listinfo.xml.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
data=build/bench-data
mkdir -p "$data"
if [ ! -s "$data/listinfo.xml" ]; then
  echo "Making the MAME listing (once)..."
  /usr/games/mame -listxml -nodtd > "$data/listinfo.xml.tmp"
  mv "$data/listinfo.xml.tmp" "$data/listinfo.xml"
fi
for bench in build/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$bench" "$data/listinfo.xml"
done
