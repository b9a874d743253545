// The analysis state of the charts screens.  The state and the numbers in
// it belong to the records layer (records/analysis_state.h), which
// prepares the series; the plot styles are the drawing's own.
#pragma once

#include "records/analysis_state.h"

namespace norbix {

using records::AnalysisState;
using records::k30Days;
using records::k60Days;
using records::kCharts;
using records::kDailyDays;
using records::kMonthlyAvg;
using records::kMonthlyTot;
using records::kPieSlices;
using records::kSeriesPoints;
using records::kSlots;
using records::PeriodKind;
using records::PiePair;

enum PlotStyle : int { kSideBySide = 0, kStacked = 1, kLineStyle = 2 };

}  // namespace norbix
