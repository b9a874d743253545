#include "tty/terminal_ncurses.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "text/cp437.h"
#include "graphics/frame_encode.h"
#include "terminal/graphics_probe.h"
#include "kit/key_map.h"
#include "terminal/screen_writer.h"
#include "terminal/signals.h"
#include "tty/terminal_ncurses_strings.h"

namespace norbix {
namespace {

// Ctrl-Z as raw mode delivers it: a character, not a signal.
constexpr wint_t kCtrlZ = 0x1A;

// How long an ESC waits for a following key before it counts as Esc alone:
// ESCDELAY in milliseconds, as every curses program takes it, else 50.
// Terminals send Alt+key as one burst, so a short delay is enough and keeps
// Esc responsive.  Half of it is curses' wait for a key sequence, half the
// wait for an Alt+key after the ESC curses hands on.
constexpr int kDefaultEscapeDelayMs = 50;

int escape_delay_ms() {
  const char* v = std::getenv("ESCDELAY");
  if (v == nullptr || *v == '\0') return kDefaultEscapeDelayMs;
  char* end = nullptr;
  const long ms = std::strtol(v, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000) return kDefaultEscapeDelayMs;
  return static_cast<int>(ms);
}

// Stands in the input queue for "the escape delay passed" after an ESC the
// answer filter held and let go.
constexpr int kDelayPassedCode = 0x7FFF0000;

constexpr const char* kTooSmallNotice =
    "Norbix needs a terminal of at least 80 columns by 25 rows.";

// xterm: save the metaSendsEscape setting, switch it on; and put it back.
constexpr std::string_view kMetaEscapeOn = "\033[?1036s\033[?1036h";
constexpr std::string_view kMetaEscapeRestore = "\033[?1036r";

// Every terminal answers the device attributes at once; the wait for them,
// only when the charts need the answers, is a safety net for one that does
// not.  It is counted from the queries, so a terminal that stays silent
// costs nothing once a second has passed since start-up.
constexpr int kProbeTimeoutMs = 1000;

// Sixel display mode: the image goes to the top left of the screen and
// nothing scrolls, however tall it is.  Switched off again after each image.
constexpr std::string_view kSixelDisplayOn = "\033[?80h";
constexpr std::string_view kSixelDisplayOff = "\033[?80l";
constexpr std::string_view kCursorHome = "\033[H";
constexpr std::string_view kEraseScreen = "\033[2J";
// One kitty image id for every frame: a new frame replaces the last, and
// deleting it frees the terminal's copy.
constexpr unsigned kKittyImageId = 1;
constexpr std::string_view kKittyDelete = "\033_Ga=d,d=I,i=1,q=2\033\\";

// Keys ncurses may report under codes the terminal description decides, and
// the sequences that common terminals send for them.  A sequence the
// description does not know is bound to a code of our own; without that it
// would arrive as ESC and a string of characters.
struct KeySpec {
  Key key;
  std::vector<const char*> caps;       // terminfo capability names
  std::vector<const char*> sequences;  // what xterm, VTE, rxvt, the Linux console send
};

const std::vector<KeySpec>& key_specs() {
  static const std::vector<KeySpec> specs = {
      {keys::kCtrlF10, {"kf34"}, {"\033[21;5~", "\033[21^"}},
      {keys::kAltF1, {"kf49"}, {"\033[1;3P"}},
      {keys::kCtrlLeft, {"kLFT5"}, {"\033[1;5D", "\033Od"}},
      {keys::kCtrlRight, {"kRIT5"}, {"\033[1;5C", "\033Oc"}},
      {keys::kCtrlPgUp, {"kPRV5", "kPRV3"}, {"\033[5;5~", "\033[5;3~", "\033[5^"}},
      {keys::kUp, {"kcuu1"}, {"\033[A", "\033OA"}},
      {keys::kDown, {"kcud1"}, {"\033[B", "\033OB"}},
      {keys::kRight, {"kcuf1"}, {"\033[C", "\033OC"}},
      {keys::kLeft, {"kcub1"}, {"\033[D", "\033OD"}},
      {keys::kHome, {"khome"}, {"\033[H", "\033OH", "\033[1~", "\033[7~"}},
      {keys::kEnd, {"kend"}, {"\033[F", "\033OF", "\033[4~", "\033[8~"}},
      {keys::kIns, {"kich1"}, {"\033[2~"}},
      {keys::kDel, {"kdch1"}, {"\033[3~"}},
      {keys::kPgUp, {"kpp"}, {"\033[5~"}},
      {keys::kPgDn, {"knp"}, {"\033[6~"}},
      {keys::kShiftTab, {"kcbt"}, {"\033[Z"}},
      {keys::kEnter, {"kent"}, {"\033OM"}},
      {keys::kF1, {"kf1"}, {"\033OP", "\033[11~", "\033[[A"}},
      {keys::kF2, {"kf2"}, {"\033OQ", "\033[12~", "\033[[B"}},
      {keys::kF3, {"kf3"}, {"\033OR", "\033[13~", "\033[[C"}},
      {keys::kF4, {"kf4"}, {"\033OS", "\033[14~", "\033[[D"}},
      {keys::kF5, {"kf5"}, {"\033[15~", "\033[[E"}},
      {keys::kF6, {"kf6"}, {"\033[17~"}},
      {keys::kF7, {"kf7"}, {"\033[18~"}},
      {keys::kF8, {"kf8"}, {"\033[19~"}},
      {keys::kF9, {"kf9"}, {"\033[20~"}},
      {keys::kF10, {"kf10"}, {"\033[21~"}},
  };
  return specs;
}

// Codes handed to define_key for sequences the description lacks; far above
// the codes ncurses gives its own extended keys (KEY_MAX + 1 onwards).  The
// first one stands for keys the program does not use.
constexpr int kUnusedKeyCode = 0x4000;
constexpr int kOwnKeyCodeBase = kUnusedKeyCode + 1;

// What xterm-style terminals send for modified keys the program does not
// use (Ctrl+Up, Shift-F3, Ctrl+Del, F11, ...).  Where the description lacks
// them they are bound to kUnusedKeyCode, which the key table leaves out, so
// that such a key is dropped whole; unbound, its sequence would arrive as
// Esc followed by characters typed into the current field.
std::vector<std::string> unused_sequences() {
  std::vector<std::string> out;
  for (const char* tilde : {"2", "3", "5", "6", "15", "17", "18", "19", "20", "21", "23", "24"}) {
    for (int mod = 2; mod <= 8; ++mod)
      out.push_back(std::string("\033[") + tilde + ";" + std::to_string(mod) + "~");
  }
  for (const char letter : {'A', 'B', 'C', 'D', 'H', 'F', 'P', 'Q', 'R', 'S'}) {
    for (int mod = 2; mod <= 8; ++mod)
      out.push_back(std::string("\033[1;") + std::to_string(mod) + letter);
  }
  for (const char* plain : {"\033[23~", "\033[24~", "\033[E", "\033OE", "\033[G"})
    out.push_back(plain);
  return out;
}

// The table the key decoder works with, built for the current screen.
KeyCodeTable build_key_table() {
  KeyCodeTable table = {
      {KEY_UP, keys::kUp},
      {KEY_DOWN, keys::kDown},
      {KEY_LEFT, keys::kLeft},
      {KEY_RIGHT, keys::kRight},
      {KEY_PPAGE, keys::kPgUp},
      {KEY_NPAGE, keys::kPgDn},
      {KEY_IC, keys::kIns},
      {KEY_DC, keys::kDel},
      {KEY_HOME, keys::kHome},
      {KEY_END, keys::kEnd},
      {KEY_BTAB, keys::kShiftTab},
      {KEY_ENTER, keys::kEnter},
      {KEY_BACKSPACE, keys::kBackspace},
  };
  for (int n = 1; n <= 10; ++n) table.emplace_back(KEY_F(n), keys::fn(n));

  int next_own = kOwnKeyCodeBase;
  for (const KeySpec& wanted : key_specs()) {
    for (const char* cap : wanted.caps) {
      const char* s = tigetstr(cap);
      // (char*)-1 is how tigetstr says the capability is not a string one.
      // NOLINTNEXTLINE(performance-no-int-to-ptr)
      if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') continue;
      const int code = key_defined(s);
      if (code > 0) table.emplace_back(code, wanted.key);
    }
    for (const char* seq : wanted.sequences) {
      const int code = key_defined(seq);
      if (code > 0) {
        table.emplace_back(code, wanted.key);
      } else if (code == 0 && define_key(seq, next_own) == OK) {
        table.emplace_back(next_own++, wanted.key);
      }
      // -1: a prefix of a longer bound sequence; binding it would break that one.
    }
  }
  for (const std::string& seq : unused_sequences()) {
    if (key_defined(seq.c_str()) == 0) define_key(seq.c_str(), kUnusedKeyCode);
  }
  return table;
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The screen's glyphs and typed characters travel as UTF-8, so the
// character type must be a UTF-8 one; only LC_CTYPE is touched, so number
// formatting keeps the C locale.
void use_utf8_ctype() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && locale_is_utf8()) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// PC colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2,
// blue 4.
int ansi_of_pc(int pc) {
  return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

}  // namespace

struct NcursesTerminal::State {
  SCREEN* screen = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  bool own_files = false;
  bool active = false;
  bool xterm_meta = false;
  ColourMode mode = ColourMode::kNone;
  KeyDecoder decoder{{}};
  int esc_delay = kDefaultEscapeDelayMs;  // ESCDELAY
  // The terminal's answers taken out of the input, and what came in but is
  // not yet read as keys (in order).
  AnswerFilter filter;
  std::deque<TermInput> inbox;
  // Query rounds sent (each ends with the device attributes) and when the
  // wait for the last one's answers ends.
  int rounds_sent = 0;
  std::chrono::steady_clock::time_point answers_deadline;
  PixelSize measured_window;  // the kernel's window size at the last round
  ScreenBuffer wanted;         // the screen last presented
  CursorState cursor;          // and its cursor
  // The cells go out through the writer, which knows what the terminal
  // shows; curses only clears the terminal and shows the small-terminal
  // notice, and never holds any of the 80 x 25 cells.
  std::optional<ScreenWriter> writer;
  bool clear_pending = false;  // a picture is to be cleared away first
  int cursor_visibility = -1;  // last curs_set value, -1 unknown
  bool too_small = false;
  bool redraw_pending = false;  // a resize arrived while an ESC waited
  // Stop, suspend and resume requests (null: the system refused to watch
  // signals; the terminal then works without them).
  std::unique_ptr<SignalWatch> signals;
  std::optional<int> closed;  // see Terminal::closed()
  std::string forced;     // NORBIX_GRAPHICS
  bool probing = false;   // the terminal is asked (not the Linux console, not "none")
  PixelSize cell{8, 16};                // one text cell in pixels
  bool frame_shown = false;             // a picture covers the cells
  GraphicsProtocol frame_protocol = GraphicsProtocol::kNone;  // and how it was sent
  std::optional<PixelPage> frame_page;  // the picture last shown
  std::vector<Cell> frame_text_row;     // and the text row under it

