// The F8 window of the aerobic row form: first, highest and lowest values
// ever, and the month-to-date and 24-month counts, averages and totals of
// the exercise being edited.  The figures are the records layer's
// (records/statistics.h); this only prints them.
#pragma once

#include "entry/aerobic_form.h"

namespace norbix {

// Shows the window for exercise state.row (14 x 68 at screen row 8, column
// 6) until a key is pressed, then closes it and makes the window current
// before current again.  First, highest and lowest come from the row's
// working records, so a record set a moment ago shows at once; the month
// figures from the month summary of program.actfile.  Ends the program
// (console error box, code 43) when the window cannot be opened.
void show_aerobic_statistics(AerobicForm& state);

}  // namespace norbix
