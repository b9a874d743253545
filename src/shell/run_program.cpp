/*
 * Drives the session as a state machine: one screen runs per step, and its answer, where it gives
 * one, picks the next. Defaults and the main window come first, since the screens redraw that
 * window and share their state through Program.
 */
#include "shell/run_program.h"

#include "shell/error_box.h"
#include "shell/startup.h"

namespace norbix {

namespace {

enum class Step { kWelcome, kBasicThoughts, kDriveSelection, kTodaysDate, kMainMenu, kEnd };

void set_up(Program& program) {
  Kit& kit = program.kit;
  kit.form_settings().finish_keys[0] = keys::kF10;
  kit.form_settings().finish_keys[1] = keys::kF10;
  kit.colour_slot_set(5, 0x40);  // black on red
  program.hilo_notice_off = false;
  program.exit_code = 0;
  program.crit_error_flag = false;
  // Both images are part of Program, so there is nothing to allocate (and
  // no allocation to fail) here.
  program.master_dirty = 0;
  // No month is held yet: save_held_month returns at once on this value, writing nothing.
  program.actfile = kNoFile;
  read_system_date(program);
}

WindowId open_main_window(Program& program) {
  Kit& kit = program.kit;
  const WindowId main = kit.window_open(23, 78, 1, 1);
  if (main < 0) {
    fail_window(program, 12, main);
  }
  kit.window_move(main, 1, 1);
  kit.window_set_border(main, 13, kDoubleBox);
  return main;
}

}  // namespace

int run_program(Program& program, const ScreenTable& screens) {
  set_up(program);
  const WindowId main = open_main_window(program);

  Step step = Step::kWelcome;
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kWelcome:
        show_welcome(program, main);
        step = Step::kBasicThoughts;
        break;
      case Step::kBasicThoughts:
        step = show_basic_thoughts(program, main) ? Step::kDriveSelection : Step::kWelcome;
        break;
      case Step::kDriveSelection:
        // Failed locks and reads loop inside the call; only a pop-up left without a choice from 1
        // to 5 gives kBack.
        step = select_data_drive(program, main) == DriveChoice::kLoaded ? Step::kTodaysDate
                                                                        : Step::kBasicThoughts;
        break;
      case Step::kTodaysDate:
        // Must follow the drive step: the date is checked against the newest month in the master
        // image just read.
        confirm_today_date(program, main);
        step = Step::kMainMenu;
        break;
      case Step::kMainMenu:
        step = run_main_menu(program, main, screens) == MenuExit::kChangeDrive
                   ? Step::kDriveSelection
                   : Step::kEnd;
        break;
      // The loop condition stops before this case is reached.
      case Step::kEnd:
        break;
    }
  }

  program.actfile = kNoFile;
  program.kit.kit_exit();
  return program.exit_code;
}

}  // namespace norbix
