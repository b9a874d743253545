// A chart as the charts screens and norbix-tool hold it: the chart the
// records layer prepares (records::AnalysisState: the period, the series
// or slices, the titles) and the two choices that say how its picture
// shows it, which are the screens' and the tool's, not rules of the log.
#pragma once

#include "chart_picture/plot_style.h"
#include "records/analysis_state.h"

namespace norbix::charts {

struct PictureState : records::AnalysisState {
  int display_kind = 0;          // 0 column/line plots, 1 pie charts
  int plot_style = kSideBySide;  // a PlotStyle; another number draws side by side
};

}  // namespace norbix::charts
