#!/usr/bin/env bash
# Builds norbix and norbix-tool (installing what the build needs) and starts
# norbix.  Its data goes to the user's data directory (norbix --help), not
# into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORBIX_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target norbix norbix-tool master_lists
exec ./build/norbix "$@"
