// The statistics window of the BODYBUILDING EXERCISE screen (F8): the
// first, highest and lowest marks of one exercise, its month-to-date
// averages and totals, and its figures over the 24 month summaries.
#pragma once

#include <cstdint>

#include "shell/program.h"
#include "store/images.h"

namespace norbix {

// An exercise's figures over the 24 month summaries, counting only the
// months whose days count is not 0 and that are labelled with a month
// 1..12.  Totals are sums of the months'
// totals; averages are the sums of the months' averages divided by the
// number of months counted (fraction dropped; all 0 when none counts).
struct BodybuildingYearFigures {
  std::uint32_t months = 0;
  std::uint32_t sets_total = 0;
  std::uint32_t reps_total = 0;
  std::uint32_t wxr_total = 0;
  std::uint32_t sets_avg = 0;
  std::uint32_t reps_avg = 0;
  std::uint32_t wxr_avg = 0;
  std::uint32_t rest_avg = 0;  // tenths of a minute
};

// The figures of exercise `slot` (0..49; any other slot gives zeros).
BodybuildingYearFigures bodybuilding_year_figures(const store::MasterImage& pty, int slot);

// Opens the 14 x 60 window at screen row 6, column 2 with the figures of
// exercise `slot`, month-to-date from month program.actfile, waits for any
// key and closes it; the window that was current is current again.
// Changes no stored data.  Ends the program (console error box
// "Memory-Error!", code 53) when the window cannot be opened.
void show_bodybuilding_statistics(Program& program, int slot);

}  // namespace norbix
