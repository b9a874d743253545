// The fatal error box, and ending the program from deep inside.
#pragma once

#include <optional>
#include <string>

#include "screen/screen.h"
#include "screen/terminal.h"
#include "shell/program.h"

namespace norbix {

// A plain console on the terminal, for the moments when the windows may be
// what failed: it draws past the kit, straight onto the terminal.  Text
// runs from the top left corner of a cleared screen, "\n" starts a new
// line, a full line goes on at the next, and the screen scrolls up when
// its last line is full.
class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  // UTF-8 text, shown as its CP437 characters in light grey on black.
  void print(const std::string& utf8);
  // Shows the console, the cursor after the text, and waits for one key;
  // a resize or a resume only shows it again.
  void wait_key();

 private:
  void new_line();

  Terminal& terminal_;
  ScreenBuffer screen_;
  int row_ = 0;
  int col_ = 0;
};

// The window form of error_box; any other form value is the console form.
inline constexpr int kErrorBoxWindow = 0;

// Reports a fatal problem and waits for one key; the caller ends the
// program afterwards (end_program).
//
// Window form (form 0): a 7 x 40 window of colour 5 at screen row 10,
// column 21, bordered "═║╔╗╝╚" in colour 5, showing at column 3 the title
// (row 0), "Error code <code>" (row 2), the text (row 4) and "Strike any key
// to cont." (row 6).  After the key the window is closed and no window is
// current.  When the kit refuses the window, the console form is used.
//
// Console form (any other form): the lines "\n <title> ", "\n Error message
// <code>", "\n <text> " and "\n\n Strike any key to continue!" as a console
// would print them, on a cleared screen from its top left corner, bypassing
// the windows (they may be what failed).  `special_code`, when given, then
// adds "\n Special Code <n>" and waits for a second key, as the callers do
// whose window the kit refused (n: the kit's result taken as unsigned).
// The same lines are added to program.deferred_stderr, so that they are
// still there after the terminal is restored.
void error_box(Program& program, const std::string& title, const std::string& text, int code,
               int form, std::optional<unsigned> special_code = std::nullopt);

// Ends the program with the status exit_code holds: throws
// ProgramEnd{program.exit_code}, which only main catches.
[[noreturn]] void end_program(Program& program);

// The kit refused a window (`result`, its negative answer): the console
// error box "Memory-Error!" / "Check CPU/Memory, Then REBOOT!" with `code`
// and the kit's result as special code, then the end of the program.
[[noreturn]] void fail_window(Program& program, int code, int result);

}  // namespace norbix
