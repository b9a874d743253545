// Pop-up and bar menus of the window kit.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"

namespace norbix {

struct MenuItem {
  std::string label;  // UTF-8
  std::string help;   // shown while the item is highlighted ("" = none)
};

// The widest line a pop-up shows whole: the screen's 80 columns less the
// border and a blank either side.  Callers fit a path into a line with
// cp437::fit_end so that its end, where the file's name is, stays.
constexpr int kPopupLineWidth = 76;

struct PopupOptions {
  int row = 0;  // screen row and column of the pop-up's top left corner
  int col = 0;
  int colour = 1;     // logical colour of the box
  int highlight = 7;  // logical colour of the highlighted item
  std::string title;  // "" = none
  std::vector<MenuItem> items;
  std::string message;  // message line ("" = none); each '\n' starts another line
  // A line of its own below the message and help ("" = none); one wider
  // than kPopupLineWidth keeps its end.
  std::string note;
  int start_item = 1;  // 1-based item highlighted first
};

// Runs until Enter (returns the item's number 1..n) or Esc (0).  Up/Down
// wrap; a typed letter or digit moves to the next item whose label starts
// with it (case-insensitive, skipping leading blanks).  The window that was
// current before is current again afterwards and the screen is as it was.
// Returns a negative number if the pop-up window cannot be opened.
int popup_menu_run(Kit& kit, const PopupOptions& options);

struct BarMenuBar {
  std::string title;
  std::vector<MenuItem> items;
};

struct BarMenuOptions {
  int row = 0;  // screen row and column where the bar starts
  int col = 0;
  int colour = 1;
  int highlight = 7;
  std::vector<BarMenuBar> bars;
  int start_bar = 0;  // 0-based bar highlighted first
};

// Left/Right move between bars (wrapping), the pull-down of the highlighted
// bar is open below it, Up/Down move within it (wrapping); a typed digit or
// letter selects like the pop-up.  Enter returns 100 x bar + item (both
// 1-based); Esc returns 0.  Negative if a window cannot be opened.
int bar_menu_run(Kit& kit, const BarMenuOptions& options);

}  // namespace norbix
