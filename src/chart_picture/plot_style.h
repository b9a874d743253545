// How a chart of the charts screens draws its series: side by side,
// stacked, or as lines.  The analysis state it is kept in is the records
// layer's (records/analysis_state.h); the plot style is the drawing's own.
#pragma once

namespace norbix {

enum PlotStyle : int { kSideBySide = 0, kStacked = 1, kLineStyle = 2 };

}  // namespace norbix
