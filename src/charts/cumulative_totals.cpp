/*
 * Prints figures computed once by records::cumulative_totals, then waits for a key that decides
 * how the analysis goes on. Nothing is stored: program.pty is read through a const view.
 */
#include "charts/cumulative_totals.h"

#include <cstdio>
#include <utility>

#include "records/statistics.h"
#include "screen/keys.h"

namespace norbix::charts {

namespace {

constexpr double kTonsFrom = 1000000.0;
constexpr double kPoundsPerTon = 2000.0;

}  // namespace

std::string weight_reps_text(double sum) {
  char text[32];
  // Just under the limit, 999999.9 prints as 999999 lbs; 1000000 prints as 500 tons, and 1001999
  // also as 500, since the cast drops the fraction.
  if (sum < kTonsFrom) {
    std::snprintf(text, sizeof text, " %7lu lbs", static_cast<unsigned long>(sum));
  } else {
    std::snprintf(text, sizeof text, " %7lu tons", static_cast<unsigned long>(sum / kPoundsPerTon));
  }
  return text;
}

TotalsOutcome show_cumulative_totals(Program& program, WindowId window) {
  Kit& kit = program.kit;
  const records::CumulativeTotals t = records::cumulative_totals(std::as_const(program.pty));
  kit.window_clear(window);
  kit.print_at(window, 2, 28, " CUMULATIVE TOTALS ");
  kit.print_at(window, 4, 27, "Calories");
  kit.print_at(window, 4, 38, "   THRZ");
  kit.print_at(window, 4, 51, "Weight x Reps");
  kit.print_at(window, 6, 11, "Latest Month");
  kit.print_at(window, 8, 11, "Past Year");
  for (int j = 0; j < 2; ++j) {
    const auto ju = static_cast<std::size_t>(j);
    // Index 0 is the latest month on row 6, index 1 the past year on row 8.
    const int row = 6 + 2 * j;
    kit.printf_at(window, row, 27, " %7lu ", static_cast<unsigned long>(t.calories[ju]));
    kit.printf_at(window, row, 38, " %6lu ", static_cast<unsigned long>(t.thrz[ju]));
    kit.print_at(window, row, 52, weight_reps_text(t.weight_reps[ju]));
  }
  kit.print_at(window, 12, 31, " TOTAL INCHES ");
  kit.print_at(window, 14, 11, "First Entry");
  kit.print_at(window, 15, 11, "Latest Entry");
  for (int j = 0; j < 2; ++j) {
    kit.printf_at(window, 14 + j, 35, "%3.1f", t.inches[static_cast<std::size_t>(j)]);
  }
  kit.print_at(window, 18, 25, "Depress -ENTER- to continue.");

  for (;;) {
    const Key k = kit.key_get();
    if (k == keys::kEnter) {
      // The graphic selection draws into this same window without clearing it first. Leaving needs
      // no clearing, as data_analysis then closes the window.
      kit.window_clear(window);
      return TotalsOutcome::kContinue;
    }
    if (k == keys::kEsc || k == keys::kF10) return TotalsOutcome::kLeave;
  }
}

}  // namespace norbix::charts
