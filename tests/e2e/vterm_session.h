// End-to-end harness: runs a program on a pseudo-terminal whose output goes
// through libvterm, types at it as xterm would, and reads the screen back.
//
// Every wait has a generous timeout (30 s by default) so that a slow or
// sanitised build on a loaded machine never fails a test; a wait that times
// out returns false, and the test can print screen_text() to show what was
// there instead.
//
// A screen is drawn in many writes, and a program may show a text well
// before it has drawn the rest of its screen.  So a wait that sees its text
// also waits for the program to settle (see settle()): what the test then
// reads of the screen is what the program shows while it waits for a key.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/keys.h"

struct VTerm;
struct VTermScreen;

namespace norbix::e2e {

constexpr int kDefaultWaitMs = 30000;

struct SessionOptions {
  std::string program;            // path of the binary
  std::vector<std::string> args;  // arguments after argument 0 (the program path)
  std::string term = "xterm-256color";
  // Set in the child after TERM; NO_COLOR, LINES and COLUMNS are always
  // removed first so the parent's environment cannot change what the
  // program sees (set NO_COLOR here to test it).
  std::vector<std::pair<std::string, std::string>> env;
  std::string cwd;  // "" = the current directory
  int rows = 25;
  int cols = 80;
  // Start the program with SIGHUP ignored (as nohup does), so that a hang-up
  // reaches it only as failing reads.
  bool ignore_hangup = false;
  // What the terminal answers to programs that ask what it can do.  The
  // primary device attributes it reports instead of libvterm's own
  // ("\x1b[?62;4c" answers as a sixel terminal); empty: libvterm's.
  std::string device_attributes;
  // Further queries it answers: once the program has written the first
  // string, the second is sent back, before libvterm reads the rest of what
  // came with it (so answers keep the order of the queries).
  std::vector<std::pair<std::string, std::string>> answers;
  // A terminal that answers nothing at all (not even the device
  // attributes libvterm gives), as some terminals and links do.
  bool silent = false;
  // Every answer (libvterm's own and the ones above) goes back this many
  // milliseconds after the query came, as over a slow link.
  int answer_delay_ms = 0;
  // Every answer waits until the test calls release_answers().
  bool hold_answers = false;
  // Whether a wait that sees its text lets the program settle too (off for
  // a benchmark that times the wait itself).
  bool settle_after_waits = true;
};

// What one screen cell shows.  Colours are indexed colour numbers (0..15 for
// the 16 basic colours; -1 the terminal's default, -2 an RGB colour).
struct CellView {
  std::string text;  // UTF-8, " " for an empty cell
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
};

class VtermSession {
 public:
  // Starts the program.  started() tells whether that worked.
  explicit VtermSession(const SessionOptions& options);
  // Kills the program if it still runs.
  ~VtermSession();
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  bool started() const { return pid_ > 0; }
  // The program's process id (it is started directly, not under a shell).
  int pid() const { return pid_; }

  // Input as a terminal would send it.  After a lone Esc (bytes ending in
  // ESC), the next send first lets the program settle: an Esc is told from
  // the start of an escape sequence by the time until the next byte, so a
  // key sent too soon after it would be taken together with it.
  void send(std::string_view bytes);
  void send_key(Key key);            // the xterm bytes of a kit key (xterm_bytes)
  void type(std::string_view utf8);  // text as typed

  // Read what the program has written so far, waiting up to `ms` for more.
  void pump(int ms = 0);

  // The screen as UTF-8: one row (trailing blanks kept), or all rows
  // joined with newlines.
  std::string row_text(int row);
  std::string screen_text();
  CellView cell(int row, int col);
  // Where the terminal's cursor is, and whether it is shown.
  int cursor_row();
  int cursor_col();
  bool cursor_visible();

