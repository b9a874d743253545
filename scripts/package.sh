#!/usr/bin/env bash
# Builds the Debian package of norbix and norbix-tool from the install rules
# (cmake/install.cmake) into build-package/, and prints its path.
#   bash scripts/package.sh [BUILD_DIR]      (JOBS=n: build with n jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
build="${1:-build-package}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNORBIX_TESTS=OFF -DNORBIX_SANITIZE=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target norbix norbix-tool master_lists
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/norbix_*.deb
