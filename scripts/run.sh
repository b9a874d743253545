#!/usr/bin/env bash
# Builds norbix (installing what the build needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORBIX_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target norbix master_lists
exec ./build/norbix "$@"
