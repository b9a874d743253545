// The cumulative totals that open the analysis screens: calories, minutes
// in the target heart-rate zone and weight lifted over the latest month and
// the past year, and the total inches of girth, first and latest.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/program.h"
#include "store/images.h"

namespace norbix::charts {

struct CumulativeTotals {
  // [0] the latest month (month summary 0), [1] the past year (summaries
  // 0..11).  Calories and minutes are summed in 32 bits as the screen has
  // always shown them; weight x reps in floating point.
  std::array<std::uint32_t, 2> calories{};
  std::array<std::uint32_t, 2> thrz{};
  std::array<double, 2> weight_reps{};
  // [0] the first-ever girths, [1] the last entered, in inches.
  std::array<double, 2> inches{};
};

CumulativeTotals cumulative_totals(const store::MasterImage& pty);

// The inches of girth a physical marks block adds up to: the 15 girths
// (physical values 2..16, kept in tenths) less Expanded Chest and Height,
// which are not girths of the body's outline.
double total_inches(store::ConstPhysicalValues values);

// A weight x reps sum as the screen shows it: " %7lu lbs" below 1 000 000,
// else " %7lu tons" (the sum / 2000), truncated.
std::string weight_reps_text(double sum);

enum class TotalsOutcome { kContinue, kLeave };

// Clears `window` (the analysis main window, 20 x 78) and shows the totals
// in it; waits for Enter (kContinue; the window is cleared again), Esc or
// F10 (kLeave).  Other keys are ignored.
TotalsOutcome show_cumulative_totals(Program& program, WindowId window);

}  // namespace norbix::charts
