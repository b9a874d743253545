#!/usr/bin/env bash
# The import benchmark's rows (bench/import_bench.py), for bench/run.sh:
#   bash bench/import_bench.sh BUILD_DIR WORK_DIR
# Installs Debian's python3-gpxpy for the baseline when it is missing (the
# benchmark only; nothing of norbix needs it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
work=$2
if ! /usr/bin/python3 -c 'import gpxpy' >/dev/null 2>&1; then
  echo "Installing: python3-gpxpy" >&2
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update >&2 || true
  $sudo apt-get install -y python3-gpxpy >&2 || echo "python3-gpxpy could not be installed: no baseline" >&2
fi
mkdir -p "$work"
/usr/bin/python3 bench/import_bench.py "$build" "$work"
