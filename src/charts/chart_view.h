// Showing a prepared chart and running its keys, and the colour setup.
//
// The chart functions draw on program.display in the display mode the
// caller has already set (program.chart_mode) and read their keys from the
// display; they return when the user presses F10 or Esc, leaving the
// display in that mode for the caller to switch back.  With no display
// they return at once.
#pragma once

#include <functional>

#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "shell/program.h"

namespace norbix::charts {

// Draws the column or line chart that state describes (graphics display
// mode: the chart layer; text display mode, state.graphics_charts == 0:
// the screen cleared and the character chart) and runs its keys:
//   F5   colour_scheme + 1 (mod 5)     F6   pattern_mode + 1 (mod 4)
//   Up   the next chart (50 -> 1)      Down the previous one (1 -> 50)
// After each of them the screen is cleared, reprepare() rebuilds state for
// state.chart_index (data, limits, legends) and the chart is drawn again.
// F10 or Esc returns; other keys are ignored.  state.chart_index keeps the
// chart shown last.
void show_column_chart(Program& program, PictureState& state,
                       const std::function<void()>& reprepare);

// Draws the pie that state describes (its slices in state.pie_values) and
// runs its keys: F5 and F6 as above, after which the display mode is set
// again (clearing the screen) and the pie is drawn again from the same
// values; F10 or Esc returns.
void show_pie_chart(Program& program, PictureState& state);

// The colour setup, in the current window of the kit: the user picks a
// scheme by number (1..5; 0 picks scheme 0 itself, above 5 counts as 5),
// edits its eleven colour numbers, and the result becomes scheme 0 of
// program.colour_schemes for the rest of the run, however the form ended.
// The window is left clear.
void edit_colour_scheme(Program& program);

}  // namespace norbix::charts