  // Wait until the program has taken the input sent so far and waits for
  // more, with all it has written read: the process that has the terminal
  // (its foreground process group) has run since the last input and then
  // slept in one piece, writing nothing, for longer than any timed wait of
  // its key reader.  True at once when the program has ended; false when it
  // does not come to rest within `timeout_ms`.
  bool settle(int timeout_ms = kDefaultWaitMs);

  // Wait until `text` appears anywhere / in row `row` / at row, col, then
  // for the program to settle (unless the options say not to).
  bool wait_for_text(std::string_view text, int timeout_ms = kDefaultWaitMs);
  bool wait_for_text_at(int row, std::string_view text, int timeout_ms = kDefaultWaitMs);
  bool wait_for_text_at(int row, int col, std::string_view text, int timeout_ms = kDefaultWaitMs);
  // Wait until `text` is nowhere on the screen.
  bool wait_for_text_gone(std::string_view text, int timeout_ms = kDefaultWaitMs);

  // Change the terminal's size; the program gets SIGWINCH.
  void resize(int rows, int cols);
  // Close the terminal as a closed terminal window would; the screen then
  // stays as it was.
  void hang_up();
  // Whether the terminal now turns the keyboard's signal characters
  // (Ctrl-C, Ctrl-\, Ctrl-Z) into signals (ISIG of its line discipline);
  // nothing when it cannot tell (the terminal is closed).
  std::optional<bool> signal_keys_on() const;

  // Wait for the program to end, and for the last of its output.  Its exit
  // status, 128 + signal number when a signal ended it, or nothing when it
  // still runs after the timeout.
  std::optional<int> wait_exit(int timeout_ms = kDefaultWaitMs);

  // Everything the program wrote, as raw bytes (for checking sequences
  // that leave no trace on the screen, such as mode switches).
  const std::string& output() const { return output_; }
  // Answers held back (answer_delay_ms, hold_answers) not yet sent.
  bool answers_held() const { return !delayed_.empty(); }
  // Sends every held answer now.
  void release_answers();

 private:
  bool read_some(int timeout_ms);
  int terminal_owner() const;
  void answer_queries();
  template <typename Pred>
  bool wait_until(Pred pred, int timeout_ms);
  static void on_output(const char* bytes, std::size_t len, void* user);

  int pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_ = 25;
  int cols_ = 80;
  std::string output_;
  bool cursor_visible_ = true;  // as libvterm last reported it
  std::string device_attributes_;
  std::vector<std::pair<std::string, std::string>> answers_;
  std::vector<std::size_t> answer_scan_;
  bool silent_ = false;
  int answer_delay_ms_ = 0;
  bool hold_answers_ = false;
  // Answers held back by answer_delay_ms, with when they are due.
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> delayed_;
  void write_to_program(const char* bytes, std::size_t len);
  void send_due_answers();  // where each answer's search goes on in output_
  // The process group that had the terminal when input was last sent, and
  // how often its leader had gone to sleep by then (-1: unknown).
  int input_group_ = -1;
  long input_sleeps_ = -1;
  bool esc_last_ = false;  // the last input sent ended in a lone ESC
  bool settle_after_waits_ = true;

  friend struct SessionCallbacks;
};

// The bytes xterm sends for a kit key (keypad in normal mode: arrows
// ESC [ A.., Home ESC [ H, End ESC [ F).  Plain characters give themselves
// (CP437 bytes above 0x7F as UTF-8); Esc is a lone ESC.  An empty string for
// a key xterm cannot send (kNone, kRedraw).
std::string xterm_bytes(Key key);

// The build directory (NORBIX_BUILD_DIR), or "." when it is not set.
std::string build_dir();

// norbix-tool with `args` on a pseudo-terminal of `rows` x `cols`: its exit
// status (-1 when it did not end within two minutes) and, when `screen` is
// given, what it wrote there.
int run_tool(const std::vector<std::string>& args, std::string* screen = nullptr, int rows = 25,
             int cols = 80);

}  // namespace norbix::e2e
