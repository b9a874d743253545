// The one table the benchmarks print: a row per figure, each beside the
// baseline measured in the same run, with their ratio and the goal.
//
// Rows are Markdown table rows with the columns item, figure, value,
// baseline, baseline value, ratio, goal, met: bench/run.sh prints the rows
// of every program under one header, and the table goes into
// docs/benchmarks.md as it stands.  Each program prints only its rows, on
// standard output; Google Benchmark's own report goes to standard error.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace norbix::bench {

enum class Unit { kSeconds, kBytes, kMebibytes };

struct Goal {
  enum class Kind {
    kNone,
    kRatioAtMost,  // value / baseline <= limit
    kRatioBelow,   // value / baseline < limit
    kValueBelow,   // value < limit (in the row's unit)
    kValueAtMost,  // value <= limit
  };
  Kind kind = Kind::kNone;
  double limit = 0.0;
};

struct Row {
  std::string item;    // the item, "1. Key to screen"
  std::string figure;  // what was measured
  double value = 0.0;
  Unit unit = Unit::kSeconds;
  std::string baseline;         // what it is compared with; "" for none
  double baseline_value = 0.0;  // in the same unit; 0 when there is none
  Goal goal;
  // The ratio when it is not value / baseline_value: the median of the
  // ratios of interleaved pairs of runs.
  std::optional<double> ratio;
  // A figure that could not be measured says why here (value is then
  // unused); the same for the baseline.
  std::string failure;
  std::string baseline_failure;
};

// "4.21 µs", "1.30 ms", "2.05 s", "31 B", "6.4 KiB", "12.3 MiB".
std::string format_quantity(double value, Unit unit);

// One row, ending in a newline.  The ratio column is empty without a
// baseline; "met" is "yes", "NO" or empty when the row has no goal.
std::string format_row(const Row& row);
// The rows on standard output, flushed.
void print_rows(const std::vector<Row>& rows);

// Google Benchmark's results, kept by benchmark name while its console
// report goes on as usual (to standard error, see run_benchmarks).
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // Seconds per iteration, the median over the repetitions run: CPU time
  // or real time (which is the manual time for benchmarks that set it).
  // Nothing when the benchmark did not run or failed, `error` then says
  // why.
  std::optional<double> cpu_seconds(const std::string& name) const;
  std::optional<double> real_seconds(const std::string& name) const;
  std::string error(const std::string& name) const;
  // A user counter of the benchmark's last run (benchmarks that measure
  // bytes or memory rather than time report them so).
  std::optional<double> counter(const std::string& name, const std::string& counter) const;

 private:
  struct Result {
    std::vector<double> cpu;
    std::vector<double> real;
    std::map<std::string, double> counters;
    std::string error;
  };
  std::map<std::string, Result> results_;
};

// Initialises Google Benchmark with the command line (its own --benchmark_*
// options work), runs every registered benchmark with its report on
// standard error, and returns the results.
void run_benchmarks(int argc, char** argv, CollectingReporter& reporter);

// A row comparing two counters of one benchmark, `value` in `unit` against
// `baseline_counter`.
Row compare_counters(const CollectingReporter& reporter, const std::string& item,
                     const std::string& figure, const std::string& name, const std::string& counter,
                     Unit unit, const std::string& baseline, const std::string& baseline_counter,
                     Goal goal);

// A row comparing a counter of one benchmark with a counter of another
// (the baseline measured by a benchmark of its own).
Row compare_counters_of(const CollectingReporter& reporter, const std::string& item,
                        const std::string& figure, const std::string& name,
                        const std::string& counter, Unit unit, const std::string& baseline,
                        const std::string& baseline_name, const std::string& baseline_counter,
                        Goal goal);

// A row comparing two benchmarks of `reporter` by CPU time (or real time).
// A benchmark that failed makes a row with its failure.
Row compare(const CollectingReporter& reporter, const std::string& item, const std::string& figure,
            const std::string& name, const std::string& baseline, const std::string& baseline_name,
            Goal goal, bool cpu_time);

}  // namespace norbix::bench
