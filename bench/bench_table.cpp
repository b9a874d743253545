/*
 * Collects Google Benchmark timings and counters and turns them into Markdown table rows.
 * run_benchmarks fills a CollectingReporter as the runs are reported; the compare functions then
 * look results up by benchmark name and build a Row, and print_rows writes each one through
 * format_row. The lookups find nothing until the benchmarks have run. A failed measurement travels
 * as text in the row, so it shows up in its own cell and does not stop the rest of the table.
 */
#include "bench_table.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace norbix::bench {
namespace {

// `fmt` must take a double and then a string, in that order. Text beyond 63 bytes is cut off.
std::string printed(const char* fmt, double value, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, fmt, value, unit);
  return text;
}

// Three significant digits are as many as run-to-run noise leaves.
std::string scaled(double value, const char* const units[], int count, double step) {
  // The unit stops at the last one however large the value is. With the time units, 1300000 ns
  // becomes 1300 µs, then 1.3 ms, and prints as "1.30 ms".
  int u = 0;
  while (u + 1 < count && value >= step) {
    value /= step;
    ++u;
  }
  const char* fmt = value >= 100 ? "%.0f %s" : (value >= 10 ? "%.1f %s" : "%.2f %s");
  return printed(fmt, value, units[u]);
}

// Ratios below 0.1 get a third decimal, so 0.042 prints as "0.042×" and not as "0.04×".
std::string ratio_text(double ratio) {
  const char* fmt = ratio >= 100   ? "%.0f%s"
                    : ratio >= 10  ? "%.1f%s"
                    : ratio >= 0.1 ? "%.2f%s"
                                   : "%.3f%s";
  return printed(fmt, ratio, "×");
}

// A ratio limit is a plain number, while a value limit is in the row's unit: 0.002 with kSeconds
// and kValueBelow gives "< 2.00 ms".
std::string goal_text(const Goal& goal, Unit unit) {
  switch (goal.kind) {
    case Goal::Kind::kNone:
      return "";
    case Goal::Kind::kRatioAtMost:
      return printed("≤ %g%s baseline", goal.limit, "×");
    case Goal::Kind::kRatioBelow:
      return printed("< %g%s baseline", goal.limit, "×");
    case Goal::Kind::kValueBelow:
      return "< " + format_quantity(goal.limit, unit);
    case Goal::Kind::kValueAtMost:
      return "≤ " + format_quantity(goal.limit, unit);
  }
  return "";
}

// Takes a copy, so sorting leaves the caller's samples in run order. `values` must not be empty;
// cpu_seconds and real_seconds check that first. An even count averages the middle two: {1, 2, 4,
// 8} gives 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::string format_quantity(double value, Unit unit) {
  switch (unit) {
    case Unit::kSeconds: {
      static const char* const units[] = {"ns", "µs", "ms", "s"};
      // The unit list starts at nanoseconds, so seconds are converted first: 0.00000421 s is 4210
      // ns and prints as "4.21 µs".
      return scaled(value * 1e9, units, 4, 1000.0);
    }
    case Unit::kBytes: {
      if (value < 1024) return printed(value < 10 ? "%.1f %s" : "%.0f %s", value, "B");
      static const char* const units[] = {"B", "KiB", "MiB"};
      return scaled(value, units, 3, 1024.0);
    }
    // The value is already in MiB and is not scaled further.
    case Unit::kMebibytes:
      return printed("%.1f %s", value, "MiB");
  }
  return "";
}

std::string format_row(const Row& row) {
  const bool has_value = row.failure.empty();
  // A baseline of zero counts as none, which also keeps the division below from dividing by zero.
  const bool has_baseline =
      !row.baseline.empty() && row.baseline_failure.empty() && row.baseline_value > 0;
  // A ratio set in the row wins over the quotient, but it too is used only when both value and
  // baseline are present. The 0.0 is a placeholder that is never printed or judged.
  const double ratio = !(has_value && has_baseline) ? 0.0
                       : row.ratio                  ? *row.ratio
                                                    : row.value / row.baseline_value;
  std::string out = "| " + row.item + " | " + row.figure + " | ";
  out += has_value ? format_quantity(row.value, row.unit) : "not measured: " + row.failure;
  out += " | " + row.baseline + " | ";
  if (!row.baseline_failure.empty()) {
    out += "not measured: " + row.baseline_failure;
  } else if (has_baseline) {
    out += format_quantity(row.baseline_value, row.unit);
  }
  out += " | ";
  if (has_value && has_baseline) out += ratio_text(ratio);
  out += " | " + goal_text(row.goal, row.unit) + " | ";
  // The verdict uses unrounded numbers: a ratio of 5.004 against a limit of at most 5 prints
  // "5.00×" and "NO". Ratio goals without a baseline get no verdict; value goals need none.
  if (has_value) {
    switch (row.goal.kind) {
      case Goal::Kind::kNone:
        break;
      case Goal::Kind::kRatioAtMost:
        if (has_baseline) out += ratio <= row.goal.limit ? "yes" : "NO";
        break;
      case Goal::Kind::kRatioBelow:
        if (has_baseline) out += ratio < row.goal.limit ? "yes" : "NO";
        break;
      case Goal::Kind::kValueBelow:
        out += row.value < row.goal.limit ? "yes" : "NO";
        break;
      case Goal::Kind::kValueAtMost:
        out += row.value <= row.goal.limit ? "yes" : "NO";
        break;
    }
  }
  return out + " |\n";
}

