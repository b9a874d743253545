#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as .clang-format
# says; prints each place that differs and fails if any does.  Nothing is
# changed: clang-format -i on the named files formats them.
#   bash scripts/format_check.sh [FILE...]    (default: src tests bench fuzz data)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'data/*.cpp' 'data/*.h')
fi
if printf '%s\0' "${files[@]}" | xargs -0 -P "${JOBS:-$(nproc)}" -n 16 \
  clang-format --dry-run --Werror; then
  echo "clang-format: ${#files[@]} files as .clang-format says"
else
  echo "format_check.sh: the files above differ from .clang-format (clang-format -i FILE fixes one)" >&2
  exit 1
fi
