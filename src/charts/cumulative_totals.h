// The cumulative totals that open the analysis screens: calories, minutes
// in the target heart-rate zone and weight lifted over the latest month and
// the past year, and the total inches of girth, first and latest.  The
// figures are the records layer's (records/statistics.h); this prints them.
#pragma once

#include <string>

#include "shell/program.h"

namespace norbix::charts {

// A weight x reps sum as the screen shows it: " %7lu lbs" below 1 000 000,
// else " %7lu tons" (the sum / 2000), truncated.
std::string weight_reps_text(double sum);

enum class TotalsOutcome { kContinue, kLeave };

// Clears `window` (the analysis main window, 20 x 78) and shows the totals
// in it; waits for Enter (kContinue; the window is cleared again), Esc or
// F10 (kLeave).  Other keys are ignored.
TotalsOutcome show_cumulative_totals(Program& program, WindowId window);

}  // namespace norbix::charts
