// The terminal behind one narrow interface.
//
// Two implementations: the real one on ncursesw (terminal_ncurses.h) and the
// headless one for tests (terminal_headless.h).  The kit composes its windows
// into a ScreenBuffer and hands it over whenever it waits for a key; the
// backend sends only what changed.
#pragma once

#include <optional>
#include <stdexcept>

#include "screen/keys.h"
#include "screen/pixel_page.h"
#include "screen/screen.h"

namespace norbix {

// Thrown when the program waits for a key on a terminal that has closed:
// the terminal went away, or the program was told to stop (SIGHUP, SIGTERM,
// SIGINT, SIGQUIT).  Nobody can answer any more.  Caught only in main, which saves
// what the user has accepted, gives the terminal back and ends the program.
class TerminalClosed : public std::runtime_error {
 public:
  // `signal`: the signal that asked the program to stop; 0 when the
  // terminal just stopped delivering input.
  explicit TerminalClosed(int signal)
      : std::runtime_error(signal == 0 ? "the terminal was lost" : "told to stop by a signal"),
        signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

// The pixel graphics a terminal can show.
enum class GraphicsProtocol { kNone, kSixel, kKitty };

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Show this screen (and cursor) on the terminal.
  virtual void present(const ScreenBuffer& screen, const CursorState& cursor) = 0;
  // Block until a key arrives and return its kit code (keys.h).  May return
  // keys::kRedraw after a resize or resume; the kit then presents again.
  // Throws TerminalClosed once the terminal has gone away or the program
  // was told to stop, and again at every call after that, so that no loop
  // waiting for a key can wait for ever or act on a made-up key.
  virtual Key read_key() = 0;
  // Set once the terminal has closed: the signal that asked the program to
  // stop, or 0 when input just ended.
  virtual std::optional<int> closed() const { return std::nullopt; }
  // True when the terminal shows colours; false means the monochrome table.
  virtual bool has_colours() const = 0;
  // Give the terminal back to the shell (cooked mode, cursor, main screen).
  // Called on every exit path; calling it twice is harmless.
  virtual void restore() = 0;

  // Ring the terminal's bell (or flash it, where it has no bell) once the
  // screen is next presented or at once; a terminal without one ignores it.
  virtual void bell() {}

  // The pixel graphics this terminal shows (kNone: characters only).
  virtual GraphicsProtocol graphics() const { return GraphicsProtocol::kNone; }
  // Show a pixel page over the 80 x 25 screen area with the cursor hidden:
  // the page's rows above its last text row as a picture over screen rows
  // 0..23, in the page's own shape (place_frame, frame_encode.h), and row 24
  // of `text` (the characters written on the page) as characters.  The
  // picture stays until the next present(), which repaints the whole
  // screen.  A terminal without graphics ignores it.
  virtual void show_frame(const PixelPage& page, const ScreenBuffer& text) {
    (void)page;
    (void)text;
  }
};

}  // namespace norbix
