// The bytes that bring a terminal from the 80 x 25 screen it shows to the
// next one: only the cells that changed, with the colour changes and cursor
// moves they need, and nothing sent again that is already in force.
//
// The writer remembers what the terminal shows, its pen (the attributes in
// force) and where its cursor is, from one update to the next: an update
// ends with the pen as its last cell left it, not reset, so that the next
// update sets only what differs.  Whoever else writes to the terminal
// (curses clearing it, a picture, the program ending) first takes the pen
// back to normal with reset() and afterwards says what it disturbed with
// forget() or forget_pen_and_cursor().
//
// Cells are compared as the user sees them: a blank cell shows only its
// background (and, without colours, reverse video and underline), so a
// blank whose foreground alone changed is not sent again.  Cells that are
// sent are sent with their exact attributes.
//
// The terminal's own strings come in TerminalStrings (terminfo's, read by
// the ncurses backend), so this file needs no curses and the tests can give
// it ANSI strings.  Characters are CP437, sent as UTF-8.
#pragma once

#include <functional>
#include <string>

#include "screen/screen.h"

namespace norbix {

// How PC attributes become the terminal's: as the ncurses backend has
// always shown them (terminal_ncurses.h).
enum class ColourMode { kSixteen, kEight, kNone };

struct TerminalStrings {
  std::string sgr0;  // all attributes off (exit_attribute_mode)
  std::string bold;
  std::string reverse;
  std::string underline;
  // Parameterised strings; an empty result means the terminal lacks it.
  std::function<std::string(int row, int col)> cup;  // cursor_address
  std::function<std::string(int col)> hpa;           // column_address
  std::function<std::string(int n)> cuf;             // parm_right_cursor
  std::function<std::string(int n)> cub;             // parm_left_cursor
  std::function<std::string(int n)> ech;             // erase_chars
  std::function<std::string(int colour)> setaf;      // ANSI colour numbers
  std::function<std::string(int colour)> setab;
  std::string cub1;  // cursor_left, one column ("\b")
  std::string rmam;  // automatic margins off / on
  std::string smam;
  bool bce = false;  // erasing fills with the current background
  bool am = true;    // automatic margins
  bool xenl = true;  // the cursor stays in the last column after writing it
};

class ScreenWriter {
 public:
  ScreenWriter(ColourMode mode, TerminalStrings strings);

  // The terminal's size, for its last column and row (where writing a cell
  // may wrap or scroll).  Call again after a resize.
  void set_terminal_size(int rows, int cols);

  // The bytes for `screen`, and the cursor placed at (cursor.row,
  // cursor.col) when it is visible.  Showing and hiding the cursor is the
  // caller's.
  std::string update(const ScreenBuffer& screen, const CursorState& cursor);

  // The bytes that take the pen back to normal (empty when it is normal
  // already); the pen is then known to be normal.
  std::string reset();
  // The terminal was cleared or covered: the next update sends every cell.
  // The pen and cursor are unknown too.
  void forget();
  // Someone else wrote to the terminal without changing the cells the
  // writer knows: the pen and the cursor position are unknown.
  void forget_pen_and_cursor();

  // The pen and glyph of one cell, as this mode shows it.
  struct Pen {
    int fg = -1;  // terminal colour number, -1 the default
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct Look {
    Pen pen;
    char32_t glyph = U' ';
  };
  Look look_of(Cell cell) const;

 private:
  // Whether the terminal showing `shown` looks like `wanted` to the user.
  bool looks_same(const Look& shown, const Look& wanted) const;
  std::string pen_change(const Pen& to) const;
  std::string move_to(int row, int col) const;
  // Moves the cursor to (r, c), over the cells in between when that is
  // shorter (they are written as `screen` has them).
  void go_to(std::string& out, const ScreenBuffer& screen, int r, int c);
  bool changed(const ScreenBuffer& screen, int r, int c) const;
  void write_cell(std::string& out, int row, int col, const Look& look);

  ColourMode mode_;
  TerminalStrings s_;
  int term_rows_ = ScreenBuffer::kRows;
  int term_cols_ = ScreenBuffer::kCols;
  Look shown_[ScreenBuffer::kRows][ScreenBuffer::kCols];
  bool shown_valid_ = false;
  Pen pen_;
  bool pen_known_ = false;
  int cur_row_ = -1;  // -1: unknown
  int cur_col_ = -1;
};

}  // namespace norbix