  // The terminal's own sequences for a cell's colours (SGR), as put_cell
  // gives them through curses.
  std::string cell_sgr(Cell cell) const;

  void probe_graphics(std::string_view term);
  void send_queries(std::string_view request);
  PixelSize kernel_window() const;
  // Reads input until the last round's answers are in or its wait is over;
  // keys that come meanwhile wait in the inbox.
  void await_answers();
  GraphicsProtocol current_graphics();
  void take_input(TermInput input);
  std::optional<Key> handle_input(TermInput input);
  void forget_frame();

  void draw_screen();
  // Puts the pen back to normal, so that curses and other writers start
  // from it (curses believes it normal whenever it has not written).
  void reset_pen();
  // Clears the terminal through curses; the writer then sends every cell.
  void clear_terminal();
  void draw_notice();
  void relayout();
  std::optional<Key> take_signals();
  void suspend();
  void set_cursor_visibility(int v);
};

void NcursesTerminal::State::draw_screen() {
  // Hidden before the cells go out, shown once it is in place.
  if (!cursor.visible) set_cursor_visibility(0);
  write_all(fileno(out), writer->update(wanted, cursor));
  if (cursor.visible) set_cursor_visibility(1);
}

void NcursesTerminal::State::reset_pen() {
  if (writer) write_all(fileno(out), writer->reset());
}

void NcursesTerminal::State::clear_terminal() {
  reset_pen();
  werase(stdscr);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  clear_pending = false;
  if (writer) {
    writer->forget();
    writer->set_terminal_size(LINES, COLS);
  }
}

void NcursesTerminal::State::draw_notice() {
  werase(stdscr);
  set_cursor_visibility(0);
  const int width = COLS > 0 ? COLS : 1;
  // Word-wrap the notice when even it does not fit on one line.
  std::vector<std::string> rows;
  std::string_view rest = kTooSmallNotice;
  while (!rest.empty()) {
    std::size_t take = rest.size();
    if (static_cast<int>(take) > width) {
      take = static_cast<std::size_t>(width);
      const std::size_t space = rest.rfind(' ', take);
      if (space != std::string_view::npos && space > 0) take = space;
    }
    rows.emplace_back(rest.substr(0, take));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  const int top =
      LINES > static_cast<int>(rows.size()) ? (LINES - static_cast<int>(rows.size())) / 2 : 0;
  for (std::size_t i = 0; i < rows.size() && top + static_cast<int>(i) < LINES; ++i) {
    const int len = static_cast<int>(rows[i].size());
    const int left = width > len ? (width - len) / 2 : 0;
    mvwaddnstr(stdscr, top + static_cast<int>(i), left, rows[i].c_str(), len);
  }
}

void NcursesTerminal::State::probe_graphics(std::string_view term) {
  const char* f = std::getenv("NORBIX_GRAPHICS");
  forced = f != nullptr ? f : "";
  probing = forced != "none" && term.substr(0, 5) != "linux";
  if (!probing) return;
  // What curses has queued (the switch to the alternate screen) goes out
  // first, so that a terminal that prints a query it does not know prints
  // it where the first full repaint wipes it.  Nothing waits for the
  // answers: the key reader takes them out whenever they come.
  wrefresh(stdscr);
  send_queries(graphics_probe_request());
  clearok(curscr, TRUE);
}

void NcursesTerminal::State::send_queries(std::string_view request) {
  write_all(fileno(out), request);
  ++rounds_sent;
  answers_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
  measured_window = kernel_window();
}

PixelSize NcursesTerminal::State::kernel_window() const {
  winsize ws{};
  if (ioctl(fileno(out), TIOCGWINSZ, &ws) != 0) return PixelSize{};
  return PixelSize{ws.ws_xpixel, ws.ws_ypixel};
}

void NcursesTerminal::State::take_input(TermInput input) {
  std::vector<TermInput> passed;
  filter.feed(input, passed);
  inbox.insert(inbox.end(), passed.begin(), passed.end());
}

void NcursesTerminal::State::await_answers() {
  if (!active) return;
  while (filter.answers().rounds < rounds_sent) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          answers_deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    wtimeout(stdscr, static_cast<int>(left));
    wint_t ch = 0;
    const int r = wget_wch(stdscr, &ch);
    if (r == ERR) break;
    take_input(r == KEY_CODE_YES ? TermInput::code(static_cast<int>(ch))
                                 : TermInput::character(static_cast<char32_t>(ch)));
  }
}

GraphicsProtocol NcursesTerminal::State::current_graphics() {
  const char* f = forced.empty() ? nullptr : forced.c_str();
  const bool decided = forced == "sixel" || forced == "kitty" || forced == "none";
  if (!decided && probing) await_answers();
  return choose_graphics(filter.answers(), f);
}

void NcursesTerminal::State::forget_frame() {
  if (!frame_shown) return;
  frame_shown = false;
  if (frame_protocol == GraphicsProtocol::kKitty) write_all(fileno(out), kKittyDelete);
  // The picture covers the cells: clear and repaint them all.
  clear_pending = true;
  if (writer) writer->forget();
}

void NcursesTerminal::State::relayout() {
  forget_frame();
  too_small = LINES < ScreenBuffer::kRows || COLS < ScreenBuffer::kCols;
  // Curses knows nothing of the cells the writer sent, so it clears the
  // whole terminal (and then shows the notice, when it is too small).
  reset_pen();
  werase(stdscr);
  clearok(curscr, TRUE);
  if (too_small) draw_notice();
  wrefresh(stdscr);
  clear_pending = false;
  writer->forget();
  writer->set_terminal_size(LINES, COLS);
  if (!too_small) draw_screen();
}

void NcursesTerminal::State::set_cursor_visibility(int v) {
  if (v == cursor_visibility) return;
  curs_set(v);
  cursor_visibility = v;
}

NcursesTerminal::NcursesTerminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

NcursesTerminal::~NcursesTerminal() {
  restore();
}

std::unique_ptr<NcursesTerminal> NcursesTerminal::open(std::string& error) {
  auto s = std::make_unique<State>();
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return nullptr;
  }
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    s->in = stdin;
    s->out = stdout;
  } else {
    s->in = std::fopen("/dev/tty", "r");
    s->out = std::fopen("/dev/tty", "w");
    s->own_files = true;
    if (s->in == nullptr || s->out == nullptr) {
      if (s->in != nullptr) std::fclose(s->in);
      if (s->out != nullptr) std::fclose(s->out);
      error =
          "no terminal to run on (standard input and output are not a terminal, and /dev/tty "
          "cannot be opened)";
      return nullptr;
    }
  }

