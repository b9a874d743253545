// The current curses terminal's terminfo strings for the screen writer
// (screen_writer.h).  Call with a curses screen set up (newterm, set_term).
#pragma once

#include "terminal/screen_writer.h"

namespace norbix {

TerminalStrings terminfo_strings();

}  // namespace norbix
