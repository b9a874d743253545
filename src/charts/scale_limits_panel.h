// Step 6 of the SELECT CHARTS/GRAPHS screen: the range scale limits of the
// current slot, chosen on the scale ladder (store/scale.h).
#pragma once

#include "charts/chart_setup_screen.h"

namespace norbix::charts {

// The two limits being edited, as ladder indexes: high 0..35, low 0..34.
// The moves keep the high index above the low one whenever the low one is
// not 0; both 0 is AUTOSCALE.
struct ScaleLimits {
  int high = 0;
  int low = 0;
  bool high_selected = true;

  // From a slot's stored bytes, bounded to the two ranges.  A damaged pair
  // whose high index is not above a nonzero low one gets its high index
  // raised to low + 1, as raising the low limit would.
  static ScaleLimits from_slot(store::ConstChartParam slot);
  bool autoscale() const { return high == 0 && low == 0; }

  void switch_limit() { high_selected = !high_selected; }
  // Up: the selected index one rung up (low at most 34, high at most 35);
  // then a high index not above the low one becomes low + 1.
  void raise();
  // Down: the selected index one rung down (not below 0); then, with a
  // nonzero low index, a high index not above it pushes the low index to
  // high - 1.
  void lower();
};

// Step 6.  Enter stores the limits and -> kChartNumber.  Esc -> kItem for a
// physical slot, kSubcategory otherwise; F10 -> kLeave; both store nothing.
SetupStep choose_scale_limits(ChartSetupScreen& screen);

}  // namespace norbix::charts