  use_utf8_ctype();
  // Before newterm: curses installs handlers that end the program at once
  // (SIGTERM, SIGINT) or stop it behind our back (SIGTSTP) wherever it
  // finds the default ones.
  std::string signal_error;
  s->signals = SignalWatch::open(signal_error);
  if (!s->signals) {
    // Said at once, before the program's screen covers it, so that it is
    // on the screen the program leaves behind however it ends: without the
    // watch a stop signal ends the program at once, without the save.
    std::fprintf(stderr,
                 "norbix: %s; SIGHUP, SIGTERM, SIGINT and SIGQUIT will end norbix at once, "
                 "without saving\n",
                 signal_error.c_str());
    std::fflush(stderr);
  }
  std::fflush(s->out);
  s->xterm_meta = std::string_view(term).substr(0, 5) == "xterm";
  if (s->xterm_meta) write_all(fileno(s->out), kMetaEscapeOn);

  errno = 0;
  s->screen = newterm(nullptr, s->out, s->in);
  if (s->screen == nullptr) {
    // An entry that is not there leaves ENOENT (or nothing); anything else
    // (no memory) is the real cause.  curses looks in several places and
    // leaves errno of the last look, so a descriptor is asked for as well:
    // with too many open files no terminal description could be read.
    int cause = errno;
    if (cause == 0 || cause == ENOENT) {
      const int probe = dup(fileno(s->out));
      if (probe < 0) {
        cause = errno;
      } else {
        close(probe);
      }
    }
    if (s->xterm_meta) write_all(fileno(s->out), kMetaEscapeRestore);
    if (s->own_files) {
      std::fclose(s->in);
      std::fclose(s->out);
    }
    if (cause != 0 && cause != ENOENT) {
      error =
          std::string("the terminal \"") + term + "\" cannot be set up: " + std::strerror(cause);
    } else {
      error = std::string("the terminal type \"") + term + "\" is unknown";
    }
    return nullptr;
  }
  set_term(s->screen);
  s->active = true;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  s->esc_delay = escape_delay_ms();
  set_escdelay((s->esc_delay + 1) / 2);

