// The F8 window of the aerobic row form: first, highest and lowest values
// ever, and the month-to-date and 24-month counts, averages and totals of
// the exercise being edited.
#pragma once

#include <array>
#include <cstdint>

#include "entry/aerobic_form.h"

namespace norbix {

// One column's figures over the 24 month summaries of the master image.
struct AerobicYearFigures {
  std::uint32_t count = 0;
  std::uint32_t sum = 0;
  std::uint32_t average = 0;  // sum / count, fraction dropped; 0 when count is 0
};

// For THR, DS, NU, TIME and CAL: the sum of the monthly counts and of the
// monthly totals.  For INT and EL: the number of months whose average is
// not 0 and the sum of the monthly averages (an average of averages).  DS
// and INT in tenths.  Indexed by column.  A summary not labelled with a
// month 1..12 is left out, whatever it holds.
std::array<AerobicYearFigures, aerobic::kColumnCount> aerobic_year_figures(
    const store::MasterImage& pty, int row);

// Shows the window for exercise state.row (14 x 68 at screen row 8, column
// 6) until a key is pressed, then closes it and makes the window current
// before current again.  First, highest and lowest come from the row's
// working records, so a record set a moment ago shows at once; the month
// figures from the month summary of program.actfile.  Ends the program
// (console error box, code 43) when the window cannot be opened.
void show_aerobic_statistics(AerobicForm& state);

}  // namespace norbix
