// What the menu tests share: a kit on a headless terminal with the
// program's main window under the menu, and a way to read a block of the
// screen back as lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "terminal/terminal_headless.h"

namespace norbix {

using Lines = std::vector<std::string>;

// Rows first..last of a screen, columns col .. col + len - 1.
inline Lines rows_of(const ScreenBuffer& s, int first, int last, int col, int len) {
  Lines out;
  for (int r = first; r <= last; ++r) out.push_back(s.row_text(r, col, len));
  return out;
}

class MenuFixture : public ::testing::Test {
 protected:
  // The main window as start-up opens it (23 x 78 inside at screen row 1,
  // column 1, bordered in colour 13), shown and current, its row r holding
  // `row_format` (a printf format taking one int) printed with r.
  void open_main_window(const char* row_format) {
    main_ = kit.window_open(23, 78, 1, 1);
    kit.window_move(main_, 1, 1);
    kit.window_set_border(main_, 13, kDoubleBox);
    for (int r = 0; r < 23; ++r) kit.printf_at(main_, r, 0, row_format, r);
    kit.window_show(main_, 1);
  }

  HeadlessTerminal term;
  Kit kit{term, false};
  WindowId main_ = -1;
};

}  // namespace norbix
