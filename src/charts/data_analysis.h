// The analysis screens behind DATA ANALYSIS / DISPLAY CHARTS/GRAPHS: the
// cumulative totals, then the menus that lead to a column, stacked, line or
// pie chart, each drawn in the chart display mode (program.chart_mode, as
// select_display_mode chose it) and followed by the menus again.
#pragma once

#include <functional>

#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "shell/program.h"

namespace norbix {

// How a prepared chart reaches the screen.  data_analysis(Program&) uses the
// chart drawing code (chart_view.h); a test puts its own functions here.
struct ChartViewer {
  // Draws the prepared column or line chart and runs its keys until F10 or
  // Esc; calls `reprepare` to rebuild the state for state.chart_index after
  // a key that changes the chart, its colours or patterns.
  std::function<void(Program&, charts::PictureState&, const std::function<void()>& reprepare)>
      show_column_chart;
  // Draws the prepared pie and runs its keys until F10 or Esc.
  std::function<void(Program&, charts::PictureState&)> show_pie_chart;
  // The colour setup, in the current window (Alt-F1 on the graphic display
  // selection).
  std::function<void(Program&)> edit_colour_scheme;
};

// Runs the analysis screens and returns 0.  On entry the form finish keys
// become F10, the cursor is hidden and master_dirty is set; the menu
// choices start afresh and the daily table is read (once) only when a
// 30-day, 60-day or last-30-days chart first needs it.  The analysis opens
// a key-line window (3 x 80 at screen row 22) and a main window (20 x 78 at
// screen row 1, column 1) and closes both when it returns; the window
// current before is current again.
//
// In the text display mode (chart_mode not a graphics mode) there is no pie
// and no style choice: the menus lead straight to the period of a stacked
// chart.
//
// Around every chart the display is switched to chart_mode and back to the
// mode it was in.  A chart mode that cannot be set returns to the main menu
// at once for a column or line chart and ends the program with status 1 for
// a pie; the menu mode that cannot be set again ends the program with
// status 1 after a column or line chart and returns to the main menu after
// a pie.  A window the kit refuses ends the program (console error box,
// code 70 key line, 71 main window).
int data_analysis(Program& program);
int data_analysis(Program& program, const ChartViewer& viewer);

}  // namespace norbix
