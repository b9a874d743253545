// Whole processes against whole processes, timed in interleaved pairs: a
// run of the figure, a run of its baseline, and again, so that a machine
// whose speed drifts (other work, frequency changes) moves both alike.
// Each row gives the median of each side's times and the median of the
// pairs' ratios; peak memory is each process's own (the kernel's maximum
// resident set of the finished child).
//
//  - norbix-tool chart: chart 5 of the demo data over 60 days as a 640 x 350
//    PNG, against gnuplot drawing the same 60 x 4 values to PNG (the
//    script bench/run.sh writes, NORBIX_BENCH_GNUPLOT).
//  - norbix-tool export --history (every table as CSV into a directory) of
//    a data set with 1, 2 and 30 years of month history, against sqlite3
//    writing the same rows as CSV from a database of them.  bench/run.sh
//    makes the data sets and databases in NORBIX_BENCH_HISTORY
//    (years-N/ and years-N.db); without sqlite3 the rows have no baseline.
//
// The benchmark library only prints; the timing is this program's own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_table.h"

extern char** environ;

namespace norbix::bench {
namespace {

namespace fs = std::filesystem;

struct Command {
  std::vector<std::string> argv;
  std::string stdin_path;        // "" for /dev/null
  std::function<void()> before;  // not timed: clears what the last run left
};

struct RunResult {
  double seconds = 0;
  double peak_mib = 0;
};

// Runs the command to its end; nothing when it cannot start or fails.
std::optional<RunResult> run(const Command& c) {
  if (c.before) c.before();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, 0, c.stdin_path.empty() ? "/dev/null" : c.stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  std::vector<std::string> args = c.argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return RunResult{std::chrono::duration<double>(end - start).count(),
                   static_cast<double>(usage.ru_maxrss) / 1024.0};  // kB to MiB
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct PairResult {
  std::string failure;           // of the figure's command
  std::string baseline_failure;  // of the baseline's
  double seconds = 0, baseline_seconds = 0, ratio = 0;
  double peak = 0, baseline_peak = 0, peak_ratio = 0;
};

// One warm-up run of each, then `pairs` pairs.  Without a baseline
// command (empty argv) the figure is timed alone.
PairResult pairs_of(const Command& a, const Command& b, int pairs) {
  PairResult r;
  const bool with_b = !b.argv.empty();
  std::vector<double> ta, tb, ratios, pa, pb, peak_ratios;
  if (!run(a)) r.failure = a.argv[0] + " failed";
  if (with_b && !run(b)) r.baseline_failure = b.argv[0] + " failed";
  for (int i = 0; i < pairs && r.failure.empty(); ++i) {
    const auto x = run(a);
    if (!x) {
      r.failure = a.argv[0] + " failed";
      break;
    }
    ta.push_back(x->seconds);
    pa.push_back(x->peak_mib);
    if (!with_b || !r.baseline_failure.empty()) continue;
    const auto y = run(b);
    if (!y) {
      r.baseline_failure = b.argv[0] + " failed";
      continue;
    }
    tb.push_back(y->seconds);
    pb.push_back(y->peak_mib);
    ratios.push_back(x->seconds / y->seconds);
    peak_ratios.push_back(x->peak_mib / y->peak_mib);
  }
  r.seconds = median(ta);
  r.peak = median(pa);
  if (!with_b) {
    r.baseline_failure = "not measured";
  } else if (r.baseline_failure.empty() && !tb.empty()) {
    r.baseline_seconds = median(tb);
    r.baseline_peak = median(pb);
    r.ratio = median(ratios);
    r.peak_ratio = median(peak_ratios);
  }
  return r;
}

Row row_of(const PairResult& p, const std::string& item, const std::string& figure,
           const std::string& baseline, bool memory, Goal goal) {
  Row row;
  row.item = item;
  row.figure = figure;
  row.baseline = baseline;
  row.goal = goal;
  row.unit = memory ? Unit::kMebibytes : Unit::kSeconds;
  row.value = memory ? p.peak : p.seconds;
  row.baseline_value = memory ? p.baseline_peak : p.baseline_seconds;
  row.ratio = memory ? p.peak_ratio : p.ratio;
  row.failure = p.failure;
  row.baseline_failure = p.baseline_failure;
  return row;
}

bool have(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The tables export writes, as sqlite3 writes them from its database.
const char* const kTables[] = {"user",
                               "physical",
                               "aerobic",
                               "bodybuilding",
                               "monthly_physical",
                               "monthly_aerobic",
                               "monthly_bodybuilding",
                               "marks",
                               "lists",
                               "charts"};

}  // namespace
}  // namespace norbix::bench

// "process_bench chart" or "process_bench export" runs only those rows
// (bench/run.sh puts each part beside its item); no argument runs both.
int main(int argc, char** argv) {
  using namespace norbix::bench;
  const std::string part = argc > 1 ? argv[1] : "";
  const std::string tool = build_dir() + "/norbix-tool";
  const char* work_env = std::getenv("NORBIX_BENCH_TMP");
  const fs::path work = fs::path(work_env != nullptr ? work_env : "/tmp") / "process-bench";
  fs::create_directories(work);
  std::vector<Row> rows;

  // The chart.
  if (part.empty() || part == "chart") {
    ScratchDir demo("norbix-chart-process");
    const char* script = std::getenv("NORBIX_BENCH_GNUPLOT");
    Command norbix{{tool, "--dir", demo.path().string(), "chart", "--chart", "5", "--period",
                    "60-days", "--today", kDemoEndDate, "--size", "640x350", "--output",
                    (work / "norbix-chart.png").string()},
                   "",
                   {}};
    Command gnuplot;
    if (script != nullptr && have("gnuplot")) gnuplot.argv = {"gnuplot", script};
    PairResult p;
    if (demo.path().empty() || !write_demo_files(demo.path())) {
      p.failure = "cannot write the demo data";
    } else {
      p = pairs_of(norbix, gnuplot, 15);
    }
    if (gnuplot.argv.empty()) p.baseline_failure = "gnuplot or its script is missing";
    rows.push_back(row_of(p, "4. Charts",
                          "norbix-tool chart: chart 5, 60 days, 640×350 PNG (whole process)",
                          "gnuplot: the same 60×4 columns to PNG (whole process)", false,
                          Goal{Goal::Kind::kRatioAtMost, 0.5}));
  }

  if (!part.empty() && part != "export") {
    print_rows(rows);
    return 0;
  }
  // export --history.
  const char* history_env = std::getenv("NORBIX_BENCH_HISTORY");
  const bool sqlite = have("sqlite3");
  PairResult two_years;
  PairResult thirty_years;
  for (const int years : {1, 2, 30}) {
    PairResult p;
    const fs::path dir = history_env != nullptr
                             ? fs::path(history_env) / ("years-" + std::to_string(years))
                             : fs::path();
    if (dir.empty() || !fs::exists(dir / "fty.dat")) {
      p.failure = "no data set with " + std::to_string(years) + " years (bench/run.sh makes them)";
    } else {
      const fs::path out = work / ("export-" + std::to_string(years));
      Command norbix{{tool, "--dir", dir.string(), "export", "--history", "--output", out.string()},
                     "",
                     [out] {
                       fs::remove_all(out);
                       fs::create_directories(out);
                     }};
      Command base;
      const fs::path db = dir.string() + ".db";
      const fs::path base_out = work / ("sqlite-" + std::to_string(years));
      if (sqlite && fs::exists(db)) {
        const fs::path script = work / ("sqlite-" + std::to_string(years) + ".sql");
        std::ofstream s(script);
        s << ".mode csv\n.headers on\n";
        for (const char* table : kTables) {
          s << ".once " << (base_out / (std::string(table) + ".csv")).string() << "\n"
            << "select * from " << table << ";\n";
        }
        base = Command{{"sqlite3", db.string()}, script.string(), [base_out] {
                         fs::remove_all(base_out);
                         fs::create_directories(base_out);
                       }};
      }
      p = pairs_of(norbix, base, years >= 30 ? 5 : 9);
      if (base.argv.empty()) p.baseline_failure = "sqlite3 is not installed";
    }
    if (years == 2) two_years = p;
    if (years == 30) thirty_years = p;
    if (years == 2) continue;  // only the yardstick of the 30-year peak
    const std::string span = std::to_string(years) + (years == 1 ? " year" : " years");
    const std::string sqlite_text = "sqlite3: the same rows as CSV";
    rows.push_back(row_of(p, "7. Export", "export --history, " + span + " of history: time",
                          sqlite_text, false, Goal{}));
    rows.push_back(row_of(p, "7. Export", "export --history, " + span + " of history: peak memory",
                          sqlite_text, true, Goal{}));
  }
  // Memory that stays flat as the history grows.
  Row flat;
  flat.item = "7. Export";
  flat.figure = "export --history peak memory, 30 years of history";
  flat.unit = Unit::kMebibytes;
  flat.value = thirty_years.peak;
  flat.failure = thirty_years.failure;
  flat.baseline = "the same with 2 years";
  flat.baseline_value = two_years.peak;
  flat.baseline_failure = two_years.failure;
  flat.goal = Goal{Goal::Kind::kRatioAtMost, 1.5};
  rows.push_back(flat);
  print_rows(rows);
  return 0;
}
