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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_table.h"
#include "norbix_session.h"

namespace norbix::bench {
namespace {

// What the terminal shows, cell by cell.
std::vector<e2e::CellView> snapshot(e2e::VtermSession& session) {
  std::vector<e2e::CellView> cells;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) cells.push_back(session.cell(r, c));
  }
  return cells;
}

// The bytes of the characters that must change for the screen to go from
// `a` to `b` as the user sees it: the text of every cell whose character
// or colours changed (a blank shows only its background).  No terminal can
// do with less; cursor moves and colour changes come on top.
std::size_t floor_bytes(const std::vector<e2e::CellView>& a, const std::vector<e2e::CellView>& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const e2e::CellView& x = a[i];
    const e2e::CellView& y = b[i];
    const bool blank = y.text == " ";
    const bool same = x.text == y.text && x.bg == y.bg && x.reverse == y.reverse &&
                      x.underline == y.underline && (blank || (x.fg == y.fg && x.bold == y.bold));
    if (!same) n += y.text.size();
  }
  return n;
}

double mean(const std::vector<std::size_t>& v) {
  return v.empty() ? 0.0
                   : static_cast<double>(std::accumulate(v.begin(), v.end(), std::size_t{0})) /
                         static_cast<double>(v.size());
}

void BM_TerminalBytes(benchmark::State& state) {
  ScratchDir dir("norbix-bytes");
  std::vector<std::size_t> digits, fields, rows, moves;
  // The least the same keys need (floor_bytes).
  std::vector<std::size_t> digit_floor, field_floor, row_floor;
  std::size_t popup_open = 0, popup_close = 0, repaint = 0;
  std::string failure;
  for (auto _ : state) {
    if (dir.path().empty() || !write_demo_files(dir.path())) {
      failure = "cannot write the demo data files";
      break;
    }
    e2e::VtermSession session(norbix_options(dir.path()));
    Driver d(session);
    // NORBIX_BENCH_BYTES_DUMP names a file that gets each key's bytes, one
    // line a key, with the escape character written as \e.
    const char* dump_path = std::getenv("NORBIX_BENCH_BYTES_DUMP");
    std::FILE* dump = dump_path != nullptr ? std::fopen(dump_path, "w") : nullptr;
    const auto measure = [&](const char* what, Key k, std::vector<std::size_t>* floor = nullptr) {
      const std::size_t before = session.output().size();
      const std::vector<e2e::CellView> cells = snapshot(session);
      const std::size_t n = d.bytes_for_key(k);
      if (floor != nullptr) floor->push_back(floor_bytes(cells, snapshot(session)));
      if (dump != nullptr) {
        std::string text = session.output().substr(before + (session.output().size() - before - n));
        std::string shown;
        for (const char c : text) {
          if (c == '\033')
            shown += "\\e";
          else if (static_cast<unsigned char>(c) < 0x20)
            shown += "^" + std::string(1, static_cast<char>(c + 64));
          else
            shown += c;
        }
        std::fprintf(dump, "%s %zu: %s\n", what, n, shown.c_str());
      }
      return n;
    };
    d.to_main_menu();
    d.wait("1. AEROBICS");
    d.key(keys::kEnter);
    d.wait("Data Entry Date:");
    d.key(keys::kEnter);
    d.wait("PRELOAD DATA?");
    d.type("n");
    d.wait("*** AEROBIC EXERCISE ***");
    // Notices off (F4), so that no record notice comes between the keys.
    d.key(keys::kF4);
    d.wait("HI/LO Notice -OFF-");

    // Four rows of seven columns: "12" and Enter in each; Enter in CAL goes
    // on to the next row.
    for (int field = 0; field < 28 && d.ok(); ++field) {
      digits.push_back(measure("digit", '1', &digit_floor));
      digits.push_back(measure("digit", '2', &digit_floor));
      const bool last = field % 7 == 6;
      (last ? rows : fields)
          .push_back(
              measure(last ? "row" : "field", keys::kEnter, last ? &row_floor : &field_floor));
    }
    for (int i = 0; i < 6 && d.ok(); ++i) moves.push_back(measure("down", keys::kDown));
    for (int i = 0; i < 6 && d.ok(); ++i) moves.push_back(measure("up", keys::kUp));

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
      if (dump != nullptr)
        std::fprintf(dump, "repaint: %s\n", session.output().substr(before).c_str());
      // A repaint of every cell sends the rows the typing never touched.
      if (session.output().find("First, Highest, and Lowest Ever.", before) == std::string::npos) {
        d.fail("stopping and continuing the program did not repaint the screen");
      }
    }
    if (dump != nullptr) {
      std::fprintf(dump, "%s\n", session.screen_text().c_str());
      std::fclose(dump);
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
  state.counters["move_mean"] = count(mean(moves));
  state.counters["digit_floor_max"] =
      count(static_cast<double>(*std::max_element(digit_floor.begin(), digit_floor.end())));
  state.counters["field_floor_mean"] = count(mean(field_floor));
  state.counters["row_floor_mean"] = count(mean(row_floor));
  state.counters["popup_open"] = count(static_cast<double>(popup_open));
  state.counters["popup_close"] = count(static_cast<double>(popup_close));
  state.counters["repaint"] = count(static_cast<double>(repaint));
}
BENCHMARK(BM_TerminalBytes)->Iterations(1)->UseRealTime();

// The baseline: vim -u NONE in insert mode on the same terminal, typing as
// into the form: "12" and Tab (the next field) seven times, then Enter (a
// new line, the lines below moving down), four times over, at the top of a
// file of 20 empty lines.  NORBIX_BENCH_VIM names the vim to run (else /usr/bin/vim).
void BM_VimBytes(benchmark::State& state) {
  ScratchDir dir("norbix-vim");
  std::vector<std::size_t> digits, fields, rows;
  std::string failure;
  const char* vim_env = std::getenv("NORBIX_BENCH_VIM");
  const std::string vim = vim_env != nullptr && *vim_env != '\0' ? vim_env : "/usr/bin/vim";
  for (auto _ : state) {
    if (!std::filesystem::exists(vim)) {
      failure = vim + " is not installed";
      break;
    }
    const std::filesystem::path file = dir.path() / "text.txt";
    {
      std::FILE* f = std::fopen(file.c_str(), "w");
      if (f == nullptr) {
        failure = "cannot write the text file";
        break;
      }
      for (int i = 1; i <= 20; ++i) std::fputs("\n", f);
      std::fclose(f);
    }
    e2e::SessionOptions o;
    o.program = vim;
    o.args = {"-u", "NONE", "-i", "NONE", "-n", file.string()};
    o.cwd = dir.path().string();
    o.env = {{"HOME", dir.path().string()}};
    e2e::VtermSession session(o);
    Driver d(session);
    if (!session.started()) d.fail("vim did not start");
    d.wait("~");
    d.settle();
    d.type("i");
    d.settle();
    for (int field = 0; field < 28 && d.ok(); ++field) {
      digits.push_back(d.bytes_for_key('1'));
      digits.push_back(d.bytes_for_key('2'));
      if (field % 7 == 6) {
        rows.push_back(d.bytes_for_key(keys::kEnter));
      } else {
        fields.push_back(d.bytes_for_key(keys::kTab));
      }
    }
    d.key(keys::kEsc);
    d.type(":q!\r");
    failure = d.failure();
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const auto count = [](double v) { return benchmark::Counter(v); };
  state.counters["digit_max"] =
      count(static_cast<double>(*std::max_element(digits.begin(), digits.end())));
  state.counters["digit_mean"] = count(mean(digits));
  state.counters["field_mean"] = count(mean(fields));
  state.counters["row_mean"] = count(mean(rows));
}
BENCHMARK(BM_VimBytes)->Iterations(1)->UseRealTime();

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
  const char* vim = "BM_VimBytes";
  const char* vim_text = "vim -u NONE, insert mode (digit; Tab; Enter)";
  const char* floor = "the changed cells' own characters";
  std::vector<Row> rows = {
      compare_counters_of(reporter, item, digits, name, "digit_max", Unit::kBytes, vim_text, vim,
                          "digit_max", Goal{Goal::Kind::kValueAtMost, 16}),
      compare_counters_of(reporter, item, "aerobic form: typing a digit (mean)", name, "digit_mean",
                          Unit::kBytes, vim_text, vim, "digit_mean", none),
      compare_counters_of(reporter, item, "aerobic form: Enter to the next field (mean)", name,
                          "field_mean", Unit::kBytes, vim_text, vim, "field_mean",
                          Goal{Goal::Kind::kValueAtMost, 110}),
      compare_counters_of(reporter, item, "aerobic form: Enter to the next row (mean)", name,
                          "row_mean", Unit::kBytes, vim_text, vim, "row_mean",
                          Goal{Goal::Kind::kValueAtMost, 200}),
      compare_counters(reporter, item,
                       "aerobic form: a digit, largest, against the least any program must send",
                       name, "digit_max", Unit::kBytes, floor, "digit_floor_max", none),
      compare_counters(
          reporter, item,
          "aerobic form: Enter to the next field, against the least any program must send", name,
          "field_mean", Unit::kBytes, floor, "field_floor_mean", none),
      compare_counters(
          reporter, item,
          "aerobic form: Enter to the next row, against the least any program must send", name,
          "row_mean", Unit::kBytes, floor, "row_floor_mean", none),
      compare_counters(reporter, item, "aerobic form: moving between rows, Up and Down (mean)",
                       name, "move_mean", Unit::kBytes, repaint, "repaint", none),
      compare_counters(reporter, item, "aerobic form: statistics pop-up opens (F8)", name,
                       "popup_open", Unit::kBytes, repaint, "repaint", none),
      compare_counters(reporter, item, "aerobic form: statistics pop-up closes", name,
                       "popup_close", Unit::kBytes, repaint, "repaint", none),
  };
  print_rows(rows);
  return 0;
}
