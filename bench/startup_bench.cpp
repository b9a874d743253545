// Start-up: the time from starting norbix on a pseudo-terminal until the
// welcome screen is on the terminal in full, against the same binary
// started with --version until its one line is there.  Both are timed the
// same way, through the end-to-end harness, so that what the harness and
// the kernel cost (fork, exec, the pty, libvterm) is in both.  They run in
// interleaved pairs (welcome, version, welcome, ...), and the row gives the
// median of each and the median of the pairs' ratios, so that a machine
// whose load changes during the run moves both alike.
//
// The welcome screen is whole when its last line, " Press any key to
// continue. " on screen row 23, has arrived: the screen goes out top to
// bottom in one refresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "bench_data.h"
#include "bench_table.h"
#include "norbix_session.h"

namespace norbix::bench {
namespace {

// Seconds until `text` is at `row`, or nothing when it does not appear.
std::optional<double> time_start(e2e::SessionOptions options, int row, std::string_view text) {
  options.settle_after_waits = false;  // the time until the text is there, no more
  const auto start = std::chrono::steady_clock::now();
  e2e::VtermSession session(options);
  const bool shown = session.started() && session.wait_for_text_at(row, text);
  const auto end = std::chrono::steady_clock::now();
  if (!shown) return std::nullopt;
  return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr int kPairs = 25;

void BM_StartPairs(benchmark::State& state) {
  ScratchDir dir("norbix-start");
  const e2e::SessionOptions welcome = norbix_options(dir.path());
  e2e::SessionOptions version = welcome;
  version.args = {"--version"};
  std::vector<double> w, v, ratios;
  std::string failure;
  for (auto _ : state) {
    // One pair first, not counted: the binary and its libraries into the cache.
    time_start(welcome, 23, " Press any key to continue. ");
    time_start(version, 0, "norbix " NORBIX_VERSION);
    for (int i = 0; i < kPairs; ++i) {
      const auto a = time_start(welcome, 23, " Press any key to continue. ");
      const auto b = time_start(version, 0, "norbix " NORBIX_VERSION);
      if (!a || !b) {
        failure = !a ? "the welcome screen did not appear" : "the version line did not appear";
        break;
      }
      w.push_back(*a);
      v.push_back(*b);
      ratios.push_back(*a / *b);
    }
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  state.counters["welcome_s"] = median(w);
  state.counters["version_s"] = median(v);
  state.counters["ratio"] = median(ratios);
}

BENCHMARK(BM_StartPairs)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace norbix::bench

int main(int argc, char** argv) {
  using namespace norbix::bench;
  CollectingReporter reporter;
  run_benchmarks(argc, argv, reporter);
  Row row = compare_counters(reporter, "3. Start-up",
                             "exec to the welcome screen fully on the terminal",
                             "BM_StartPairs", "welcome_s", Unit::kSeconds,
                             "the same binary with --version", "version_s",
                             Goal{Goal::Kind::kRatioBelow, 3.0});
  row.ratio = reporter.counter("BM_StartPairs", "ratio");
  print_rows({row});
  return 0;
}
