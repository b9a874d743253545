#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each of them for a bounded time.
#
#   fuzz/run.sh [SECONDS [TARGET...]]   each target (or those named) for
#                                       SECONDS (default 15)
#   fuzz/run.sh --seeds                 writes the starting corpus fuzz/corpus/ anew
#
# Each target prints one line: "== NAME: N execs, M execs/s".  New inputs
# the fuzzer finds go to a scratch corpus, never into the seeds kept in
# fuzz/corpus/<target>/.  A finding (crash-*, leak-*, timeout-*,
# oom-*) is left in build-fuzz/findings/<target>/, and the script fails.
# NORBIX_FUZZ_BUILD names another build directory; NORBIX_FUZZ_JOBS the
# parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${NORBIX_FUZZ_BUILD:-build-fuzz}
jobs=${NORBIX_FUZZ_JOBS:-$(nproc)}
# The session targets (a key script and files; whole screens), then the
# fast targets (files cut apart at a separator; the core in memory).
session_targets=(startup_menu entry_screens exercise_lists chart_setup chart_data tool_check_export)
fast_targets=(master_file rollover list_sort chart_series tool_check tool_export import_readers)
targets=("${session_targets[@]}" "${fast_targets[@]}")

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORBIX_SANITIZE=ON -DNORBIX_FUZZ=ON -DNORBIX_TESTS=OFF \
  >/dev/null

if [ "${1:-}" = "--seeds" ]; then
  cmake --build "$build" -j"$jobs" --target norbix_fuzz_seeds master_lists
  "$build/fuzz/norbix_fuzz_seeds" fuzz/corpus "$build"
  echo "seed corpus written to fuzz/corpus/"
  exit 0
fi

seconds=${1:-15}
if [ $# -gt 1 ]; then
  shift
  targets=("$@")
fi
built=()
for t in "${targets[@]}"; do built+=("fuzz_$t"); done
cmake --build "$build" -j"$jobs" --target "${built[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=()
for exe in "${built[@]}"; do
  t=${exe#fuzz_}
  mkdir -p "$build/findings/$t" "$scratch/$t"
  # A session input is a key script and two data files (about 110 KB at
  # most); a fast one is up to five files (chart_series: fty.dat and the
  # four monthly files, about 290 KB; the others at most about 120 KB).
  max_len=120000
  extra=()
  case " ${fast_targets[*]} " in
    *" $t "*) extra=(-dict=fuzz/parts.dict) ;;
  esac
  [ "$t" = chart_series ] && max_len=300000
  if ! "$build/fuzz/$exe" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
      -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
      "${extra[@]}" "$scratch/$t" "fuzz/corpus/$t" 2>"$scratch/$t.log"; then
    tail -n 60 "$scratch/$t.log"
    echo "== $t: FAILED"
    failed+=("$t")
  else
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t.log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$scratch/$t.log")
    echo "== $t: ${execs:-?} execs, ${speed:-?} execs/s"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build/findings/)"
  exit 1
fi
echo "fuzzing: ${#built[@]} targets, ${seconds}s each, no finding"
