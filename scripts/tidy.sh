#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on every source file of the
# project that one build compiles, in parallel, and fails on any finding.
#   bash scripts/tidy.sh [BUILD_DIR]     (default build-clang; JOBS=n)
# The build must have been built once: it reads its compile_commands.json,
# and the font table the graphics library includes is made by the build.
# A build made by g++ works too (g++'s own warning options are passed over).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-clang}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy.sh: no $build/compile_commands.json: configure and build $build first" >&2
  exit 1
fi
root=$(pwd -P)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The project's files only: not the sources a build generates under $build.
run-clang-tidy -p "$build" -j "${JOBS:-$(nproc)}" -quiet \
  -extra-arg=-Wno-unknown-warning-option \
  "^$root/(src|tests|bench|fuzz|data)/" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  # Each finding once (a header's is reported by every file that includes
  # it), without colours; the whole log when no line names a place.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning):' |
    sort -u || cat "$log"
  echo "tidy.sh: clang-tidy found the problems above (.clang-tidy says which checks run)" >&2
  exit 1
fi
echo "clang-tidy: no findings ($(grep -c '"file"' "$build/compile_commands.json") files compiled in $build)"
