#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
# Each target first replays its kept regression inputs (fuzz/regressions/<target>/), then explores
# from its working corpus in BUILD_DIR/corpus/<target>/. A crash stops the run with its input
# written to BUILD_DIR/artifacts/.
set -euo pipefail
build=$1
seconds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/artifacts"
# libFuzzer checks for leaks after each input unless told not to; with leak detection off in the
# sanitizer (ASAN_OPTIONS, set under user-mode emulation) it must not either.
leaks=()
case ${ASAN_OPTIONS:-} in *detect_leaks=0*) leaks=(-detect_leaks=0) ;; esac
for program in "$build"/fuzz_*; do
  target=${program##*/fuzz_}
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$here/regressions/$target" ] && dirs+=("$here/regressions/$target")
  runs=$("$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${leaks[@]}" \
           -artifact_prefix="$build/artifacts/" "${dirs[@]}" 2>&1 |
         sed -n 's/^stat::number_of_executed_units: *//p')
  echo "fuzz $target: $runs executions in ${seconds}s, no findings"
done
