#include "shell/main_menu.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "kit/menu.h"
#include "shell/create_data_files.h"
#include "shell/error_box.h"
#include "shell/file_access.h"
#include "shell/unsaved_month.h"
#include "store/data_file_names.h"
#include "store/images.h"

namespace norbix {

namespace {

constexpr int kText = 3;
constexpr int kHeading = 16;
constexpr int kActiveMonths = 4;

enum MenuCode : int {
  kAerobics = 101,
  kBodybuilding = 102,
  kPhysical = 103,
  kDisplayCharts = 201,
  kSelectCharts = 202,
  kExerciseLists = 301,
  kExit = 401,
  kChangeDiskDrive = 402,
  kCreateDataFiles = 403,
};

void draw_menu_screen(Program& program, WindowId main) {
  Kit& kit = program.kit;
  kit.window_clear(main);
  kit.print_at_attr(main, 2, 9, kHeading,
                    "                   **** MAIN MENU. ****                    ");
  const char* lines[] = {
      "  Select your category from the horizontal row using the   ",
      "  ←(left) and →(right) arrow keys. Then select the desired ",
      "  category from the vertical row using ↑(up) and ↓(down)   ",
      "  keys or enter the number of the desired selection.       ",
      "  When you have the cursor(highlighted area) on the choice ",
      "  you want, then, hit the ENTER (carriage return) key.     ",
  };
  int row = 3;
  for (const char* line : lines) kit.print_at_attr(main, row++, 9, kText, line);
  show_active_months(program, main, 21, 23);
  kit.window_show(main, 1);
}

// "Are yoy sure you want to exit?": true for Ctrl-F10, false for Esc.
bool confirm_exit(Program& program, WindowId main) {
  Kit& kit = program.kit;
  const std::string blank(61, ' ');
  const std::string lines[] = {
      blank,
      "              Are yoy sure you want to exit?                 ",
      blank,
      "              If not Press -ESC- to Go Back!                 ",
      "                           -or-                              ",
      "  To EXIT hold the -Ctrl- key down while depressing -F10- !  ",
      blank,
  };
  int row = 8;
  for (const std::string& line : lines) kit.print_at_attr(main, row++, 9, 10, line);
  kit.cursor_off();
  for (;;) {
    const Key key = kit.key_get();
    if (key == keys::kCtrlF10) return true;
    if (key == keys::kEsc) return false;
  }
}

// Leaving the menu for good or for another drive writes the master file
// when it may have changed: a monthly file was loaded (the entry screens
// change the master image with it) or a screen marked it dirty.
void save_master_if_needed(Program& program, int error_code) {
  if (program.actfile == kNoFile && program.master_dirty == 0) return;
  const FileAnswer result =
      write_data_file(program, store::kMasterFileName, program.pty.bytes, program.data_drive,
                      "Problem is with the Master Data File.");
  if (result == FileAnswer::kGaveUp) {
    error_box(program, "Error-Writing Disk Files!", "Check Disk and Drive, Then REBOOT!",
              error_code, kErrorBoxWindow);
    end_program(program);
  }
  // What the flag stood for is on the disk now.  Left set, it would make
  // the next drive's master file be written at EXIT after mere viewing.
  program.master_dirty = 0;
}

void call(const std::function<void(Program&, int, int)>& screen, Program& program) {
  if (screen) screen(program, kActiveMonths, program.data_drive);
}

void call(const std::function<void(Program&)>& screen, Program& program) {
  if (screen) screen(program);
}

}  // namespace

int main_bar_menu(Kit& kit, int last_bar) {
  BarMenuOptions o;
  o.row = 12;
  o.col = 10;
  o.colour = 3;
  o.highlight = 11;
  o.start_bar = last_bar;
  o.bars = {
      {" UPDATE RECORDS",
       {{"1. AEROBICS", ""}, {"2. BODYBUILDING", ""}, {"3. PHYSICAL MEASUREMENTS", ""}}},
      {" DATA ANALYSIS", {{"1. DISPLAY CHARTS/GRAPHS", ""}, {"2. SELECT CHARTS/GRAPHS", ""}}},
      {" SETUP", {{" EXERCISE LISTS", ""}}},
      {"EXIT/MISC", {{"1. EXIT", ""}, {"2. CHANGE DISK DRIVE", ""}, {"3. CREATE DATA FILES", ""}}},
  };
  return bar_menu_run(kit, o);
}

void show_active_months(Program& program, WindowId window, int row, int col) {
  Kit& kit = program.kit;
  kit.print_at_attr(window, row, col - 4, kHeading, "  Your four (4) Active Monthly Files.  ");
  for (int i = 0; i < kActiveMonths; ++i) {
    const store::ConstMonthSummary month =
        store::month_summary(std::as_const(program.pty), static_cast<std::size_t>(3 - i));
    char text[32];
    std::snprintf(text, sizeof text, "%s %d", month.month_name().c_str(), month.year());
    kit.printf_at_attr(window, row + 1, col + 8 * i, kText, " %s ", text);
  }
}

MenuExit run_main_menu(Program& program, WindowId main, const ScreenTable& screens) {
  Kit& kit = program.kit;
  for (;;) {
    draw_menu_screen(program, main);
    const int result = main_bar_menu(kit, program.main_menu_bar);
    if (result < 0) {
      // Without its windows the menu cannot wait for a key, and redrawing
      // it would spin for ever: end as when the main window is refused.
      error_box(program, "Memory-Error!", "Check CPU/Memory, Then REBOOT!", 12, 1,
                static_cast<unsigned>(result));
      end_program(program);
    }
    // After Esc (0) the menu starts again at the first bar.
    program.main_menu_bar = std::max(0, result / 100 - 1);
    kit.window_clear(main);
    switch (result) {
      case kAerobics:
        call(screens.aerobic, program);
        break;
      case kBodybuilding:
        call(screens.bodybuilding, program);
        break;
      case kPhysical:
        call(screens.physical, program);
        break;
      case kDisplayCharts:
        call(screens.display_mode, program);
        call(screens.analysis, program);
        break;
      case kSelectCharts:
        call(screens.chart_setup, program);
        break;
      case kExerciseLists:
        call(screens.exercise_lists, program);
        break;
      case kExit:
        program.exit_code = 0;
        if (!confirm_exit(program, main)) break;
        // A month only in memory is saved first; without it, fty.dat is
        // left as it is (its figures would count the month's lost days).
        if (keep_or_lose_month(program, "EXIT") == LeaveChoice::kStay) break;
        save_master_if_needed(program, 14);
        return MenuExit::kEnd;
      case kChangeDiskDrive:
        if (keep_or_lose_month(program, "CHANGE DRIVE") == LeaveChoice::kStay) break;
        save_master_if_needed(program, 13);
        program.actfile = kNoFile;
        return MenuExit::kChangeDrive;
      case kCreateDataFiles:
        create_data_files(program);
        program.exit_code = 111;
        return MenuExit::kEnd;
      default:
        break;
    }
    kit.window_select(main);
  }
}

}  // namespace norbix
