// The statistics window of the BODYBUILDING EXERCISE screen (F8): the
// first, highest and lowest marks of one exercise, its month-to-date
// averages and totals, and its figures over the 24 month summaries (the
// records layer's, records/statistics.h; this only prints them).
#pragma once

#include "shell/program.h"

namespace norbix {

// Opens the 14 x 60 window at screen row 6, column 2 with the figures of
// exercise `slot`, month-to-date from month program.actfile, waits for any
// key and closes it; the window that was current is current again.
// Changes no stored data.  Ends the program (console error box
// "Memory-Error!", code 53) when the window cannot be opened.
void show_bodybuilding_statistics(Program& program, int slot);

}  // namespace norbix
