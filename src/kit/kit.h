// The window kit: windows over one 25 x 80 screen memory, text output,
// colours, keys and the cursor.  Menus are in menu.h, forms in form.h.
//
// Positions passed to window operations are rows and columns of a window's
// inside, counted from 0; a border lies outside the inside.  Screen rows and
// columns (window_move) are 0-based too.  Texts are UTF-8 in the source and
// are stored as CP437 (cp437.h); bytes that are not valid UTF-8 pass through,
// so CP437 text read from files prints as it is.
//
// Colour arguments are logical colours 1..64 (colours.h); -1 means the
// window's own colour.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/terminal.h"

namespace norbix {

using WindowId = int;  // >= 0 a window; negative: failure / none

constexpr const char* kDoubleBox = "═║╔╗╝╚";  // horizontal, vertical, TL, TR, BR, BL
constexpr const char* kSingleBox = "─│┌┐┘└";

struct FormSettings {
  Key finish_keys[2] = {keys::kF10, keys::kF10};
  Key erase_key = keys::kF2;
  // Logical colours: prompt, field, current field, fixed text.
  int colours[4] = {1, 9, 7, 15};
};

class Kit {
 public:
  // The kit draws on this terminal; the terminal must outlive the kit.
  // Monochrome when the terminal has no colours or NO_COLOR is set.
  explicit Kit(Terminal& terminal);
  Kit(Terminal& terminal, bool monochrome);
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  // --- windows -----------------------------------------------------------
  // A new window, hidden, at screen row 0, column 0, filled with blanks of
  // its colour, no border.  make_current != 0 makes it the current window.
  // Returns the handle, or a negative number when it cannot be made
  // (rows/columns outside 1..100 / 1..80, or too many windows).
  WindowId window_open(int rows, int cols, int colour, int make_current);
  // Visible part of a taller (or wider) window; the form engine scrolls the
  // view to keep the current field visible.
  int window_set_view(WindowId w, int rows, int cols);
  // Scroll the view so that inside row `row` is visible (form engine).
  int window_scroll_to(WindowId w, int row);
  // Place the inside's top left corner at screen row, column.
  int window_move(WindowId w, int row, int col);
  // Border around the inside in logical colour `colour`, drawn with the six
  // box characters (UTF-8 text of six characters, kDoubleBox or kSingleBox).
  int window_set_border(WindowId w, int colour, const char* box);
  // 1: show, bring to the top of the stacking order, make current; 0: hide.
  int window_show(WindowId w, int show);
  // Fill the inside with blanks of the window's colour (-1: current window).
  int window_clear(WindowId w = -1);
  // Make w current and return the previously current window; w = -1 only
  // queries.  Returns -1 when there was none.
  WindowId window_select(WindowId w);
  // Close w; `next_current` becomes current (-1: none, or keep the current
  // one when it is not w).
  int window_close(WindowId w, WindowId next_current = -1);
  WindowId current_window() const;
  bool window_valid(WindowId w) const;
  int window_rows(WindowId w) const;
  int window_cols(WindowId w) const;
  int window_colour(WindowId w) const;  // logical colour
  // Screen position of the inside's top left corner.
  int window_screen_row(WindowId w) const;
  int window_screen_col(WindowId w) const;
  bool window_visible(WindowId w) const;

  // --- text ---------------------------------------------------------------
  // Print text at inside (row, col) in the window's colour / in `colour`.
  // Text is clipped at the window's right edge; nothing wraps.
  int print_at(WindowId w, int row, int col, std::string_view text);
  int print_at_attr(WindowId w, int row, int col, int colour, std::string_view text);
  // Each of `lines` in `colour` at column `col`, the first at row
  // `first_row` and each next one a row lower.
  int print_lines(WindowId w, int first_row, int col, int colour,
                  std::initializer_list<std::string_view> lines);
  int printf_at(WindowId w, int row, int col, const char* fmt, ...)
      __attribute__((format(printf, 5, 6)));
  int printf_at_attr(WindowId w, int row, int col, int colour, const char* fmt, ...)
      __attribute__((format(printf, 6, 7)));
  // Recolour `length` cells from (row, col); length -1 = to the row's end;
  // colour -1 = the window's own.
  int area_set_attr(WindowId w, int row, int col, int length, int colour);
  // Direct cell access for the form engine and tests.
  Cell cell(WindowId w, int row, int col) const;
  void set_cell(WindowId w, int row, int col, Cell c);

  // --- cursor, keys, colours -------------------------------------------------
  void cursor_on();
  void cursor_off();
  bool cursor_visible() const;
  // Cursor position at inside (row, col) of window w (shown only when on).
  void cursor_at(WindowId w, int row, int col);
  // Present the composed screen and wait for a key.  TerminalClosed
  // (terminal.h) passes through when the terminal has closed.
  Key key_get();
  // Compose and present without waiting (before a long operation).
  void flush();
  // Ring the terminal's bell (a refused entry).
  void bell() { terminal_.bell(); }
  // Logical colour slot: colour_slot_set(5, 0x40) makes 5 black on red.
  void colour_slot_set(int colour, std::uint8_t attr);
  std::uint8_t attr_of(int colour) const { return colours_.attr(colour); }
  const ColourTable& colours() const { return colours_; }
  bool monochrome() const { return colours_.monochrome(); }
  FormSettings& form_settings() { return form_settings_; }

  // The composed screen: visible windows in stacking order over a black
  // desktop.
  const ScreenBuffer& compose();
  Terminal& terminal() { return terminal_; }

  // Close every window and give the terminal back (the program then ends).
  void kit_exit();

 private:
  struct Window;
  Window* get(WindowId w);
  const Window* get(WindowId w) const;
  int vprint(WindowId w, int row, int col, int colour, const char* fmt, va_list ap);

  Terminal& terminal_;
  ColourTable colours_;
  FormSettings form_settings_;
  std::vector<std::unique_ptr<Window>> windows_;  // index = handle; null = closed
  std::vector<WindowId> stack_;                   // bottom first
  WindowId current_ = -1;
  bool cursor_visible_ = false;
  WindowId cursor_window_ = -1;
  int cursor_row_ = 0, cursor_col_ = 0;
  ScreenBuffer screen_;
};

}  // namespace norbix
