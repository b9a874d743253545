// The fixed tables of the chart drawing: the plot characters of each colour
// scheme, the fill masks of the pattern settings, the category labels of the
// column and line charts, and the fields of a colour scheme.
//
// The colour schemes themselves live in Program::colour_schemes, because
// scheme 0 can be edited for the run.  Every lookup here is bounded: a
// damaged scheme number, series number or colour value never reaches
// outside a table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chart_picture/plot_style.h"
#include "graphics/chart_palette.h"
#include "records/analysis_state.h"
#include "records/chart_slots.h"

namespace norbix::charts {

// The eleven colour numbers of a scheme, in the order of
// Program::colour_schemes and of the colour setup form.
enum SchemeField : int {
  kChartBackground = 0,
  kDataBackground = 1,
  kLegendBackground = 2,
  kSeriesAColour = 3,  // series B..D follow: 4, 5, 6
  kChartBorder = 7,
  kDataBorder = 8,
  kLegendBorder = 9,
  kAxesColour = 10,
};

// The fills of the pattern settings 1 and 3; series s takes mask s mod 4.
inline constexpr std::array<FillMask, 4> fill_masks = {{
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC},
    {0xFF, 0x99, 0x66, 0x33, 0x33, 0x66, 0x99, 0xFF},
    {0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33},
}};

// Scheme numbers and plot characters, bounded (records/chart_slots.h).

// The fill of series s (any s, taken mod 4).
const FillMask& series_fill(int series);

// A colour number of a scheme as a colour index 0..15: numbers above 15
// (the setup form takes 0..99) are taken modulo 16.
int scheme_colour(int value);

// The 60 category labels of the column and line charts: blank but for
// " 10", " 20", ... " 60" under every tenth point.
const std::array<std::string, records::kSeriesPoints>& category_labels();

}  // namespace norbix::charts
