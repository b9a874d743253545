// The SELECT CHARTS/GRAPHS screen: the 50 chart definitions of the master
// image, each of up to four parameters (slots A..D) with their range scale
// limits.
#pragma once

#include "shell/program.h"

namespace norbix {

// The screen behind SETUP / SELECT CHARTS/GRAPHS (main menu item 202),
// called with (4, data_drive).  `code` (the number of active monthly
// files) is not used.
//
// On entry it sets master_dirty to 1 and the form finish keys to F10, and
// leaves them so.  The user picks a chart number (1..50), a slot letter,
// then its level, item, subcategory and scale limits; each Enter of the
// last four stores its choice in program.pty at once.  F10 in any step, or
// Esc at the chart number, leaves: both windows are closed, the window
// current before is current again, and the whole master image is written
// to "fty.dat" on `drive`.  Returns 0.
//
// Fatal failures end the program (ProgramEnd, status exit_code): a window
// the kit refuses (console error box, code 60 main window, 61 choice
// panel, with the kit's result as special code), or a write of fty.dat the
// user gives up (window error box, code 62).
int select_charts(Program& program, int code, int drive);

}  // namespace norbix
