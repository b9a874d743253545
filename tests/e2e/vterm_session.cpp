#include "vterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "common/build_dir.h"
#include "common/temp_dir.h"
#include "text/cp437.h"

extern char** environ;

namespace norbix::e2e {
namespace {

// How long the program must sleep in one piece, writing nothing, to count
// as waiting for a key: longer than any timed wait of its key reader (an
// Esc waits 25 ms for what may follow it, in curses and then in the key
// decoder, each a sleep of its own).
constexpr auto kQuietTime = std::chrono::milliseconds(50);

// What /proc tells of one process: its state letter ('S' asleep, 'R'
// running or ready to run, 'Z' ended) and how often it has gone to sleep
// (its voluntary context switches).  Nothing when it is gone.
struct TaskSample {
  char state = '?';
  long sleeps = -1;
};

std::optional<TaskSample> sample_task(int pid) {
  if (pid <= 0) return std::nullopt;
  const std::string dir = "/proc/" + std::to_string(pid);
  TaskSample t;
  std::ifstream stat(dir + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  const std::size_t close = line.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos || close + 2 >= line.size()) return std::nullopt;
  t.state = line[close + 2];
  std::ifstream status(dir + "/status");
  constexpr std::string_view kSleeps = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    if (line.rfind(kSleeps, 0) == 0) t.sleeps = std::atol(line.c_str() + kSleeps.size());
  }
  if (t.sleeps < 0) return std::nullopt;
  return t;
}

int colour_index(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;
}

// A home directory of the test process's own, made on first use and
// removed when the process ends, so that no program a test starts can
// write into the real home (its data directory is under HOME).
const std::string& scratch_home() {
  static const testing::TempDir home("e2e-home");
  static const std::string path = home.path().string();
  return path;
}

// The child's environment: the parent's, less what would change the
// program's view of the terminal or its data directory, plus TERM, a
// scratch HOME and the options' variables (which may set HOME and
// XDG_DATA_HOME themselves).
std::vector<std::string> child_environment(const SessionOptions& options) {
  std::vector<std::string> env;
  auto overridden = [&](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    if (name == "TERM" || name == "NO_COLOR" || name == "LINES" || name == "COLUMNS") return true;
    if (name == "HOME" || name == "XDG_DATA_HOME" || name == "NORBIX_DATA_DIR") return true;
    for (const auto& [n, v] : options.env) {
      if (name == n) return true;
    }
    return false;
  };
  for (char** e = environ; *e != nullptr; ++e) {
    if (!overridden(*e)) env.emplace_back(*e);
  }
  env.push_back("TERM=" + options.term);
  bool home_given = false;
  for (const auto& [n, v] : options.env) home_given = home_given || n == "HOME";
  if (!home_given) env.push_back("HOME=" + scratch_home());
  bool lsan_given = false;
  for (const auto& [n, v] : options.env) lsan_given = lsan_given || n == "LSAN_OPTIONS";
  if (!lsan_given && std::getenv("LSAN_OPTIONS") == nullptr) {
    env.push_back(std::string("LSAN_OPTIONS=suppressions=") + NORBIX_E2E_LSAN_SUPPRESSIONS +
                  ":print_suppressions=0");
  }
  for (const auto& [n, v] : options.env) env.push_back(n + "=" + v);
  return env;
}

}  // namespace

struct SessionCallbacks {
  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<VtermSession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean != 0;
    return 1;
  }
};

