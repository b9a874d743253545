// A Program on a headless terminal and a temporary data directory, for the
// tests of the shell's screens (and the entry screens built on them).
//
// The data directory is "1. Current Drive\Path" (program_dir) and file calls
// go through a FaultyFileSystem, so a test can make them fail and read the
// log of what was opened and written.  The system date is fixed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/faulty_file_system.h"
#include "kit/kit.h"
#include "shell/program.h"
#include "store/create.h"
#include "store/images.h"
#include "store/tables.h"
#include "terminal/terminal_headless.h"

namespace norbix::testing {

using Lines = std::vector<std::string>;

// Rows first..last of a screen, columns col .. col + len - 1.
inline Lines screen_rows(const ScreenBuffer& s, int first, int last, int col, int len) {
  Lines out;
  for (int r = first; r <= last; ++r) out.push_back(s.row_text(r, col, len));
  return out;
}

// A master image whose newest month is the month of `start_date`, as
// CREATE DATA FILES makes it.
inline store::MasterImage master_starting(const char* start_date) {
  store::NewUser user;
  user.first_name = "JANE";
  user.middle_initial = "Q";
  user.last_name = "DOE";
  user.birth_date_text = "07/04/60";
  user.start_date_text = start_date;
  return store::create_master_image(user).value();
}

// Labels month summaries 1..23 with the months before summary 0's, as two
// years of roll-overs leave them (creation labels only 0..3); the figures
// stay as they are.
inline void label_all_months(store::MasterImage& pty) {
  const store::ConstMonthSummary newest = store::month_summary(std::as_const(pty), 0);
  int month = newest.month();
  int year = newest.year();
  for (std::size_t k = 1; k < store::month_summary_count; ++k) {
    if (--month == 0) {
      month = 12;
      year = (year + 99) % 100;
    }
    const store::MonthSummary s = store::month_summary(pty, k);
    s.set_days_in_month(store::days_of_month(month));
    s.set_month_name(store::month_names[static_cast<std::size_t>(month)]);
    s.set_month(static_cast<std::int16_t>(month));
    s.set_year(static_cast<std::int16_t>(year));
  }
}

inline std::vector<std::uint8_t> bytes_of(const store::MasterImage& image) {
  return std::vector<std::uint8_t>(image.bytes.begin(), image.bytes.end());
}

// One mark per cell from `legend` (logical colour -> mark) by the cell's
// attribute; '?' for a cell in none of the colours.
inline std::string colour_marks(const ScreenBuffer& s, const Kit& kit, int row, int col, int len,
                                std::initializer_list<std::pair<int, char>> legend) {
  std::string out;
  for (int c = col; c < col + len; ++c) {
    char mark = '?';
    for (const auto& [colour, m] : legend) {
      if (s.attr_at(row, c) == kit.attr_of(colour)) {
        mark = m;
        break;
      }
    }
    out += mark;
  }
  return out;
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    term.keep_history = true;
    program->files = &files;
    program->program_dir = data.path();
    program->executable_dir = data.path();
    program->system_date = [this](int& m, int& d, int& y) {
      m = clock_month;
      d = clock_day;
      y = clock_year;
    };
  }

  // The program's main window, as start-up opens it.
  WindowId open_main_window() {
    const WindowId w = kit.window_open(23, 78, 1, 1);
    kit.window_move(w, 1, 1);
    kit.window_set_border(w, 13, kDoubleBox);
    kit.window_show(w, 1);
    return w;
  }

  std::filesystem::path data_file(const std::string& name) const { return data.path() / name; }
  std::vector<std::uint8_t> file_bytes(const std::string& name) const {
    return read_bytes(data_file(name));
  }
  void put_master_file(const store::MasterImage& image) {
    write_bytes(data_file("fty.dat"), bytes_of(image));
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(data_file(name)); }

  // True when any file of the data directory was written or replaced.
  bool anything_written() const {
    for (const std::string& entry : files.log()) {
      if (entry.rfind("write ", 0) == 0 || entry.rfind("rename ", 0) == 0) return true;
    }
    return false;
  }

  // The screens the user saw while a key was awaited, oldest first.
  const std::vector<ScreenBuffer>& seen() const { return term.history(); }
  // The first screen seen that shows `text` at (row, col), or null.
  const ScreenBuffer* first_seen(int row, int col, const std::string& text) const {
    for (const ScreenBuffer& s : term.history()) {
      if (s.row_text(row, col, static_cast<int>(utf8_length(text))) == text) return &s;
    }
    return nullptr;
  }
  // True when some screen seen showed `text` anywhere.
  bool ever_seen(const std::string& text) const {
    for (const ScreenBuffer& s : term.history()) {
      for (int r = 0; r < ScreenBuffer::kRows; ++r) {
        if (s.row_text(r).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  static std::size_t utf8_length(const std::string& text) {
    std::size_t n = 0;
    for (const char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return n;
  }

  int clock_month = 1, clock_day = 15, clock_year = 1990;
  HeadlessTerminal term;
  Kit kit{term, false};
  FaultyFileSystem files;
  TempDir data;
  std::unique_ptr<Program> program = std::make_unique<Program>(kit);
};

}  // namespace norbix::testing
