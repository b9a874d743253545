// The F8 window of the PHYSICAL DATA form: first, highest and lowest
// values ever of one measurement, its month-to-date average and its
// average over the 24 months of the master file (the records layer's,
// records/statistics.h; this only prints them).
#pragma once

#include "shell/program.h"

namespace norbix {

// Shows the window for measurement c (0..30; anything else shows nothing)
// until a key is pressed, then closes it and makes the window current
// before current again.  11 x 32, single border, at screen row 8 and at
// column 8 for c > 15, else column 45, so that it never covers the field.
// Girths (2..16) show their tenths as "%3d.%1d", the others as "%4d".
// Changes no stored data.  Ends the program (console error box
// "Memory-Error!", code 32) when the window cannot be opened.
void show_physical_statistics(Program& program, int c);

}  // namespace norbix
