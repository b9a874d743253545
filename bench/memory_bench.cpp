// Memory: the peak resident memory (VmHWM) of norbix over an end-to-end
// session through every screen and every kind of chart, on the demo data,
// with pixel charts drawn as sixel (NORBIX_GRAPHICS=sixel, so that the
// chart layer, the pixel page and the encoder all run).  For comparison:
// the peak of the same binary idle at its welcome screen.
//
// The session: aerobic, bodybuilding and physical entry (with a value,
// the statistics window and the save), chart setup, the exercise lists,
// then the analysis — side-by-side 60 days (and the next charts), stacked
// monthly averages, lines over 30 days, both pies — and once more in the
// text display mode.  The peak is read just before EXIT, as the numbers
// of a process are gone once it has ended.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_data.h"
#include "bench_table.h"
#include "norbix_session.h"

namespace norbix::bench {
namespace {

e2e::SessionOptions demo_options(const std::filesystem::path& dir) {
  e2e::SessionOptions o = norbix_options(dir);
  o.env.push_back({"NORBIX_GRAPHICS", "sixel"});
  return o;
}

// From the welcome screen to the main menu, today being the demo's last day.
void start(Driver& d) {
  if (!d.session().started()) d.fail("norbix did not start");
  d.wait("Welcome to");
  d.type(" ");
  d.wait("**** A Few Basic Thoughts ****");
  d.type(" ");
  d.wait("Data Drive Selection");
  d.key(keys::kEnter);
  d.wait("TODAY'S DATE:");
  d.type("032891");
  d.key(keys::kEnter);
  d.wait("**** MAIN MENU. ****");
}

// Item `down` of the UPDATE RECORDS pull-down (the menu is on that bar),
// the date shown taken, PRELOAD DATA? answered NO.
void open_entry(Driver& d, int down, const char* title) {
  d.wait("1. AEROBICS");
  for (int i = 0; i < down; ++i) d.key(keys::kDown);
  d.key(keys::kEnter);
  d.wait("Data Entry Date:");
  d.key(keys::kEnter);
  d.wait("PRELOAD DATA?");
  d.type("n");
  d.wait(title);
}

// F10 ends the date; Esc and Enter save and leave data entry.
void leave_entry(Driver& d) {
  d.key(keys::kF10);
  d.wait("Data Entry Date:");
  d.key(keys::kEsc);
  d.wait("to Exit and Save the Data Entered!");
  d.key(keys::kEnter);
  d.wait("**** MAIN MENU. ****");
}

void statistics(Driver& d) {
  d.key(keys::kF8);
  d.wait("Press any key to continue on!");
  d.type(" ");
  d.settle();
}

void entry_screens(Driver& d) {
  d.step("entry screens");
  open_entry(d, 0, "*** AEROBIC EXERCISE ***");
  d.key(keys::kF4);  // no record notices for the rest of the run
  d.wait("HI/LO Notice -OFF-");
  for (const char* v : {"30", "2.5", "1", "40"}) {
    d.type(v);
    d.key(keys::kEnter);
  }
  statistics(d);
  leave_entry(d);

  open_entry(d, 1, "*** BODYBUILDING EXERCISE ***");
  d.key(keys::kEnter);
  d.wait("SET│REPS│ WGT│ RTA │");
  for (const char* v : {"10", "100", "1.5"}) {
    d.type(v);
    d.key(keys::kEnter);
  }
  d.key(keys::kF10);
  d.settle();
  statistics(d);
  leave_entry(d);

  open_entry(d, 2, " *** PHYSICAL DATA *** ");
  d.type("150");
  d.key(keys::kEnter);
  statistics(d);
  leave_entry(d);
}

// From UPDATE RECORDS: chart setup of chart 5, then the exercise lists.
void setup_screens(Driver& d) {
  d.step("chart setup and exercise lists");
  d.key(keys::kRight);
  d.wait("2. SELECT CHARTS/GRAPHS");
  d.key(keys::kDown);
  d.key(keys::kEnter);
  d.wait(" SELECT CHARTS/GRAPHS ");
  d.type("5");
  d.key(keys::kEnter);
  d.wait("This form is used to assign");
  d.key(keys::kF10);
  d.wait("**** MAIN MENU. ****");

  d.key(keys::kRight);  // from DATA ANALYSIS to SETUP
  d.wait("EXERCISE LISTS");
  d.key(keys::kEnter);
  d.wait("1. Maintain Existing Exercise Lists.");
  d.type("1");
  d.key(keys::kEnter);
  d.key(keys::kEnter);  // Aerobic
  d.wait("PERSONAL LIST OF AEROBIC EXERCISES.");
  d.key(keys::kF10);
  d.wait("1. Maintain Existing Exercise Lists.");
  d.type("3");
  d.key(keys::kEnter);  // -EXIT-
  d.wait("**** MAIN MENU. ****");
}

// At GRAPHIC DISPLAY SELECTION: a column or line chart.
void column_chart(Driver& d, char style, char period, const char* chart, int next_charts) {
  d.step(std::string("column chart ") + chart);
  d.key(keys::kEnter);
  d.wait(" COLUMN/LINE PLOTS ");
  d.type(std::string(1, style));
  d.key(keys::kEnter);
  d.wait(" 4. 60 Days ");
  d.type(std::string(1, period));
  d.key(keys::kEnter);
  d.wait("No. of Chart to be Plotted.");
  d.type(chart);
  d.key_then_frame(keys::kEnter);
  for (int i = 0; i < next_charts; ++i) d.key_then_frame(keys::kUp);
  // A picture that comes out the same (a pattern on lines) need not be
  // sent again.
  d.key(keys::kF5);
  d.settle();
  d.key(keys::kF6);
  d.settle();
  d.key(keys::kF10);
  d.wait(" GRAPHIC DISPLAY SELECTION ");
}

// At GRAPHIC DISPLAY SELECTION: a pie of `quantity` over `period`.
void pie_chart(Driver& d, char quantity, char period) {
  d.step(std::string("pie ") + quantity + period);
  d.type("2");
  d.key(keys::kEnter);
  d.wait(" PIE CHARTS ");
  d.type(std::string(1, quantity));
  d.key(keys::kEnter);
  d.wait(" COMPARISON of AVERAGES ");
  d.type(std::string(1, period));
  d.key(keys::kEnter);
  d.wait("No. of variables you would like to chart.");
  d.key_then_frame(keys::kEnter);
  d.key(keys::kF5);
  d.settle();
  d.key(keys::kF10);
  d.wait(" GRAPHIC DISPLAY SELECTION ");
  d.type("1");
}

// From SETUP: the analysis in graphics, then in the text display mode.
void analysis(Driver& d) {
  d.step("analysis");
  d.key(keys::kLeft);
  d.wait("1. DISPLAY CHARTS/GRAPHS");
  d.key(keys::kEnter);
  d.wait(" SELECT DISPLAY MODE ");
  d.key(keys::kEnter);  // GRAPHICS
  d.wait(" CUMULATIVE TOTALS ");
  d.key(keys::kEnter);
  d.wait(" GRAPHIC DISPLAY SELECTION ");
  column_chart(d, '1', '4', "5", 3);
  column_chart(d, '2', '1', "2", 0);
  column_chart(d, '3', '3', "4", 0);
  pie_chart(d, '1', '1');
  pie_chart(d, '2', '2');
  d.key(keys::kF10);
  d.wait("**** MAIN MENU. ****");

  d.step("text display mode");
  d.wait("1. DISPLAY CHARTS/GRAPHS");
  d.key(keys::kEnter);
  d.wait(" SELECT DISPLAY MODE ");
  d.key(keys::kDown);
  d.key(keys::kEnter);  // TEXT
  d.wait(" CUMULATIVE TOTALS ");
  d.key(keys::kEnter);
  d.wait(" 4. 60 Days ");
  d.type("4");
  d.key(keys::kEnter);
  d.wait("No. of Chart to be Plotted.");
  d.type("5");
  d.key(keys::kEnter);
  d.wait("Next or");
  d.key(keys::kUp);
  d.settle();
  d.key(keys::kF10);
  d.wait(" 4. 60 Days ");
  d.key(keys::kF10);
  d.wait("**** MAIN MENU. ****");
}

// From DATA ANALYSIS: EXIT, confirmed.
void leave(Driver& d) {
  d.step("exit");
  d.key(keys::kRight);
  d.key(keys::kRight);
  d.wait("1. EXIT");
  d.key(keys::kEnter);
  d.wait("Are yoy sure you want to exit?");
  d.key(keys::kCtrlF10);
  if (d.ok() && d.session().wait_exit() != 0) d.fail("norbix did not end with status 0");
}

void BM_PeakMemory(benchmark::State& state) {
  double session_peak = 0, idle_peak = 0;
  std::string failure;
  for (auto _ : state) {
    ScratchDir dir("norbix-memory");
    if (dir.path().empty() || !write_demo_files(dir.path())) {
      failure = "cannot write the demo data";
      break;
    }
    {
      e2e::VtermSession session(demo_options(dir.path()));
      Driver d(session);
      d.wait(" Press any key to continue. ");
      d.settle();
      idle_peak = peak_resident_bytes(child_named("norbix"));
      if (d.ok() && idle_peak <= 0) d.fail("no peak memory for the idle program");
      failure = d.failure();
    }
    if (!failure.empty()) break;

    e2e::VtermSession session(demo_options(dir.path()));
    Driver d(session);
    start(d);
    entry_screens(d);
    setup_screens(d);
    analysis(d);
    if (d.ok()) session_peak = peak_resident_bytes(child_named("norbix"));
    if (d.ok() && session_peak <= 0) d.fail("no peak memory for the session");
    leave(d);
    failure = d.failure();
    if (!failure.empty()) std::fprintf(stderr, "The screen:\n%s\n", session.screen_text().c_str());
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  state.counters["session_MiB"] = session_peak / (1024.0 * 1024.0);
  state.counters["idle_MiB"] = idle_peak / (1024.0 * 1024.0);
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace norbix::bench

int main(int argc, char** argv) {
  using namespace norbix::bench;
  CollectingReporter reporter;
  run_benchmarks(argc, argv, reporter);
  print_rows({compare_counters(reporter, "6. Memory",
                               "peak resident memory, session through every screen and chart",
                               "BM_PeakMemory", "session_MiB", Unit::kMebibytes,
                               "the same binary idle at its welcome screen", "idle_MiB",
                               Goal{Goal::Kind::kValueBelow, 16})});
  return 0;
}
