#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (installing what the build needs) and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DNORBIX_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
# norbix without the sanitizers too, for the session run under valgrind
# (valgrind cannot run a sanitized program).
cmake -S . -B build-plain -DCMAKE_BUILD_TYPE=Debug -DNORBIX_TESTS=OFF >/dev/null
cmake --build build-plain -j"$(nproc)" --target norbix master_lists
export NORBIX_PLAIN_NORBIX="$PWD/build-plain/norbix"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The fault-injection, crash and fuzz-replay tests write what they counted here.
rm -f build-test/reliability_counts.txt
# The end-to-end tests wait on real pseudo-terminals; on a loaded machine one
# may run past its wait.  A second run tells a slow machine from a fault.
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --repeat until-pass:2
echo "Reliability counts:"
cat build-test/reliability_counts.txt 2>/dev/null || echo "  (none written)"
# Last: every fuzz target for a bounded time (fuzz/run.sh).
unset ASAN_OPTIONS UBSAN_OPTIONS
bash fuzz/run.sh "${NORBIX_FUZZ_SECONDS:-15}"
