/*
 * Asks whether new entries start from the last ones, and prints the state of the two entry
 * switches. The box keeps no answer of its own: the arrow keys write the preload flag in the
 * master image at once, and each pass of the loop redraws the choice from that flag. The switch
 * line later reads the same flag, so it shows what was answered here.
 */
#include "entry/preload.h"

#include "shell/error_box.h"
#include "store/images.h"

namespace norbix {

namespace {

constexpr int kBoxColour = 2;
constexpr int kHighlight = 10;
constexpr int kCautionColour = 5;
constexpr int kSwitchColour = 9;
constexpr int kChoiceCol = 16;
constexpr int kNoRow = 14;

void write_explanation(Kit& kit, WindowId box) {
  kit.print_at(box, 1, 3, "Norbix can PRELOAD each exercise, with data");
  kit.print_at(box, 2, 3, "entered the last time you entered data in the");
  kit.print_at(box, 3, 3, "selected exercise.  This feature can save you");
  kit.print_at(box, 4, 3, "work when the data you want to enter this time");
  kit.print_at(box, 5, 3, "is similar to the data you entered last time.");
  kit.print_at_attr(box, 6, 3, kCautionColour, "CAUTION:");
  kit.print_at(box, 6, 11, "  This feature also makes it just as");
  kit.print_at(box, 7, 3, "easy to delete and enter incorrect data.");
  kit.print_at(box, 8, 3, "If you use PRELOAD and then find you need to");
  kit.print_at(box, 9, 3, "change or alter any data, just type over or");
  kit.print_at(box, 10, 3, "delete(F2) the incorrect data and enter new");
  kit.print_at(box, 11, 3, "data.");
}

}  // namespace

void ask_preload(Program& program) {
  Kit& kit = program.kit;
  // Setting the flag through `master` changes the image itself, which is how a key pressed in one
  // pass shows in the next.
  const store::MasterFields master = store::master_fields(program.pty);
  const WindowId box = kit.window_open(17, 50, kBoxColour, 0);
  if (box < 0) {
    fail_window(program, 2, box);
  }
  kit.window_move(box, 5, 15);
  kit.window_set_border(box, kHighlight, kSingleBox);
  const WindowId before = kit.window_select(box);
  kit.window_show(box, 1);
  write_explanation(kit, box);

  // Runs until Enter or a letter answers; an unknown key changes nothing and leads to the same
  // picture again.
  for (;;) {
    // Rewriting the three lines in the box's colour removes the highlight.
    kit.print_at(box, 13, kChoiceCol, " PRELOAD DATA? ");
    // Both choices are padded to five characters, the width highlighted below, so the bar has the
    // same size on either row.
    kit.print_at(box, kNoRow, kChoiceCol, " NO  ");
    kit.print_at(box, kNoRow + 1, kChoiceCol, " YES ");
    // A flag other than 0 or 1 (a damaged file) is shown as NO.
    const int answer_row = kNoRow + (master.preload_flag() == 1 ? 1 : 0);
    // With the flag at 1 the bar is on row 15 (YES); with 0, or a stray 7, it is on row 14 (NO).
    kit.area_set_attr(box, answer_row, kChoiceCol, 5, kHighlight);
    const Key key = kit.key_get();
    if (key == keys::kUp) {
      // Moves the bar only; the loop goes on, and the flag already holds the answer if Enter
      // follows.
      master.set_preload_flag(0);
    } else if (key == keys::kDown) {
      master.set_preload_flag(1);
    } else if (key == keys::kEnter) {
      // Keep the answer shown: a flag other than 1 was shown as NO.
      if (master.preload_flag() != 1) master.set_preload_flag(0);
      break;
    } else if (key == 'N' || key == 'n') {
      master.set_preload_flag(0);
      break;
    } else if (key == 'Y' || key == 'y') {
      master.set_preload_flag(1);
      break;
    }
  }
  kit.window_clear(box);
  kit.window_close(box, before);
}

void show_entry_switches(Program& program, WindowId window, int row, int col, int selector) {
  const char* text = nullptr;
  if (selector == kPreloadSwitch) {
    // All four switch texts are 18 characters long, so a new state fully covers the old one
    // without clearing the line.
    text = store::master_fields(program.pty).preload_flag() == 1 ? "Preload Data -YES-"
                                                                 : "Preload Data -NO- ";
  } else if (selector == kNoticeSwitch) {
    text = program.hilo_notice_off ? "HI/LO Notice -OFF-" : "HI/LO Notice -ON- ";
  } else {
    // An unknown selector leaves the window untouched, and `text` is never null when printed.
    return;
  }
  program.kit.print_at_attr(window, row, col, kSwitchColour, text);
}

}  // namespace norbix
