// How a column or line chart draws its series: side by side, stacked, or
// as lines (kept in a PictureState, picture_state.h).
#pragma once

namespace norbix {

enum PlotStyle : int { kSideBySide = 0, kStacked = 1, kLineStyle = 2 };

}  // namespace norbix
