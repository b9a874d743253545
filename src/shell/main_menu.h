// The main bar menu, its dispatch to the subsystems, EXIT with its
// confirmation, CHANGE DISK DRIVE and CREATE DATA FILES; and the line of
// the four active months that several screens show.
#pragma once

#include <functional>

#include "kit/kit.h"
#include "shell/program.h"

namespace norbix {

// The screens of the layers above the shell, which the shell cannot name
// itself; main fills the table.  An empty entry (tests leave out the
// screens they do not need) leads straight back to the menu.  Entry screens
// and chart setup get (active month count 4, data_drive).
struct ScreenTable {
  std::function<void(Program&, int, int)> aerobic;       // 101
  std::function<void(Program&, int, int)> bodybuilding;  // 102
  std::function<void(Program&, int, int)> physical;      // 103
  std::function<void(Program&)> display_mode;            // 201, first
  std::function<void(Program&)> analysis;                // 201, then
  std::function<void(Program&, int, int)> chart_setup;   // 202
  std::function<void(Program&)> exercise_lists;          // 301
};

// The main bar menu at screen row 12, column 10, starting on bar
// `last_bar` (0-based).  Returns 100 x bar + item (101..103, 201..202, 301,
// 401..403) for Enter, 0 for Esc, or the kit's negative result.
int main_bar_menu(Kit& kit, int last_bar);

// "  Your four (4) Active Monthly Files.  " at (row, col - 4) in colour 16,
// and under it, from the left, the oldest to the newest active month
// (month summaries 3..0) as " MMM yy " at (row + 1, col + 8 i) in colour 3.
void show_active_months(Program& program, WindowId window, int row, int col);

enum class MenuExit {
  kChangeDrive,  // CHANGE DISK DRIVE: back to the drive selection (actfile is 77)
  kEnd,          // EXIT confirmed or CREATE DATA FILES: end with exit_code
};

// The main menu loop until the user leaves it, opening on the bar used last
// (program.main_menu_bar, which it keeps up to date).  The
// master file is written on leaving (EXIT, CHANGE DISK DRIVE) only when a
// monthly file was loaded (actfile != 77) or master_dirty is set; a failed
// write ends the program through the error box (ProgramEnd).  A month whose
// save the user went on past is saved first (keep_or_lose_month,
// shell/unsaved_month.h): going back there returns to the menu, and leaving
// without it writes no fty.dat.  CREATE DATA FILES sets exit_code 111 and
// writes nothing more.
MenuExit run_main_menu(Program& program, WindowId main, const ScreenTable& screens);

}  // namespace norbix
