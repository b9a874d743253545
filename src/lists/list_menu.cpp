/*
 * Runs the two choices of the exercise lists screen as the same kind of loop: redraw the
 * highlight, wait for a key, change a small index, and leave only on a deciding key.
 * choose_list_mode clears the window before drawing, while choose_list_kind adds its rows to what
 * is already there, so it belongs after the menu. No state is kept between calls; each starts on
 * its first entry.
 */
#include "lists/list_menu.h"

namespace norbix {

namespace {

constexpr int kMenuFirstRow = 3;
constexpr int kMenuCol = 19;
// Equals the length of each menu text, padding included, so the highlight covers the text exactly.
constexpr int kMenuWidth = 39;
constexpr int kKindRow = 7;
constexpr int kKindCols[2] = {14, 45};
constexpr int kKindWidth = 17;
constexpr int kNoteRow = 9;
constexpr int kNoteCol = 6;

constexpr int kTitleColour = 5;
constexpr int kHighlightColour = 9;
constexpr int kNoteColour = 16;

constexpr const char* kMenuLines[3] = {
    " 1. Maintain Existing Exercise Lists.  ",
    " 2. Select from Master Exercise Lists. ",
    " 3.              -EXIT-                ",
};

constexpr const char* kNoteLines[7] = {
    " NOTE: When selecting prenamed exercises from the Master Exercise  ",
    " Lists, for transfer to the Aerobics or Bodybuilding Lists, all    ",
    " previous entrys in the respective list, i.e., Aerobics or Body-   ",
    " building will be deleted.                                         ",
    "                                                                   ",
    "                   Press -ESC- to back out now.                    ",
    "                                                                   ",
};

// Sets all three lines on each call, passing -1 for those not chosen, so the caller need not
// remember which line was highlighted before.
void highlight_menu_line(Kit& kit, WindowId main, int mode) {
  for (int line = 0; line < 3; ++line) {
    kit.area_set_attr(main, kMenuFirstRow + line, kMenuCol, kMenuWidth,
                      line == mode ? kHighlightColour : -1);
  }
}

void highlight_kind(Kit& kit, WindowId main, int choice) {
  for (int k = 0; k < 2; ++k) {
    kit.area_set_attr(main, kKindRow, kKindCols[k], kKindWidth,
                      k == choice ? kHighlightColour : -1);
  }
}

}  // namespace

int choose_list_mode(Kit& kit, WindowId main) {
  kit.window_clear(main);
  kit.print_at_attr(main, 1, 30, kTitleColour, "  EXERCISE LISTS  ");
  for (int line = 0; line < 3; ++line) {
    kit.print_at(main, kMenuFirstRow + line, kMenuCol, kMenuLines[line]);
  }
  kit.print_at(main, 17, 15, "Use ←→↑↓ to highlight your choice, then press -ENTER-.");

  int mode = kListMaintain;
  for (;;) {
    highlight_menu_line(kit, main, mode);
    const Key key = kit.key_get();
    switch (key) {
      case keys::kLeft:
      case keys::kUp:
        // Adding 2 steps back without going negative: 0 becomes 2, and 2 becomes 1.
        mode = (mode + 2) % 3;
        break;
      case keys::kRight:
      case keys::kDown:
        mode = (mode + 1) % 3;
        break;
      case '1':
      case '2':
      case '3':
        mode = key - '1';
        break;
      case keys::kEsc:
        mode = kListMaintain;
        break;
      case keys::kEnter:
        return mode;
      default:
        break;
    }
  }
}

int choose_list_kind(Kit& kit, WindowId main, int list_mode) {
  // Nothing is erased here, so a note from an earlier call stays visible until choose_list_mode
  // clears the window.
  if (list_mode == kListMaster) {
    for (int i = 0; i < 7; ++i) {
      kit.print_at_attr(main, kNoteRow + i, kNoteCol, kNoteColour, kNoteLines[i]);
    }
  }
  kit.print_at(main, kKindRow, kKindCols[0], " 1. Aerobic      ");
  kit.print_at(main, kKindRow, kKindCols[1], " 2. Bodybuilding ");
  kit.print_at(main, 18, 15, "               Press -ESC- to Go Back.                ");

  int choice = 0;
  for (;;) {
    highlight_kind(kit, main, choice);
    const Key key = kit.key_get();
    switch (key) {
      case keys::kLeft:
      case keys::kRight:
      case keys::kUp:
      case keys::kDown:
        choice = 1 - choice;
        break;
      case '1':
      case '2':
        choice = key - '1';
        break;
      case keys::kEnter:
        // The index is mapped because the kinds are 0 and 2: choice 1 returns 2. Neither equals
        // the -1 of Esc.
        return choice == 0 ? kListAerobic : kListBodybuilding;
      case keys::kEsc:
        return -1;
      default:
        break;
    }
  }
}

}  // namespace norbix
