// Step 6 of the SELECT CHARTS/GRAPHS screen: the range scale limits of the
// current slot, chosen on the scale ladder (store/scale.h) under the rules
// of records/scale_limits.h.
#pragma once

#include "charts/chart_setup_screen.h"
#include "records/scale_limits.h"

namespace norbix::charts {

// The limits and their moves are a rule of the chart definitions.

// Step 6.  Enter stores the limits and -> kChartNumber.  Esc -> kItem for a
// physical slot, kSubcategory otherwise; F10 -> kLeave; both store nothing.
SetupStep choose_scale_limits(ChartSetupScreen& screen);

}  // namespace norbix::charts