  if (has_colors() && !env_set("NO_COLOR")) {
    start_color();
    use_default_colors();  // pair 0, outside the 80 x 25 screen, keeps the terminal's own colours
    s->mode = COLORS >= 16 ? ColourMode::kSixteen
                           : (COLORS >= 8 ? ColourMode::kEight : ColourMode::kNone);
  }
  s->writer.emplace(s->mode, terminfo_strings());
  s->decoder = KeyDecoder(build_key_table());
  s->probe_graphics(term);
  s->relayout();
  return std::unique_ptr<NcursesTerminal>(new NcursesTerminal(std::move(s)));
}

void NcursesTerminal::present(const ScreenBuffer& screen, const CursorState& cursor) {
  State& s = *state_;
  if (!s.active) return;
  s.forget_frame();
  s.wanted = screen;
  s.cursor = cursor;
  if (s.too_small) return;
  if (s.clear_pending) s.clear_terminal();
  s.draw_screen();
}

// What the signals that arrived ask for: kRedraw after a stop and resume,
// nothing when there is nothing to do.  A stop request closes the terminal
// (TerminalClosed).
std::optional<Key> NcursesTerminal::State::take_signals() {
  if (!signals) return std::nullopt;
  bool redraw = false;
  for (;;) {
    const SignalEvent event = signals->next();
    switch (event.kind) {
      case SignalEvent::Kind::kNone:
        if (redraw) return keys::kRedraw;
        return std::nullopt;
      case SignalEvent::Kind::kStop:
        closed = event.signal;
        throw TerminalClosed(event.signal);
      case SignalEvent::Kind::kSuspend:
        suspend();
        redraw = true;
        break;
      case SignalEvent::Kind::kResume:
        // Stopped by someone else (SIGSTOP): the shell may have changed
        // the terminal's modes and screen meanwhile.
        reset_prog_mode();
        clearok(curscr, TRUE);
        relayout();
        redraw = true;
        break;
    }
  }
}

