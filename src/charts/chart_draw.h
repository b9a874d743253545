// Drawing a prepared chart on the program's display: the picture
// (chart_picture.h) in the look of the program's switches, with the
// notices for a chart that has too few parameters and the key line under
// the chart.
#pragma once

#include "chart_picture/chart_picture.h"
#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "shell/program.h"

namespace norbix::charts {

// The look the program's switches give in program.chart_mode; a damaged
// scheme number or colour value is bounded (chart_tables.h).
ChartLook chart_look(const Program& program);

// The whole chart on program.display, which is already in program.chart_mode:
// the picture on its pixel page (when it has one), or, for a chart without
// data, the screen cleared and the notice; then the key line on text row 24.
void draw_chart(Program& program, const PictureState& state);

}  // namespace norbix::charts
