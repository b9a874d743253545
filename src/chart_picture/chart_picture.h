// Drawing a prepared chart picture: side-by-side and stacked columns,
// lines and pies through the chart layer, in one of the five colour schemes
// and four pattern settings.  Graphics and records only: the charts
// screens draw with it on the display's pixel page, norbix-tool into
// files.
#pragma once

#include <array>

#include "chart_picture/chart_tables.h"
#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "graphics/chart.h"

namespace norbix::charts {

// How a chart is coloured and filled.
struct ChartLook {
  // The 16-colour modes (14 and 16) colour the series and the three
  // windows from the scheme and mark points with scheme 0's characters;
  // the others take only the axis colour and the scheme's plot characters.
  bool sixteen_colours = true;
  int colour_scheme = 0;  // 0..4: picks the plot characters, odd = no lines
  int pattern_mode = 0;   // 1, 3: fill masks; 2, 3: pie slices moved out
  // The scheme's eleven colours, each already 0..15 (SchemeField order).
  std::array<int, records::kSchemeFieldCount> colours{};
};

// True when the chart has something to draw: a column or line chart needs
// at least one series, a pie at least two slices.
bool chart_has_data(const PictureState& state);

// The lowest pixel row of the chart window on a page of `height` pixels and
// `text_rows` rows of text (25 when 0 or fewer are reported): two text rows
// stay free below it for the key line.
int chart_window_bottom(int height, int text_rows);

// Draws the chart picture state describes (state.display_kind: 1 a pie,
// else columns or lines by state.plot_style) on the layer, in a chart
// window from pixel (0, 0) to (layer.width() - 1, bottom), with the Hi/Lo
// marks beside side-by-side and line charts.  Counts are bounded: at most
// 4 series of 60 points, 15 slices.  Draws nothing unless
// chart_has_data(state).  Leaves the layer's palette and styles at their
// defaults.
void draw_chart_picture(ChartLayer& layer, const ChartLook& look, const PictureState& state,
                        int bottom);

}  // namespace norbix::charts