// Gives the terminal back to the shell, stops as Ctrl-Z would, and takes
// the terminal again once continued, repainting it whole.  Where nothing
// would stop the program, the screen stays up and is only repainted:
// giving the terminal back would turn the keyboard's signal characters on
// for a moment, and a Ctrl-\ or Ctrl-C typed then would become a signal.
void NcursesTerminal::State::suspend() {
  if (!signals) return;
  if (!signals->can_suspend()) {
    clearok(curscr, TRUE);
    relayout();
    return;
  }
  forget_frame();
  reset_pen();
  endwin();
  if (xterm_meta) write_all(fileno(out), kMetaEscapeRestore);
  std::fflush(out);
  signals->suspend_process();
  if (xterm_meta) write_all(fileno(out), kMetaEscapeOn);
  reset_prog_mode();
  clearok(curscr, TRUE);
  relayout();
}

Key NcursesTerminal::read_key() {
  State& s = *state_;
  // Before the check for restore(): a closed terminal must not answer a
  // pop-up with the Esc a restored one gives.
  if (s.closed) throw TerminalClosed(*s.closed);
  if (!s.active) return keys::kEsc;
  if (s.redraw_pending) {
    s.redraw_pending = false;
    return keys::kRedraw;
  }
  int failures = 0;
  for (;;) {
    // Signals before keys: a stop request is answered before any key that
    // came after it.
    if (const std::optional<Key> k = s.take_signals()) return *k;
    if (!s.inbox.empty()) {
      const TermInput input = s.inbox.front();
      s.inbox.pop_front();
      if (const std::optional<Key> k = s.handle_input(input)) return *k;
      continue;
    }
    // With the signal watch, curses never blocks: it hands over at once what
    // it already holds (keys pushed back, the rest of a sequence), and the
    // wait itself is the watch's, for input and signals together.
    const int half_delay = s.esc_delay / 2;
    const bool held = s.filter.holding();
    const bool esc = s.decoder.esc_pending();
    wtimeout(stdscr, held  ? s.filter.hold_ms(half_delay)
                     : esc ? half_delay
                           : (s.signals ? 0 : -1));
    wint_t ch = 0;
    errno = 0;
    const int r = wget_wch(stdscr, &ch);
    if (r == ERR) {
      if (held) {
        // Not an answer after all: the Esc key, or keys, go on as they came.
        std::vector<TermInput> passed;
        s.filter.flush(passed);
        s.inbox.insert(s.inbox.end(), passed.begin(), passed.end());
        s.inbox.push_back(TermInput::code(kDelayPassedCode));
        continue;
      }
      if (esc) return s.decoder.delay_passed();
      if (s.signals) {
        const WaitResult woke = s.signals->wait(fileno(s.in));
        // Readable, yet curses got nothing from it: the end of the input.
        if (woke == WaitResult::kInput && ++failures < 16) continue;
        if (woke != WaitResult::kInput && woke != WaitResult::kInputClosed) continue;
      } else if (errno == EINTR || ++failures < 16) {
        continue;
      }
      // The terminal is gone (hang-up, closed pty): nobody can answer any
      // more, and spinning here would burn a CPU for ever.  The hang-up
      // signal that came with it, when it came first, names the reason.
      s.take_signals();
      s.closed = 0;
      throw TerminalClosed(0);
    }
    failures = 0;
    s.take_input(r == KEY_CODE_YES ? TermInput::code(static_cast<int>(ch))
                                   : TermInput::character(static_cast<char32_t>(ch)));
  }
}

