#!/usr/bin/env bash
# Builds Gallivex and runs the benchmarks on the full listing of the installed MAME:
#   bash scripts/bench.sh                     every benchmark
#   bash scripts/bench.sh first_start warm_start --runs 11
#                                             the ones named (without _bench), with their options
# The listing is made once into build/bench-data/listinfo.xml. The first and warm start benchmarks
# start an Xvfb of their own; the others draw offscreen.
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
names=()
while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do names+=("$1"); shift; done
for bench in build/bench/*_bench; do
  [ -x "$bench" ] || continue
  name=$(basename "$bench" _bench)
  if [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $name " ]]; then continue; fi
  echo "== $(basename "$bench")  (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$bench" "$data/listinfo.xml" "$@"
done
