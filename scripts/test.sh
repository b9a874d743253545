#!/usr/bin/env bash
# Builds the whole tree three ways, warnings as errors in each (installing
# what the build needs), and runs the tests on each build:
#   build-test     g++, Debug, AddressSanitizer + UndefinedBehaviorSanitizer:
#                  the whole suite
#   build-release  g++, Release (-O3), as the program is built for use: the
#                  whole suite
#   build-clang    clang, Debug: the unit and end-to-end tests (the crash,
#                  fault and fuzz replay runs add a minute and little news),
#                  and clang-tidy over its files (scripts/tidy.sh); then
#                  clang-format checks every C++ file (scripts/format_check.sh)
# and last, every fuzz target for a bounded time (fuzz/run.sh).  Says how
# long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

timings=()
# step NAME COMMAND...: runs the command and notes how long it took.
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  timings+=("$(printf '%-34s %4d s' "$name" $((SECONDS - start)))")
}

# configure_and_build DIR CMAKE-OPTION...
configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DNORBIX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

step "dependencies" bash scripts/deps.sh test
step "build: sanitizers (g++ Debug)" configure_and_build build-test \
  -DCMAKE_BUILD_TYPE=Debug -DNORBIX_SANITIZE=ON
step "build: Release (g++ -O3)" configure_and_build build-release -DCMAKE_BUILD_TYPE=Release
step "build: clang (Debug)" configure_and_build build-clang \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
# clang-tidy on what the clang build compiles (.clang-tidy names the checks).
step "clang-tidy" bash scripts/tidy.sh build-clang
# Every C++ file formatted as .clang-format says.
step "clang-format" bash scripts/format_check.sh

# Every test is in one of the sets a developer picks with ctest -L.
unlabelled=$(ctest --test-dir build-test -N -LE '^(unit|e2e|reliability)$' |
  sed -n 's/^Total Tests: //p')
if [ "$unlabelled" != 0 ]; then
  echo "tests without one of the labels unit, e2e, reliability (tests/CMakeLists.txt):"
  ctest --test-dir build-test -N -LE '^(unit|e2e|reliability)$'
  exit 1
fi

# The session run under valgrind needs a norbix without the sanitizers
# (valgrind cannot run a sanitized program), built by g++ (valgrind 3.19
# cannot read the DWARF 5 debugging information of clang 14): the Release one.
export NORBIX_PLAIN_NORBIX="$PWD/build-release/norbix"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The fault-injection, crash and fuzz-replay tests write what they counted here.
rm -f build-test/reliability_counts.txt
step "tests: sanitizers, all" ctest --test-dir build-test --output-on-failure -j"$jobs"
echo "Reliability counts:"
cat build-test/reliability_counts.txt 2>/dev/null || echo "  (none written)"
unset ASAN_OPTIONS UBSAN_OPTIONS
step "tests: Release, all" ctest --test-dir build-release --output-on-failure -j"$jobs"
step "tests: clang, unit and e2e" ctest --test-dir build-clang --output-on-failure \
  -j"$jobs" -L '^(unit|e2e)$'

# Last: every fuzz target for a bounded time.
step "fuzzing (${NORBIX_FUZZ_SECONDS:-15} s a target)" bash fuzz/run.sh "${NORBIX_FUZZ_SECONDS:-15}"

echo "== time taken"
printf '%s\n' "${timings[@]}"
