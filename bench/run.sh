#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/, runs them all and
# prints one table: every figure beside its baseline, measured in the same
# run, with their ratio and the goal.  Installs what it needs first (the
# project's packages, gnuplot-nox for the chart baseline and vim for the
# bytes-per-key baseline; sqlite3, the export baseline, only when present).
#
#   bash bench/run.sh            the whole table (a few minutes at most)
#
# The table also goes to build-bench/bench-table.md, Google Benchmark's own
# reports to build-bench/bench-log.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-bench"

bash scripts/deps.sh
if ! command -v gnuplot >/dev/null 2>&1; then
  echo "Installing: gnuplot-nox"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y gnuplot-nox
fi
if ! command -v vim >/dev/null 2>&1; then
  echo "Installing: vim"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y vim
fi
export NORBIX_BENCH_VIM
NORBIX_BENCH_VIM=$(command -v vim)

jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then jobs=8; fi
# Release at -O2, as the figures in docs/benchmarks.md were measured.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DNORBIX_TESTS=OFF -DNORBIX_BENCH=ON >/dev/null
echo "Building in $build ..." >&2
cmake --build "$build" -j"$jobs" >/dev/null

# Scratch files on the disk of the build directory: a flush to disk must
# cost there what it costs for the data files (/tmp may be a RAM disk).
export NORBIX_BENCH_TMP="$build/bench-tmp"
export NORBIX_BUILD_DIR="$build"
rm -rf "$NORBIX_BENCH_TMP"
mkdir -p "$NORBIX_BENCH_TMP"
work=$(mktemp -d "$NORBIX_BENCH_TMP/run-XXXXXX")
trap 'rm -rf "$NORBIX_BENCH_TMP"' EXIT

# The gnuplot baseline: the demo data the chart benchmark uses (the same
# options give the same bytes), exported by norbix-tool; chart 5's four
# parameters (aerobic calories) over the 60 days up to 03/28/91, newest day
# first, one "date,a,b,c,d" line a day (0 for a day without the exercise).
"$build/norbix-tool" demo "$work/demo" --months 4 --end 03/28/91 --seed 1 >/dev/null
"$build/norbix-tool" --dir "$work/demo" export --table charts >"$work/charts.csv"
"$build/norbix-tool" --dir "$work/demo" export --table aerobic >"$work/aerobic.csv"
# The 60 days are the day records the chart reads: back from the 28th
# through each month's records, and the data files give February 29 days in
# every year, so 1991-02-29 is one of them (empty, as no one can enter it).
days_in=(0 31 29 31 30 31 30 31 31 30 31 30 31)
year=1991 month=3 day=28
for _ in $(seq 60); do
  printf '%04d-%02d-%02d\n' "$year" "$month" "$day"
  day=$((day - 1))
  if [ "$day" -eq 0 ]; then
    month=$((month - 1))
    if [ "$month" -eq 0 ]; then month=12 year=$((year - 1)); fi
    day=${days_in[$month]}
  fi
done >"$work/days.txt"
awk -F, '
  FILENAME ~ /charts.csv$/ { if ($1 == 5 && $3 == "Aerobic") slot[$4] = ++n; next }
  FILENAME ~ /aerobic.csv$/ { if (FNR > 1 && ($2 in slot)) cal[$1, slot[$2]] = $NF; next }
  { line = $1; for (s = 1; s <= 4; s++) line = line "," (cal[$1, s] + 0); print line }
' "$work/charts.csv" "$work/aerobic.csv" "$work/days.txt" >"$work/chart5.csv"
cat >"$work/chart5.gp" <<EOF
set terminal pngcairo size 640,350
set output '$work/gnuplot.png'
set datafile separator ','
set title '60 Day Plot for Chart No. 5'
set style data histograms
set style histogram clustered gap 1
set style fill solid 1.0 border -1
set key outside right
set yrange [0:*]
set xtics 0, 10
plot '$work/chart5.csv' using 2 title 'A', '' using 3 title 'B', '' using 4 title 'C', '' using 5 title 'D'
EOF
export NORBIX_BENCH_GNUPLOT="$work/chart5.gp"
export NORBIX_BENCH_GNUPLOT_DATA="$work/chart5.csv"

# Data sets with 1, 2 and 30 years of month history (history/YYYY-MM.dat
# and its copy of fty.dat), for export --history: a demo of 24 months
# ending 12/28/99 (four active months and 20 in history), and older history
# months from demos that end three months after the 20 months before the
# oldest so far (their own history, each month with its own copy of
# fty.dat), the newest 12 x N months of history kept.  And for sqlite3 a
# database of the same rows: norbix-tool's CSV of each table imported.
# (The files' two-digit years read 69..99 as 1969..1999, and no month span
# crosses from 99 to 00, so 30 years of history lie in 09/69..08/99.)
parts="$work/history-parts"
export NORBIX_BENCH_HISTORY="$work/history"
mkdir -p "$parts" "$NORBIX_BENCH_HISTORY"
echo "Making 30 years of month history ..." >&2
oldest=$((1998 * 12 + 0))  # January 1998, the oldest history month of the first demo
"$build/norbix-tool" demo "$parts/0" --months 24 --end 12/28/99 --seed 1 >/dev/null &
for k in $(seq 17); do
  end=$((oldest - 20 * k + 23))
  end_date=$(printf '%02d/28/%02d' $((end % 12 + 1)) $((end / 12 % 100)))
  "$build/norbix-tool" demo "$parts/$k" --months 24 --end "$end_date" --seed $((k + 1)) >/dev/null &
done
wait
for years in 1 2 30; do
  set_dir="$NORBIX_BENCH_HISTORY/years-$years"
  cp -r "$parts/0" "$set_dir"
  for k in $(seq 17); do cp "$parts/$k"/history/*.dat "$set_dir/history/"; done
  # Only the newest 12 x N months.
  find "$set_dir/history" -name '*.fty.dat' | sort -r | tail -n +$((12 * years + 1)) |
    while read -r master; do rm -f "$master" "${master%.fty.dat}.dat"; done
  if command -v sqlite3 >/dev/null 2>&1; then
    "$build/norbix-tool" --dir "$set_dir" export --history --output "$work/csv-$years" >/dev/null
    for csv in "$work/csv-$years"/*.csv; do
      sqlite3 "$set_dir.db" ".import --csv $csv $(basename "$csv" .csv)"
    done
  fi
done

log="$build/bench-log.txt"
rows="$work/rows.md"
: >"$log"
: >"$rows"
# process_bench's whole-process rows go beside their items: the chart's
# after chart_bench, export's last.
for program in key_to_screen_bench terminal_bytes_bench startup_bench chart_bench \
  "process_bench chart" saving_bench memory_bench "process_bench export"; do
  echo "Running $program ..." >&2
  # shellcheck disable=SC2086 # the program and its argument
  if ! "$build/bench/"$program >>"$rows" 2>>"$log"; then
    echo "| $program | failed: see $log | | | | | | |" >>"$rows"
  fi
done
echo "Running import_bench.sh ..." >&2
bash bench/import_bench.sh "$build" "$work/import" >>"$rows" 2>>"$log" ||
  echo "| import_bench.sh | failed: see $log | | | | | | |" >>"$rows"

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
{
  fs=$(df -T "$build" | awk 'NR == 2 { print $2 }')
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) CPUs (nproc), ${cpu:-unknown CPU}; the build directory on ${fs:-an unknown file system}."
  echo
  echo "| item | figure | value | baseline | baseline value | ratio | goal | met |"
  echo "|---|---|---:|---|---:|---:|---|---|"
  cat "$rows"
} | tee "$build/bench-table.md"
