// Start-up: the time from starting norbix on a pseudo-terminal until the
// welcome screen is on the terminal in full, against the same binary
// started with --version until its one line is there.  Both are timed the
// same way, through the end-to-end harness, so that what the harness and
// the kernel cost (fork, exec, the pty, libvterm) is in both.  They run in
// interleaved pairs (welcome, version, welcome, ...), and the row gives the
// median of each and the median of the pairs' ratios, so that a machine
// whose load changes during the run moves both alike.
//
// And start-up on a terminal that answers none of the graphics queries
// (no device attributes at all) against one that answers them as xterm
// -ti vt340 does: the answers are waited for only when the charts need
// them, so a silent terminal starts as fast.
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

struct Start {
  e2e::SessionOptions options;
  int row;
  std::string_view text;
};

// kPairs interleaved pairs of a and b; the counters a_s, b_s and ratio are
// the medians of each side and of the pairs' ratios.
void time_pairs(benchmark::State& state, const Start& a, const Start& b) {
  std::vector<double> av, bv, ratios;
  std::string failure;
  for (auto _ : state) {
    // One pair first, not counted: the binary and its libraries into the cache.
    time_start(a.options, a.row, a.text);
    time_start(b.options, b.row, b.text);
    for (int i = 0; i < kPairs; ++i) {
      const auto x = time_start(a.options, a.row, a.text);
      const auto y = time_start(b.options, b.row, b.text);
      if (!x || !y) {
        failure = std::string("\"") + std::string(!x ? a.text : b.text) + "\" did not appear";
        break;
      }
      av.push_back(*x);
      bv.push_back(*y);
      ratios.push_back(*x / *y);
    }
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  state.counters["a_s"] = median(av);
  state.counters["b_s"] = median(bv);
  state.counters["ratio"] = median(ratios);
}

constexpr std::string_view kWelcomeLine = " Press any key to continue. ";

void BM_StartPairs(benchmark::State& state) {
  ScratchDir dir("norbix-start");
  const e2e::SessionOptions welcome = norbix_options(dir.path());
  e2e::SessionOptions version = welcome;
  version.args = {"--version"};
  time_pairs(state, {welcome, 23, kWelcomeLine}, {version, 0, "norbix " NORBIX_VERSION});
}

void BM_SilentPairs(benchmark::State& state) {
  ScratchDir dir("norbix-start");
  e2e::SessionOptions silent = norbix_options(dir.path());
  silent.silent = true;
  e2e::SessionOptions answering = norbix_options(dir.path());
  answering.device_attributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
  answering.answers = {{"\x1b[?2;1;0S", "\x1b[?2;0;640;350S"},
                       {"\x1b[?2;4;0S", "\x1b[?2;0;1000;1000S"}};
  time_pairs(state, {silent, 23, kWelcomeLine}, {answering, 23, kWelcomeLine});
}

BENCHMARK(BM_StartPairs)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SilentPairs)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace norbix::bench

int main(int argc, char** argv) {
  using namespace norbix::bench;
  CollectingReporter reporter;
  run_benchmarks(argc, argv, reporter);
  Row start =
      compare_counters(reporter, "3. Start-up", "exec to the welcome screen fully on the terminal",
                       "BM_StartPairs", "a_s", Unit::kSeconds, "the same binary with --version",
                       "b_s", Goal{Goal::Kind::kRatioBelow, 3.0});
  start.ratio = reporter.counter("BM_StartPairs", "ratio");
  Row silent = compare_counters(reporter, "3b. Start-up, silent terminal",
                                "exec to the welcome screen on a terminal that answers nothing",
                                "BM_SilentPairs", "a_s", Unit::kSeconds,
                                "on one that answers as xterm -ti vt340", "b_s",
                                Goal{Goal::Kind::kRatioBelow, 3.0});
  silent.ratio = reporter.counter("BM_SilentPairs", "ratio");
  print_rows({start, silent});
  return 0;
}