void print_rows(const std::vector<Row>& rows) {
  for (const Row& row : rows) std::fputs(format_row(row).c_str(), stdout);
  std::fflush(stdout);
}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregate runs (mean, median, deviation) are left out, or they would be counted as extra
    // samples in the median.
    if (run.run_type != Run::RT_Iteration) continue;
    // The function name lacks suffixes such as the repetition count or real_time, so callers look
    // up plain "BM_ChartDraw". Runs of one function with different arguments would share an entry.
    Result& result = results_[run.run_name.function_name];
    // One failed repetition is enough to make the time and counter lookups return nothing for this
    // benchmark, even if others succeeded.
    if (run.error_occurred) {
      result.error = run.error_message;
      continue;
    }
    // The accumulated times cover all iterations of a run: 0.2 s over 50 iterations is stored as
    // 0.004 s.
    const double n = run.iterations > 0 ? static_cast<double>(run.iterations) : 1.0;
    result.cpu.push_back(run.cpu_accumulated_time / n);
    result.real.push_back(run.real_accumulated_time / n);
    for (const auto& [counter, value] : run.counters) result.counters[counter] = value.value;
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> CollectingReporter::cpu_seconds(const std::string& name) const {
  const auto it = results_.find(name);
  if (it == results_.end() || !it->second.error.empty() || it->second.cpu.empty()) return {};
  return median(it->second.cpu);
}

std::optional<double> CollectingReporter::real_seconds(const std::string& name) const {
  const auto it = results_.find(name);
  if (it == results_.end() || !it->second.error.empty() || it->second.real.empty()) return {};
  return median(it->second.real);
}

// An empty string means the benchmark ran without error. A benchmark excluded by a command-line
// filter reports "did not run".
std::string CollectingReporter::error(const std::string& name) const {
  const auto it = results_.find(name);
  if (it == results_.end()) return "did not run";
  return it->second.error;
}

std::optional<double> CollectingReporter::counter(const std::string& name,
                                                  const std::string& counter) const {
  const auto it = results_.find(name);
  if (it == results_.end() || !it->second.error.empty()) return {};
  const auto c = it->second.counters.find(counter);
  if (c == it->second.counters.end()) return {};
  return c->second;
}

void run_benchmarks(int argc, char** argv, CollectingReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  // The streams must be set before the run, because the console report is written while the
  // benchmarks execute.
  reporter.SetOutputStream(&std::cerr);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

// The unit stays at the Row default, seconds. `baseline_name` is looked up even when the
// `baseline` text is empty, so a caller wanting no baseline must clear baseline_failure itself.
Row compare(const CollectingReporter& reporter, const std::string& item, const std::string& figure,
            const std::string& name, const std::string& baseline, const std::string& baseline_name,
            Goal goal, bool cpu_time) {
  Row row;
  row.item = item;
  row.figure = figure;
  row.baseline = baseline;
  row.goal = goal;
  const auto value = cpu_time ? reporter.cpu_seconds(name) : reporter.real_seconds(name);
  const auto base =
      cpu_time ? reporter.cpu_seconds(baseline_name) : reporter.real_seconds(baseline_name);
  if (value) {
    row.value = *value;
  } else {
    row.failure = reporter.error(name);
  }
  if (base) {
    row.baseline_value = *base;
  } else {
    row.baseline_failure = reporter.error(baseline_name);
  }
  return row;
}

Row compare_counters(const CollectingReporter& reporter, const std::string& item,
                     const std::string& figure, const std::string& name, const std::string& counter,
                     Unit unit, const std::string& baseline, const std::string& baseline_counter,
                     Goal goal) {
  Row row;
  row.item = item;
  row.figure = figure;
  row.unit = unit;
  row.baseline = baseline;
  row.goal = goal;
  const std::string why = reporter.error(name);
  const auto value = reporter.counter(name, counter);
  if (value) {
    row.value = *value;
  } else {
    // With no error recorded, the benchmark ran but never set this counter, so the message names
    // the counter.
    row.failure = why.empty() ? "no " + counter + " was reported" : why;
  }
  // An empty counter name skips the baseline, leaving its value 0 and its failure empty.
  if (!baseline_counter.empty()) {
    const auto base = reporter.counter(name, baseline_counter);
    if (base) {
      row.baseline_value = *base;
    } else {
      row.baseline_failure = why.empty() ? "no " + baseline_counter + " was reported" : why;
    }
  }
  return row;
}

Row compare_counters_of(const CollectingReporter& reporter, const std::string& item,
                        const std::string& figure, const std::string& name,
                        const std::string& counter, Unit unit, const std::string& baseline,
                        const std::string& baseline_name, const std::string& baseline_counter,
                        Goal goal) {
  // The empty baseline counter keeps this call from searching `name` for the baseline, which is
  // filled in below from the other benchmark.
  Row row = compare_counters(reporter, item, figure, name, counter, unit, baseline, "", goal);
  const std::string why = reporter.error(baseline_name);
  if (const auto base = reporter.counter(baseline_name, baseline_counter)) {
    row.baseline_value = *base;
  } else {
    row.baseline_failure = why.empty() ? "no " + baseline_counter + " was reported" : why;
  }
  return row;
}

}  // namespace norbix::bench
