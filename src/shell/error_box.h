// The fatal error box, and ending the program from deep inside.
#pragma once

#include <optional>
#include <string>

#include "shell/program.h"

namespace norbix {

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

}  // namespace norbix
