// The pieces the pop-up and bar menus share: the bordered item box and the
// letter jump.  Internal to the kit's menus; screens use menu.h.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/menu.h"
#include "screen/keys.h"

namespace norbix::menu_detail {

// The index of the next item after `from` (wrapping round, `from` itself
// last) whose label starts with the letter or digit `key`, leading blanks
// skipped and case ignored; -1 when no label does or `key` is no letter or
// digit.
int next_item_starting_with(const std::vector<MenuItem>& items, int from, Key key);

// The lines of a message: its text split at each '\n'.
std::vector<std::string> message_lines(const std::string& message);

// Up/Down on a list of `count` items, wrapping round; other keys leave
// `index` alone.  Returns true when the key was one of the two.
bool step_item(Key key, int count, int& index);

struct MenuBoxOptions {
  int row = 0;  // wanted screen position of the border's top left corner
  int col = 0;
  int colour = 1;
  int highlight = 7;
  const char* box = kDoubleBox;
  // A screen row the box must leave free (a bar menu's bar, just above the
  // box): when the box does not fit below it, it opens above it instead.
  int keep_free_row = -1;
  std::string title;                             // first inside row, centred ("" = none)
  std::string message;                           // fixed lines under the items ("" = none)
  std::string note;                              // a last line of its own ("" = none)
  const std::vector<MenuItem>* items = nullptr;  // not empty; outlives the box
};

// A bordered box: the title row, one row per item, and, when there is a
// message or any help, a rule with the message lines and the help line of
// the highlighted item below it; then the note, when there is one.  The box
// is moved as far as needed to stay on the 25 x 80 screen.  It is shown (and
// so current) from the start and closed when the MenuBox goes; restoring the
// caller's current window is the caller's job (MenuState).
class MenuBox {
 public:
  MenuBox(Kit& kit, const MenuBoxOptions& box_options);
  ~MenuBox();
  MenuBox(const MenuBox&) = delete;
  MenuBox& operator=(const MenuBox&) = delete;

  // 0, or the kit's negative result when the window could not be made.
  int status() const { return window_ < 0 ? window_ : 0; }
  // Highlight item `index` (0-based) and show its help.
  void highlight(int index);
  int highlighted() const { return current_; }

 private:
  void draw_row(int index, int colour);

  Kit& kit_;
  MenuBoxOptions options_;
  WindowId window_ = -1;
  int width_ = 0;
  int first_item_row_ = 0;
  int message_row_ = -1;
  int help_row_ = -1;
  int current_ = -1;
};

// What a menu must give back when it ends: the current window and whether
// the cursor was on.  The menu hides the cursor while it runs.
class MenuState {
 public:
  explicit MenuState(Kit& kit);
  ~MenuState();
  MenuState(const MenuState&) = delete;
  MenuState& operator=(const MenuState&) = delete;

 private:
  Kit& kit_;
  WindowId current_;
  bool cursor_;
};

}  // namespace norbix::menu_detail
