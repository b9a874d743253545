// The real terminal, on ncursesw.
//
// Takes over the terminal of the process (stdin/stdout when both are
// terminals, else /dev/tty) in raw mode on the alternate screen.  The 80 x 25
// screen is shown at the terminal's top left; a smaller terminal shows a
// notice instead, keys are ignored while it does, and read_key returns
// keys::kRedraw once a resize made it large enough again.
//
// Characters are CP437 and shown as their Unicode glyphs.  PC attributes
// become the terminal's colours: 16 colours where it has them; on an
// 8-colour terminal bright foregrounds are bold and bright backgrounds dark;
// without colours, or with NO_COLOR set to a non-empty value, has_colours()
// is false (the kit then uses its monochrome attributes) and attributes
// become normal, bold, reverse and underline.
//
// The cells go out through the screen writer (screen_writer.h) with the
// terminal description's own strings: only what changed, the colours in
// force not sent again nor reset at the end of an update.  Curses reads the
// keys and the description, clears the terminal (after a resize, a stop,
// a picture) and shows the small-terminal notice; it never holds the cells.
//
// Keys are decoded as key_map.h describes; the codes ncurses gives the
// extended keys are looked up in the terminal description, and sequences it
// lacks are bound at start-up.  On xterm-like terminals (TERM=xterm*) the
// metaSendsEscape mode is switched on so that Alt+letter arrives as ESC and
// the letter, and put back as it was by restore().
//
// Pixel graphics: at start-up, before the first screen is drawn and with
// the terminal already in raw mode, the terminal is asked what it speaks
// (graphics_probe.h), without waiting: its answers are taken out of the
// input by the key reader whenever they arrive, and never reach the
// screens as keys.  They are waited for (until the device attributes, at
// most a second from the queries) only when graphics() or show_frame()
// needs them.  The kitty graphics protocol is used when the terminal
// answers the kitty query, sixel when its device attributes include 4;
// NORBIX_GRAPHICS=sixel, kitty or none overrides the answers ("none" also
// sends no query).  The Linux console is not asked, as it has no pixel
// graphics.  The size of a cell in pixels is measured from the answers and
// the kernel's window size, and asked again after every resize (a font
// change), so that a frame fills the 80 x 25 cells at the terminal's real
// resolution; a sixel frame stays within the largest picture the terminal
// says it shows.
//
// Esc: ESCDELAY milliseconds (default 50) with nothing after an ESC.
//
// Signals (signals.h): SIGHUP, SIGTERM, SIGINT and SIGQUIT close the
// terminal: read_key throws TerminalClosed and closed() names the signal; a
// terminal whose input ends (a hang-up while SIGHUP is ignored) closes the
// same way, with 0.  Ctrl-Z and SIGTSTP give the terminal back and stop the
// program; once it is continued the terminal is taken again and read_key
// returns keys::kRedraw, as after a resize.  Where the system would not stop
// the program (an orphaned process group) they only repaint the screen.
// While the program's screen is up the terminal is in raw mode, so Ctrl-C,
// Ctrl-\ and Ctrl-Z arrive as characters, not signals.
//
// Only one NcursesTerminal may exist at a time (ncurses keeps one current
// screen per process).  The header includes no curses header.
#pragma once

#include <memory>
#include <string>

#include "screen/terminal.h"

namespace norbix {

class NcursesTerminal final : public Terminal {
 public:
  // Sets the terminal up.  Returns null, with the reason in `error`, when
  // there is no terminal to use, its type is unknown, or curses cannot set
  // it up for another reason (too many open files: then said so); the
  // terminal is then left as it was.  When the signals cannot be watched
  // the terminal still starts, and a line on standard error says why and
  // that a stop signal will end the program at once, without its save;
  // the line is written before the program's screen covers it.
  static std::unique_ptr<NcursesTerminal> open(std::string& error);

  // Restores the terminal if restore() has not done so yet.
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // Sends what changed since the last call and places the cursor.
  void present(const ScreenBuffer& screen, const CursorState& cursor) override;
  // Blocks for a key.  After restore() it returns keys::kEsc at once.
  Key read_key() override;
  bool has_colours() const override;
  std::optional<int> closed() const override;
  // Ends curses: cooked mode, cursor shown, main screen back.  Harmless
  // when called again; present() then does nothing.
  void restore() override;
  GraphicsProtocol graphics() const override;
  // Draws the page over the 80 x 25 cells at the top left: a sixel image in
  // sixel display mode (no scrolling), or a kitty image placed over the
  // cells.  The next present() removes it and repaints every cell.
  // Nothing is drawn while the terminal is too small.
  void show_frame(const PixelPage& page, const ScreenBuffer& text) override;
  // The terminal's bell (curses beep: a visible flash where there is none).
  void bell() override;

 private:
  struct State;
  explicit NcursesTerminal(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace norbix
