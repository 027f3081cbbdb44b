#!/usr/bin/env bash
# Builds the fuzz drivers of tests/fuzz with clang's libFuzzer, AddressSanitizer
# and UBSan in build-fuzz/ and runs each for <seconds> (default 60), one after
# the other, or only the drivers named:
#   scripts/fuzz.sh 300
#   scripts/fuzz.sh 300 options_fuzz ini_file_fuzz
# Each driver keeps its corpus in build-fuzz/corpus/<driver>, seeded from
# tests/fixtures; a finding is written to build-fuzz/findings/<driver>/ and
# makes the script fail. The statistics of each run are in build-fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
drivers=("$@")
[ ${#drivers[@]} -eq 0 ] && drivers=(listing_scan_fuzz record_line_fuzz ini_file_fuzz options_fuzz info_sources_fuzz
                                            hash_extractor_fuzz command_line_fuzz picture_checks_fuzz)
bash scripts/install-deps.sh fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DGALLIVEX_FUZZ=ON -DGALLIVEX_TESTS=OFF -DGALLIVEX_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${drivers[@]}"

seeds() {
  case "$1" in
    listing_scan_fuzz) echo tests/fixtures/machines/listinfo.xml tests/fixtures/xml/listxml_lines.xml ;;
    record_line_fuzz) echo tests/fixtures/lists/arcadeinfo.txt tests/fixtures/lists/otherinfo.txt ;;
    ini_file_fuzz|options_fuzz) echo tests/fixtures/options/options.ini tests/fixtures/options/options_written.ini \
                                     tests/fixtures/ini/options.ini ;;
    info_sources_fuzz) echo tests/fixtures/launch/history.xml tests/fixtures/launch/mameinfo.dat \
                            tests/fixtures/launch/command.dat ;;
    hash_extractor_fuzz) echo tests/fixtures/software/hash/*.xml tests/fixtures/software/golden/*.xml \
                              tests/fixtures/software/fuzz/*.xml ;;
    command_line_fuzz) echo tests/fixtures/launch/command_lines.txt ;;
    picture_checks_fuzz) echo tests/fixtures/pictures/progressive.jpg tests/fixtures/pictures/chunks.png \
                              tests/fixtures/about/mame/icons/pacman.ico \
                              tests/fixtures/about/mame/icons/galaxian.ICO ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
status=0
for d in "${drivers[@]}"; do
  corpus="build-fuzz/corpus/$d"
  findings="build-fuzz/findings/$d"
  mkdir -p "$corpus" "$findings" build-fuzz/logs
  for s in $(seeds "$d"); do
    # Record lines are fuzzed one at a time.
    if [ "$d" = record_line_fuzz ]; then
      n=0; while IFS= read -r line; do n=$((n + 1)); printf '%s' "$line" > "$corpus/seed-$(basename "$s")-$n"; done < "$s"
    else
      cp "$s" "$corpus/seed-$(basename "$s")"
    fi
  done
  echo "== $d: $seconds s"
  if ! "build-fuzz/tests/fuzz/$d" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
       -max_len=65536 "$corpus" > "build-fuzz/logs/$d.log" 2>&1; then
    status=1
    echo "   FINDING: see build-fuzz/logs/$d.log and $findings/"
  fi
  grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)" "build-fuzz/logs/$d.log" |
    sed 's/^/   /' || true
done
exit $status
