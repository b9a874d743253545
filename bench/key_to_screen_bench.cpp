// Key to screen: the CPU one key costs in the aerobic row form and in the
// physical form, from the key to the composed screen ready to be sent,
// against composing and diffing one full 80 x 25 screen.
//
// The forms run headless on real data files.  The keys timed are what a
// user types most: two digits and Enter in every field, so that each field
// check (range, records, month figures) runs once every third key; in the
// aerobic form Enter in the last column moves to the next exercise row.
// Record notices are off, so that no notice box takes the keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_table.h"
#include "entry/aerobic_entry.h"
#include "entry/physical_entry.h"
#include "kit/kit.h"
#include "records/aerobic_columns.h"
#include "terminal/terminal_headless.h"
#include "timed_terminal.h"

namespace norbix::bench {
namespace {

// The date screen takes the date shown (03/15/91); PRELOAD DATA? is
// answered N.
const std::vector<Key> kOpenDate = {keys::kEnter, 'N'};
// F10 ends the form, then Esc and Enter on the date screen save and leave.
const std::vector<Key> kLeave = {keys::kF10, keys::kEsc, keys::kEnter};

// Two digits and Enter in each of `fields` fields.
std::vector<Key> typed_fields(int fields) {
  std::vector<Key> keys;
  for (int i = 0; i < fields; ++i) keys.insert(keys.end(), {'2', '5', keys::kEnter});
  return keys;
}

// "" when the form is up with no message over it.
std::function<std::string(const ScreenBuffer&)> form_shown(int row, int col, std::string title) {
  return [=](const ScreenBuffer& s) -> std::string {
    if (s.row_text(row, col, static_cast<int>(title.size())) != title) {
      return "the form is not on the screen: " + s.row_text(row);
    }
    for (int r = 0; r < ScreenBuffer::kRows; ++r) {
      if (s.row_text(r).find("allowed!") != std::string::npos) {
        return "a field was refused: " + s.row_text(r);
      }
    }
    return "";
  };
}

// f1.dat (the newest month) as the form saved it.
store::MonthlyImage saved_month(const std::filesystem::path& dir) {
  store::MonthlyImage image;
  std::ifstream in(dir / "f1.dat", std::ios::binary);
  in.read(reinterpret_cast<char*>(image.bytes.data()),
          static_cast<std::streamsize>(image.bytes.size()));
  return image;
}

// `saved` tells whether the first field typed reached the file: a form
// that took the keys without storing anything would be timed for nothing.
void time_form(benchmark::State& state, const std::function<void(Program&)>& screen,
               std::vector<Key> cycle, std::function<std::string(const ScreenBuffer&)> check,
               const std::function<bool(const store::MonthlyImage&)>& saved) {
  TimedKeysTerminal term(state, kOpenDate, std::move(cycle), kLeave);
  term.check = std::move(check);
  std::string failure;
  ScratchDir dir("norbix-keys");
  if (dir.path().empty() || !write_data_files(dir.path())) {
    failure = "cannot write the data files";
  } else {
    Kit kit(term, false);
    PosixFileSystem files;
    std::unique_ptr<Program> program = bench_program(kit, files, dir.path());
    program->hilo_notice_off = true;
    try {
      screen(*program);
    } catch (const ScriptEnded& e) {
      failure = e.what();
    } catch (const ProgramEnd& end) {
      failure = "the program ended with status " + std::to_string(end.status);
    }
  }
  if (!term.timing_done()) {
    state.SkipWithError(failure.empty() ? "the form left before the keys were timed"
                                        : failure.c_str());
    while (state.KeepRunning()) {
    }
  } else if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
  } else if (term.timed_keys() >= 3 && !saved(saved_month(dir.path()))) {
    state.SkipWithError("the typed values were not saved");
  }
}

void BM_AerobicFormKey(benchmark::State& state) {
  time_form(
      state, [](Program& p) { enter_aerobic_data(p, 4, kProgramDrive); }, typed_fields(7),
      form_shown(1, 26, "  *** AEROBIC EXERCISE ***  "),
      [](const store::MonthlyImage& m) {
        return aerobic::value(store::day_record(m, 14).aerobic(0), aerobic::kThr) == 25;
      });
}
BENCHMARK(BM_AerobicFormKey)->Repetitions(3);

void BM_PhysicalFormKey(benchmark::State& state) {
  time_form(
      state, [](Program& p) { enter_physical_data(p, 4, kProgramDrive); },
      typed_fields(kPhysicalFieldCount), form_shown(1, 28, " *** PHYSICAL DATA *** "),
      [](const store::MonthlyImage& m) {
        return store::day_record(m, 14).physical_values().value(0) == 25;
      });
}
BENCHMARK(BM_PhysicalFormKey)->Repetitions(3);

// The baseline: one window covering the whole screen, one cell changed,
// the screen composed, and the composed screen compared cell by cell with
// what the terminal shows, as a backend does to send only what changed.
void BM_ComposeAndDiffScreen(benchmark::State& state) {
  HeadlessTerminal term;
  Kit kit(term, false);
  const WindowId w = kit.window_open(ScreenBuffer::kRows, ScreenBuffer::kCols, 1, 1);
  kit.window_show(w, 1);
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    kit.printf_at(w, r, 0, "%02d The quick brown fox jumps over the lazy dog, 0123456789.", r);
  }
  ScreenBuffer shown;
  std::uint8_t toggle = 'a';
  for (auto _ : state) {
    toggle = toggle == 'a' ? 'b' : 'a';
    kit.set_cell(w, 12, 40, Cell{toggle, 0x1F});
    const ScreenBuffer& composed = kit.compose();
    int changed = 0;
    for (int r = 0; r < ScreenBuffer::kRows; ++r) {
      for (int c = 0; c < ScreenBuffer::kCols; ++c) {
        if (!(composed.at(r, c) == shown.at(r, c))) {
          shown.at(r, c) = composed.at(r, c);
          ++changed;
        }
      }
    }
    benchmark::DoNotOptimize(changed);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeAndDiffScreen)->Repetitions(3);

}  // namespace
}  // namespace norbix::bench

int main(int argc, char** argv) {
  using namespace norbix::bench;
  CollectingReporter reporter;
  run_benchmarks(argc, argv, reporter);
  const Goal goal{Goal::Kind::kRatioAtMost, 5.0};
  const char* baseline = "compose + diff of a full 80×25 screen";
  print_rows({
      compare(reporter, "1. Key to screen", "aerobic row form, CPU per key", "BM_AerobicFormKey",
              baseline, "BM_ComposeAndDiffScreen", goal, true),
      compare(reporter, "1. Key to screen", "physical form, CPU per key", "BM_PhysicalFormKey",
              baseline, "BM_ComposeAndDiffScreen", goal, true),
  });
  return 0;
}
