// Bytes to the terminal: what the real ncurses backend writes to a
// pseudo-terminal for one key in the aerobic form — a digit typed into a
// field, Enter to the next field, a move to another row, the statistics
// pop-up opening and closing — against a full repaint of the screen.
//
// The full repaint is the one the program makes when it is stopped and
// continued (SIGSTOP, SIGCONT): it cannot know what the terminal showed
// meanwhile, so it clears it and sends every cell.  Each figure counts the
// bytes from the key until the program has been quiet for a while.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "bench_data.h"
#include "bench_table.h"
#include "norbix_session.h"

namespace norbix::bench {
namespace {

double mean(const std::vector<std::size_t>& v) {
  return v.empty() ? 0.0
                   : static_cast<double>(std::accumulate(v.begin(), v.end(), std::size_t{0})) /
                         static_cast<double>(v.size());
}

void BM_TerminalBytes(benchmark::State& state) {
  ScratchDir dir("norbix-bytes");
  std::vector<std::size_t> digits, fields, rows;
  std::size_t popup_open = 0, popup_close = 0, repaint = 0;
  std::string failure;
  for (auto _ : state) {
    if (dir.path().empty() || !write_data_files(dir.path())) {
      failure = "cannot write the data files";
      break;
    }
    e2e::VtermSession session(norbix_options(dir.path()));
    Driver d(session);
    d.to_main_menu();
    d.wait("1. AEROBICS");
    d.key(keys::kEnter);
    d.wait("Data Entry Date:");
    d.key(keys::kEnter);
    d.wait("PRELOAD DATA?");
    d.type("n");
    d.wait("*** AEROBIC EXERCISE ***");

    // Two rows of seven columns: "25" and Enter in each; Enter in CAL goes
    // on to the next row.
    for (int field = 0; field < 14 && d.ok(); ++field) {
      digits.push_back(d.bytes_for_key('2'));
      digits.push_back(d.bytes_for_key('5'));
      (field % 7 == 6 ? rows : fields).push_back(d.bytes_for_key(keys::kEnter));
    }
    for (int i = 0; i < 6 && d.ok(); ++i) rows.push_back(d.bytes_for_key(keys::kDown));
    for (int i = 0; i < 6 && d.ok(); ++i) rows.push_back(d.bytes_for_key(keys::kUp));

    popup_open = d.bytes_for_key(keys::kF8);
    d.wait("Press any key to continue on!");
    popup_close = d.bytes_for_key(keys::kEsc);
    if (d.ok() &&
        session.screen_text().find("Press any key to continue on!") != std::string::npos) {
      d.fail("the statistics window did not close");
    }

    const pid_t pid = child_named("norbix");
    if (pid <= 0) d.fail("the norbix process was not found");
    if (d.ok()) {
      d.settle(0);
      const std::size_t before = session.output().size();
      ::kill(pid, SIGSTOP);
      session.pump(100);
      ::kill(pid, SIGCONT);
      d.settle();
      repaint = session.output().size() - before;
      // A repaint of every cell sends the rows the typing never touched.
      if (session.output().find("AEROBIC EXERCISE 15", before) == std::string::npos) {
        d.fail("stopping and continuing the program did not repaint the screen");
      }
    }
    failure = d.failure();
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const auto count = [](double v) { return benchmark::Counter(v); };
  state.counters["digit_mean"] = count(mean(digits));
  state.counters["digit_max"] =
      count(static_cast<double>(*std::max_element(digits.begin(), digits.end())));
  state.counters["digits"] = count(static_cast<double>(digits.size()));
  state.counters["field_mean"] = count(mean(fields));
  state.counters["row_mean"] = count(mean(rows));
  state.counters["popup_open"] = count(static_cast<double>(popup_open));
  state.counters["popup_close"] = count(static_cast<double>(popup_close));
  state.counters["repaint"] = count(static_cast<double>(repaint));
}
BENCHMARK(BM_TerminalBytes)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace norbix::bench

int main(int argc, char** argv) {
  using namespace norbix::bench;
  CollectingReporter reporter;
  run_benchmarks(argc, argv, reporter);
  const char* item = "2. Bytes to the terminal";
  const char* name = "BM_TerminalBytes";
  const char* repaint = "full repaint of the screen";
  const Goal none;
  std::string digits = "aerobic form: typing a digit into a field (largest";
  if (const auto n = reporter.counter(name, "digits")) {
    char text[64];
    std::snprintf(text, sizeof text, " of %.0f digits", *n);
    digits += text;
  }
  digits += ")";
  std::vector<Row> rows = {
      compare_counters(reporter, item, digits, name, "digit_max", Unit::kBytes, repaint, "repaint",
                       Goal{Goal::Kind::kValueBelow, 32}),
      compare_counters(reporter, item, "aerobic form: typing a digit (mean)", name, "digit_mean",
                       Unit::kBytes, repaint, "repaint", Goal{Goal::Kind::kValueBelow, 32}),
      compare_counters(reporter, item, "aerobic form: Enter to the next field (mean)", name,
                       "field_mean", Unit::kBytes, repaint, "repaint", none),
      compare_counters(reporter, item, "aerobic form: moving between rows (mean)", name, "row_mean",
                       Unit::kBytes, repaint, "repaint", none),
      compare_counters(reporter, item, "aerobic form: statistics pop-up opens (F8)", name,
                       "popup_open", Unit::kBytes, repaint, "repaint", none),
      compare_counters(reporter, item, "aerobic form: statistics pop-up closes", name,
                       "popup_close", Unit::kBytes, repaint, "repaint", none),
  };
  print_rows(rows);
  return 0;
}
