// The character chart of the text display mode, for users whose printer
// cannot print graphics.
//
// Layout on the 80 x 25 text page (row, column):
//   title (1, 1), subtitle (1, 45)
//   the value axis in column 19, rows 2..20 ("┤" on rows 2, 7, 12, 17),
//   "└" at (21, 19), "Hi" at (2, 17), "Lo" at (21, 17)
//   the point axis on row 21 from column 20, "┬" on every tenth column,
//   "+" on rows 2, 7, 12, 17 above every tenth point, the point numbers
//   0, 10, 20, ... on row 22
//   the key hints at the left edge (rows 7, 8 and 10..13)
//   the legends of series A and B on rows 23 and 24
// Each point takes two columns when there are fewer than 40 points, else
// one.  A normalised value v is plotted at row 21 - h, h = v x 20 rounded
// to the nearest whole number (halves up) and limited to 0..19; h = 0 (and
// every value below 0.025 or not a number) is not plotted.
#pragma once

#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "shell/program.h"

namespace norbix::charts {

// Draws state's chart (series A and B only, whatever the series count;
// column and line styles look alike) on program.display, over what the
// page holds: the caller clears it first.  Colours come from the colour
// scheme only in the colour text mode 3; in every other mode everything is
// in colour 7.  Without a display it does nothing.
void draw_text_chart(Program& program, const PictureState& state);

// The row offset h of a normalised value: 0 (not plotted) .. 19.
int text_chart_height(double normalised);

}  // namespace norbix::charts
