/*
 * Reports fatal problems and ends the program by exception. A report goes through a kit window
 * when one is wanted and can be opened, and otherwise through Console, which keeps its own screen
 * buffer and presents it directly. The console path also copies its text to deferred_stderr.
 * Callers report first and then call end_program, as fail_window does.
 */
#include "shell/error_box.h"

#include <cstdio>

#include "kit/kit.h"
#include "screen/screen.h"
#include "text/cp437.h"

namespace norbix {

void Console::print(const std::string& utf8) {
  // Converted first so that one byte fills one cell; raw UTF-8 could spread a character over
  // several.
  for (const char c : cp437::from_utf8(utf8)) {
    if (c == '\n') {
      new_line();
      continue;
    }
    // The wrap waits for the next character, so a newline right after an exactly full line moves
    // down once, not twice.
    if (col_ == ScreenBuffer::kCols) new_line();
    screen_.at(row_, col_) = Cell{static_cast<std::uint8_t>(c), 0x07};
    ++col_;
  }
}

void Console::wait_key() {
  for (;;) {
    // After a full line col_ lies one past the last column, so the cursor is shown at column 0
    // instead.
    terminal_.present(screen_, CursorState{true, row_, col_ < ScreenBuffer::kCols ? col_ : 0});
    const Key k = terminal_.read_key();
    // A resize or resume: show the console again and keep waiting.
    if (k != keys::kRedraw && k != keys::kNone) return;
  }
}

void Console::new_line() {
  col_ = 0;
  if (row_ + 1 < ScreenBuffer::kRows) {
    ++row_;
    return;
  }
  // Copied from the top down, so each row is read before it is overwritten; row_ stays on the last
  // row, which is then blanked.
  for (int r = 1; r < ScreenBuffer::kRows; ++r) {
    for (int c = 0; c < ScreenBuffer::kCols; ++c) screen_.at(r - 1, c) = screen_.at(r, c);
  }
  for (int c = 0; c < ScreenBuffer::kCols; ++c) screen_.at(row_, c) = Cell{};
}

namespace {

// The format must hold exactly one %lld; output beyond 63 characters is cut.
std::string format_int(const char* fmt, long long value) {
  char line[64];
  std::snprintf(line, sizeof line, fmt, value);
  return line;
}

void console_error_box(Program& program, const std::string& title, const std::string& text,
                       int code, std::optional<unsigned> special_code) {
  const std::string lines = "\n " + title + " " + format_int("\n Error message %lld", code) +
                            "\n " + text + " " + "\n\n Strike any key to continue!";
  Console console(program.kit.terminal());
  console.print(lines);
  program.deferred_stderr += lines;
  console.wait_key();
  // Tests whether a code was given, not its value, so a code of 0 is shown too.
  if (special_code) {
    const std::string extra = format_int("\n Special Code %lld", *special_code);
    console.print(extra);
    program.deferred_stderr += extra;
    console.wait_key();
  }
  program.deferred_stderr += "\n";
}

}  // namespace

// special_code appears in the console form alone; the window form ignores it.
void error_box(Program& program, const std::string& title, const std::string& text, int code,
               int form, std::optional<unsigned> special_code) {
  Kit& kit = program.kit;
  if (form == kErrorBoxWindow) {
    const WindowId w = kit.window_open(7, 40, 5, 1);
    if (w >= 0) {
      kit.window_move(w, 10, 21);
      kit.window_set_border(w, 5, kDoubleBox);
      kit.print_at(w, 0, 3, title);
      kit.printf_at(w, 2, 3, "Error code %d", code);
      kit.print_at(w, 4, 3, text);
      kit.print_at(w, 6, 3, "Strike any key to cont.");
      kit.window_show(w, 1);
      kit.key_get();
      kit.window_close(w, -1);
      return;
    }
  }
  console_error_box(program, title, text, code, special_code);
}

void end_program(Program& program) {
  // Throwing unwinds the stack, so destructors on the way to main still run. exit_code is read
  // here and must be set beforehand.
  throw ProgramEnd{program.exit_code};
}

void fail_window(Program& program, int code, int result) {
  // Form 1 avoids asking for another window just after one was refused. With 32-bit integers, a
  // result of -1 is shown as 4294967295.
  error_box(program, "Memory-Error!", "Check CPU/Memory, Then REBOOT!", code, 1,
            static_cast<unsigned>(result));
  end_program(program);
}

}  // namespace norbix