// One input that is not one of the terminal's answers: the key it
// completes, if any.
std::optional<Key> NcursesTerminal::State::handle_input(TermInput input) {
  const bool is_code = input.kind == TermInput::Kind::kCode;
  if (is_code && input.value == static_cast<std::uint32_t>(kDelayPassedCode)) {
    const Key k = decoder.delay_passed();
    if (k != keys::kNone) return k;
    return std::nullopt;
  }
  if (!is_code && input.value == kCtrlZ && signals) {
    decoder.reset();
    suspend();
    return keys::kRedraw;
  }
  if (is_code && input.value == static_cast<std::uint32_t>(KEY_RESIZE)) {
    relayout();
    // A font change resizes the cells in pixels: measure them again.
    if (probing && filter.answers().rounds > 0) send_queries(graphics_size_request());
    if (too_small) {
      decoder.reset();
      return std::nullopt;
    }
    if (decoder.esc_pending()) {
      // Deliver the Esc that was waiting; the redraw comes next.
      decoder.reset();
      redraw_pending = true;
      return keys::kEsc;
    }
    return keys::kRedraw;
  }
  if (too_small) return std::nullopt;  // the user cannot see what a key would do
  const Key k = decoder.feed(input);
  if (k != keys::kNone) return k;
  return std::nullopt;
}

