// Start-up: the time from starting norbix on a pseudo-terminal until the
// welcome screen is on the terminal in full, against the same binary
// started with --version until its one line is there.  Both are timed the
// same way, through the end-to-end harness, so that what the harness and
// the kernel cost (fork, exec, the pty, libvterm) is in both.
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

#include <chrono>

#include "bench_data.h"
#include "bench_table.h"
#include "norbix_session.h"

namespace norbix::bench {
namespace {

void time_start(benchmark::State& state, e2e::SessionOptions options, int row,
                std::string_view text) {
  options.settle_after_waits = false;  // the time until the text is there, no more
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    e2e::VtermSession session(options);
    const bool shown = session.started() && session.wait_for_text_at(row, text);
    const auto end = std::chrono::steady_clock::now();
    if (!shown) {
      state.SkipWithError(("\"" + std::string(text) + "\" did not appear").c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_StartToWelcome(benchmark::State& state) {
  ScratchDir dir("norbix-start");
  time_start(state, norbix_options(dir.path()), 23, " Press any key to continue. ");
}

void BM_StartSilentTerminal(benchmark::State& state) {
  ScratchDir dir("norbix-start");
  e2e::SessionOptions options = norbix_options(dir.path());
  options.silent = true;
  time_start(state, options, 23, " Press any key to continue. ");
}

void BM_StartAnsweringTerminal(benchmark::State& state) {
  ScratchDir dir("norbix-start");
  e2e::SessionOptions options = norbix_options(dir.path());
  options.device_attributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
  options.answers = {{"\x1b[?2;1;0S", "\x1b[?2;0;640;350S"},
                     {"\x1b[?2;4;0S", "\x1b[?2;0;1000;1000S"}};
  time_start(state, options, 23, " Press any key to continue. ");
}

void BM_StartVersion(benchmark::State& state) {
  ScratchDir dir("norbix-start");
  e2e::SessionOptions options = norbix_options(dir.path());
  options.args = {"--version"};
  time_start(state, options, 0, "norbix " NORBIX_VERSION);
}

BENCHMARK(BM_StartToWelcome)->UseManualTime()->Iterations(5)->Repetitions(5);
BENCHMARK(BM_StartVersion)->UseManualTime()->Iterations(5)->Repetitions(5);
BENCHMARK(BM_StartSilentTerminal)->UseManualTime()->Iterations(5)->Repetitions(5);
BENCHMARK(BM_StartAnsweringTerminal)->UseManualTime()->Iterations(5)->Repetitions(5);

}  // namespace
}  // namespace norbix::bench

int main(int argc, char** argv) {
  using namespace norbix::bench;
  CollectingReporter reporter;
  run_benchmarks(argc, argv, reporter);
  print_rows({compare(reporter, "3. Start-up", "exec to the welcome screen fully on the terminal",
                      "BM_StartToWelcome", "the same binary with --version", "BM_StartVersion",
                      Goal{Goal::Kind::kRatioBelow, 3.0}, false),
              compare(reporter, "3b. Start-up, silent terminal",
                      "exec to the welcome screen on a terminal that answers nothing",
                      "BM_StartSilentTerminal", "on one that answers as xterm -ti vt340",
                      "BM_StartAnsweringTerminal", Goal{Goal::Kind::kRatioBelow, 3.0}, false)});
  return 0;
}
