// The terminal behind one narrow interface.
//
// Two implementations: the real one on ncursesw (terminal_ncurses.h) and the
// headless one for tests (terminal_headless.h).  The kit composes its windows
// into a ScreenBuffer and hands it over whenever it waits for a key; the
// backend sends only what changed.
#pragma once

#include "platform/keys.h"
#include "platform/screen.h"

namespace norbix {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Show this screen (and cursor) on the terminal.
  virtual void present(const ScreenBuffer& screen, const CursorState& cursor) = 0;
  // Block until a key arrives and return its kit code (keys.h).  May return
  // keys::kRedraw after a resize or resume; the kit then presents again.
  virtual Key read_key() = 0;
  // True when the terminal shows colours; false means the monochrome table.
  virtual bool has_colours() const = 0;
  // Give the terminal back to the shell (cooked mode, cursor, main screen).
  // Called on every exit path; calling it twice is harmless.
  virtual void restore() = 0;
};

}  // namespace norbix