std::optional<int> NcursesTerminal::closed() const {
  return state_->closed;
}

bool NcursesTerminal::has_colours() const {
  return state_->mode != ColourMode::kNone;
}

void NcursesTerminal::restore() {
  State& s = *state_;
  if (!s.active) return;
  s.forget_frame();
  s.reset_pen();
  s.active = false;
  endwin();
  if (s.xterm_meta) write_all(fileno(s.out), kMetaEscapeRestore);
  delscreen(s.screen);
  s.screen = nullptr;
  if (s.own_files) {
    std::fclose(s.in);
    std::fclose(s.out);
    s.in = s.out = nullptr;
  }
}

GraphicsProtocol NcursesTerminal::graphics() const {
  if (!state_->active) return GraphicsProtocol::kNone;
  return state_->current_graphics();
}

void NcursesTerminal::bell() {
  if (!state_->active) return;
  beep();
}

std::string NcursesTerminal::State::cell_sgr(Cell cell) const {
  const int fg = cell.attr & 0x0F;
  const int bg = (cell.attr >> 4) & 0x0F;
  const auto colour = [](int base, int pc) {
    const int ansi = ansi_of_pc(pc & 7);
    return std::to_string(((pc & 8) != 0 ? base + 60 : base) + ansi);
  };
  switch (mode) {
    case ColourMode::kSixteen:
      return "\033[0;" + colour(30, fg) + ";" + colour(40, bg) + "m";
    case ColourMode::kEight:
      return "\033[0;" + std::string((fg & 8) != 0 ? "1;" : "") + colour(30, fg & 7) + ";" +
             colour(40, bg & 7) + "m";
    case ColourMode::kNone:
      if ((bg & 7) != 0) return "\033[0;7m";
      if ((fg & 7) == 1) return "\033[0;4m";
      return (fg & 8) != 0 ? "\033[0;1m" : "\033[0m";
  }
  return "\033[0m";
}