namespace {
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, &SessionCallbacks::settermprop, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

VtermSession::VtermSession(const SessionOptions& options)
    : rows_(options.rows),
      cols_(options.cols),
      device_attributes_(options.device_attributes),
      answers_(options.answers),
      answer_scan_(options.answers.size(), 0),
      silent_(options.silent),
      answer_delay_ms_(options.answer_delay_ms),
      hold_answers_(options.hold_answers),
      settle_after_waits_(options.settle_after_waits) {
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  // The terminal's own replies (device attributes, cursor reports) go back
  // to the program as a real terminal's would.
  vterm_output_set_callback(vt_, &VtermSession::on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is built before the fork: after it, only
  // async-signal-safe calls are made.
  std::vector<std::string> env = child_environment(options);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args;
  args.push_back(options.program);
  args.insert(args.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  const pid_t pid = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid < 0) {
    master_ = -1;
    return;
  }
  if (pid == 0) {
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    if (options.ignore_hangup) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigaction(SIGHUP, &ignore, nullptr);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  pid_ = pid;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

VtermSession::~VtermSession() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

void VtermSession::on_output(const char* bytes, std::size_t len, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  if (self->master_ < 0) return;
  const std::string_view reply(bytes, len);
  if (!self->device_attributes_.empty() && reply.rfind("\x1b[?", 0) == 0 && reply.back() == 'c') {
    bytes = self->device_attributes_.data();
    len = self->device_attributes_.size();
  }
  if (self->silent_) return;
  if (self->hold_answers_) {
    self->delayed_.emplace_back(std::chrono::steady_clock::time_point::max(),
                                std::string(bytes, len));
    return;
  }
  if (self->answer_delay_ms_ > 0) {
    self->delayed_.emplace_back(
        std::chrono::steady_clock::now() + std::chrono::milliseconds(self->answer_delay_ms_),
        std::string(bytes, len));
    return;
  }
  self->write_to_program(bytes, len);
}

void VtermSession::write_to_program(const char* bytes, std::size_t len) {
  while (len > 0 && master_ >= 0) {
    const ssize_t n = write(master_, bytes, len);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    bytes += n;
    len -= static_cast<std::size_t>(n);
  }
}

void VtermSession::release_answers() {
  for (const auto& [due, bytes] : delayed_) write_to_program(bytes.data(), bytes.size());
  delayed_.clear();
}

void VtermSession::send_due_answers() {
  const auto now = std::chrono::steady_clock::now();
  std::size_t i = 0;
  while (i < delayed_.size() && delayed_[i].first <= now) {
    write_to_program(delayed_[i].second.data(), delayed_[i].second.size());
    ++i;
  }
  delayed_.erase(delayed_.begin(), delayed_.begin() + static_cast<std::ptrdiff_t>(i));
}

bool VtermSession::read_some(int timeout_ms) {
  if (master_ < 0) return false;
  send_due_answers();
  if (!delayed_.empty() && !hold_answers_) {
    // Wake for the next held answer.
    const auto next = std::chrono::duration_cast<std::chrono::milliseconds>(
                          delayed_.front().first - std::chrono::steady_clock::now())
                          .count() + 1;
    if (timeout_ms < 0 || next < timeout_ms) timeout_ms = static_cast<int>(std::max<long long>(next, 0));
  }
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, timeout_ms);
  if (ready <= 0) return false;
  char buf[4096];
  bool got = false;
  for (;;) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      output_.append(buf, static_cast<std::size_t>(n));
      answer_queries();
      vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    // EOF or EIO: every copy of the slave side is closed, the program is
    // gone; nothing more will come.
    close(master_);
    master_ = -1;
    break;
  }
  return got;
}

void VtermSession::answer_queries() {
  for (std::size_t i = 0; i < answers_.size(); ++i) {
    const auto& [query, answer] = answers_[i];
    for (;;) {
      const std::size_t at = output_.find(query, answer_scan_[i]);
      if (at == std::string::npos) break;
      answer_scan_[i] = at + query.size();
      on_output(answer.data(), answer.size(), this);
    }
  }
}

void VtermSession::pump(int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  read_some(0);
  while (master_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    read_some(static_cast<int>(left));
  }
}

int VtermSession::terminal_owner() const {
  // The foreground process group reads the keys: the program itself, or
  // the job a shell under test has given the terminal to.
  const int group = master_ >= 0 ? tcgetpgrp(master_) : -1;
  return group > 0 ? group : pid_;
}

bool VtermSession::settle(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  bool quiet = false;  // asleep since quiet_since, with these values
  Clock::time_point quiet_since;
  int quiet_owner = -1;
  long quiet_sleeps = -1;
  std::size_t quiet_output = 0;
  for (;;) {
    read_some(0);
    if (exited_ || master_ < 0) return true;  // it has ended: the screen stays as it is
    int owner = terminal_owner();
    std::optional<TaskSample> t = sample_task(owner);
    if (!t && owner != pid_) t = sample_task(owner = pid_);
    if (!t || t->state == 'Z' || t->state == 'X') return true;
    // Asleep, and (when it had the terminal then) gone to sleep again
    // since the last input was sent: it has woken for that input.
    const bool waiting = t->state == 'S' && (owner != input_group_ || t->sleeps > input_sleeps_);
    const auto now = Clock::now();
    if (waiting && quiet && owner == quiet_owner && t->sleeps == quiet_sleeps &&
        output_.size() == quiet_output) {
      if (now - quiet_since >= kQuietTime) return true;
    } else {
      quiet = waiting;
      quiet_since = now;
      quiet_owner = owner;
      quiet_sleeps = t->sleeps;
      quiet_output = output_.size();
    }
    if (now >= deadline) return false;
    read_some(10);
  }
}

template <typename Pred>
bool VtermSession::wait_until(Pred pred, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    read_some(0);
    if (pred()) {
      // The rest of the screen may still be on its way.  A program that
      // does not settle is the test's to find out; the text was seen.
      if (settle_after_waits_) settle();
      return true;
    }
    if (master_ < 0) return false;  // the program ended: the screen stays as it is
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    read_some(static_cast<int>(left < 100 ? left : 100));
  }
}

void VtermSession::send(std::string_view bytes) {
  if (bytes.empty()) return;  // no input: nothing for the program to take
  if (esc_last_) settle();
  esc_last_ = bytes.back() == '\x1b';
  // Before the write: a program woken by it has gone to sleep once more
  // than this when it has taken the input.
  input_group_ = terminal_owner();
  const std::optional<TaskSample> t = sample_task(input_group_);
  input_sleeps_ = t ? t->sleeps : -1;
  while (master_ >= 0 && !bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      read_some(10);  // the program is busy writing; drain its output first
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void VtermSession::send_key(Key key) {
  send(xterm_bytes(key));
}

void VtermSession::type(std::string_view utf8) {
  send(utf8);
}

CellView VtermSession::cell(int row, int col) {
  read_some(0);
  CellView view;
  VTermScreenCell c{};
  if (vterm_screen_get_cell(screen_, VTermPos{row, col}, &c) == 0) return view;
  view.text.clear();
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
    cp437::append_utf8(view.text, c.chars[i]);
  if (view.text.empty()) view.text.assign(1, ' ');
  view.fg = colour_index(c.fg, true);
  view.bg = colour_index(c.bg, false);
  view.bold = c.attrs.bold != 0;
  view.underline = c.attrs.underline != 0;
  view.reverse = c.attrs.reverse != 0;
  return view;
}

std::string VtermSession::row_text(int row) {
  read_some(0);
  std::string out;
  for (int col = 0; col < cols_; ++col) {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    if (c.chars[0] == 0) {
      if (c.width == 0) continue;  // the second half of a wide character
      out += ' ';
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
      cp437::append_utf8(out, c.chars[i]);
  }
  return out;
}

std::string VtermSession::screen_text() {
  read_some(0);
  std::string out;
  for (int row = 0; row < rows_; ++row) {
    out += row_text(row);
    out += '\n';
  }
  return out;
}

int VtermSession::cursor_row() {
  read_some(0);
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VtermSession::cursor_col() {
  read_some(0);
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

bool VtermSession::cursor_visible() {
  read_some(0);
  return cursor_visible_;
}

bool VtermSession::wait_for_text(std::string_view text, int timeout_ms) {
  return wait_until(
      [&] {
        for (int row = 0; row < rows_; ++row) {
          if (row_text(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout_ms);
}

bool VtermSession::wait_for_text_at(int row, std::string_view text, int timeout_ms) {
  return wait_until([&] { return row_text(row).find(text) != std::string::npos; }, timeout_ms);
}

bool VtermSession::wait_for_text_at(int row, int col, std::string_view text, int timeout_ms) {
  return wait_until(
      [&] {
        // Compare cell by cell from col: the row's text is UTF-8, so byte
        // offsets do not match columns.
        std::string got;
        int c = col;
        while (c < cols_ && got.size() < text.size()) got += cell(row, c++).text;
        return got == text;
      },
      timeout_ms);
}

bool VtermSession::wait_for_text_gone(std::string_view text, int timeout_ms) {
  return wait_until(
      [&] {
        for (int row = 0; row < rows_; ++row) {
          if (row_text(row).find(text) != std::string::npos) return false;
        }
        return true;
      },
      timeout_ms);
}

void VtermSession::resize(int rows, int cols) {
  read_some(0);
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  if (master_ < 0) return;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the program
}

std::optional<bool> VtermSession::signal_keys_on() const {
  termios t{};
  // On the master side this reads the modes the program set on its side.
  if (master_ < 0 || tcgetattr(master_, &t) != 0) return std::nullopt;
  return (t.c_lflag & ISIG) != 0;
}

void VtermSession::hang_up() {
  read_some(0);
  if (master_ >= 0) close(master_);
  master_ = -1;
}

std::optional<int> VtermSession::wait_exit(int timeout_ms) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!exited_) {
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // Keep reading, so that a program writing its last screen never blocks
    // on a full pty.
    if (!read_some(20) && master_ < 0) usleep(10000);
  }
  // What it wrote last may still be on its way through the terminal: read
  // up to the end, which comes once nothing holds the terminal open.
  while (master_ >= 0 && std::chrono::steady_clock::now() < deadline) read_some(100);
  return status_;
}

std::string xterm_bytes(Key key) {
  switch (key) {
    case keys::kEnter:
      return "\r";
    case keys::kEsc:
      return "\x1b";
    case keys::kBackspace:
      return "\x7f";
    case keys::kTab:
      return "\t";
    case keys::kShiftTab:
      return "\x1b[Z";
    case keys::kF1:
      return "\x1bOP";
    case keys::kF2:
      return "\x1bOQ";
    case keys::kF3:
      return "\x1bOR";
    case keys::kF4:
      return "\x1bOS";
    case keys::kF5:
      return "\x1b[15~";
    case keys::kF6:
      return "\x1b[17~";
    case keys::kF7:
      return "\x1b[18~";
    case keys::kF8:
      return "\x1b[19~";
    case keys::kF9:
      return "\x1b[20~";
    case keys::kF10:
      return "\x1b[21~";
    case keys::kCtrlF10:
      return "\x1b[21;5~";
    case keys::kAltF1:
      return "\x1b[1;3P";
    case keys::kUp:
      return "\x1b[A";
    case keys::kDown:
      return "\x1b[B";
    case keys::kRight:
      return "\x1b[C";
    case keys::kLeft:
      return "\x1b[D";
    case keys::kCtrlLeft:
      return "\x1b[1;5D";
    case keys::kCtrlRight:
      return "\x1b[1;5C";
    case keys::kPgUp:
      return "\x1b[5~";
    case keys::kPgDn:
      return "\x1b[6~";
    case keys::kCtrlPgUp:
      return "\x1b[5;5~";
    case keys::kIns:
      return "\x1b[2~";
    case keys::kDel:
      return "\x1b[3~";
    case keys::kHome:
      return "\x1b[H";
    case keys::kEnd:
      return "\x1b[F";
    case keys::kAltF:
      return "\x1b"
             "f";
    case keys::kAltL:
      return "\x1bl";
    case keys::kAltH:
      return "\x1bh";
    default:
      break;
  }
  if (keys::is_char(key)) {
    const auto byte = static_cast<std::uint8_t>(key);
    return byte < 0x80 ? std::string(1, static_cast<char>(byte)) : cp437::to_utf8(byte);
  }
  return "";
}

std::string build_dir() {
  return testing::build_dir().string();
}

int run_tool(const std::vector<std::string>& args, std::string* screen, int rows, int cols) {
  SessionOptions o;
  o.program = build_dir() + "/norbix-tool";
  o.args = args;
  o.rows = rows;
  o.cols = cols;
  VtermSession s(o);
  const std::optional<int> status = s.wait_exit(120000);
  if (screen != nullptr) *screen = s.screen_text();
  return status.value_or(-1);
}

}  // namespace norbix::e2e