void NcursesTerminal::show_frame(const PixelPage& page, const ScreenBuffer& text) {
  State& s = *state_;
  if (!s.active || s.too_small) return;
  const GraphicsProtocol protocol = s.current_graphics();
  if (protocol == GraphicsProtocol::kNone) return;
  constexpr int kTextRow = ScreenBuffer::kRows - 1;
  std::vector<Cell> text_row;
  for (int c = 0; c < ScreenBuffer::kCols; ++c) text_row.push_back(text.at(kTextRow, c));
  // The same picture again (a key the chart ignores): it is still there,
  // and drawing it again would only flicker.
  if (s.frame_shown && s.frame_page && *s.frame_page == page && s.frame_text_row == text_row) {
    return;
  }
  s.set_cursor_visibility(0);
  // The cells' size now: a font change since the last measurement (one
  // whose resize was missed) asks again.
  if (s.probing && s.filter.answers().rounds > 0 && !(s.kernel_window() == s.measured_window)) {
    s.send_queries(graphics_size_request());
  }
  s.await_answers();
  s.cell = cell_pixels(s.filter.answers(), s.kernel_window(), LINES, COLS);
  // A sixel picture never exceeds what the terminal says it shows (xterm
  // drops one beyond its maxGraphicSize): at most that, with the page
  // fitted into it.
  std::optional<PixelSize> limit;
  if (protocol == GraphicsProtocol::kSixel) limit = sixel_limit(s.filter.answers());
  const FramePlacement place =
      place_frame(page, s.cell.width, s.cell.height, ScreenBuffer::kCols, ScreenBuffer::kRows,
                  limit ? limit->width : 0, limit ? limit->height : 0);
  // Filtered to the cells' resolution, so that no stroke of a letter is
  // lost, in as many colours as the terminal has registers for.
  int colours = 256;
  if (protocol == GraphicsProtocol::kSixel && s.filter.answers().colour_registers) {
    colours = std::min(*s.filter.answers().colour_registers, 256);
  }
  const SmoothPicture picture = smooth_frame_picture(page, place, colours);
  // The screen erase below fills with the pen's background.
  s.reset_pen();
  std::string bytes(kCursorHome);
  if (protocol == GraphicsProtocol::kSixel) {
    const std::string sixel = encode_sixel(picture);
    if (sixel.empty()) return;
    // A picture smaller than the cells (a guessed cell size, or the
    // terminal's limit) must not leave the menus showing beside it: the
    // cells around it are black.
    bytes += "\033[0;40m";
    bytes += kEraseScreen;
    bytes += kSixelDisplayOn;
    bytes += sixel;
    bytes += kSixelDisplayOff;
  } else {
    KittyPlacement kitty_place;
    kitty_place.image_id = kKittyImageId;
    kitty_place.columns = ScreenBuffer::kCols;
    kitty_place.rows = kTextRow;
    const std::string kitty = kitty_image(encode_png(picture), kitty_place);
    if (kitty.empty()) return;
    bytes += kitty;
  }
  // The last row as characters, after the picture so that nothing of it
  // covers them.  Curses does not know of them; forget_frame repaints.
  bytes += "\033[" + std::to_string(kTextRow + 1) + ";1H";
  for (const Cell& cell : text_row) {
    bytes += s.cell_sgr(cell);
    bytes += cp437::to_utf8(cell.ch);
  }
  bytes += "\033[0m";
  // NORBIX_GRAPHICS forced a protocol the terminal did not say it shows:
  // where the picture stays blank, this line says why.
  const ProbeAnswers& said = s.filter.answers();
  if (!s.forced.empty() && said.complete && protocol != choose_graphics(said, nullptr)) {
    std::string hint = " NORBIX_GRAPHICS=" + s.forced +
                       ", but this terminal did not say it shows such pictures. ";
    if (hint.size() > static_cast<std::size_t>(ScreenBuffer::kCols)) hint.resize(ScreenBuffer::kCols);
    bytes += "\033[1;1H\033[0;93;40m" + hint + "\033[0m";
  }
  write_all(fileno(s.out), bytes);
  s.writer->forget();
  s.frame_shown = true;
  s.frame_protocol = protocol;
  s.frame_page = page;
  s.frame_text_row = std::move(text_row);
}

}  // namespace norbix
