// The range scale limits of a chart slot, as the chart definitions keep
// them: two rungs of the scale ladder (store/scale.h), the high one above
// the low one whenever the low one is not 0; both 0 is AUTOSCALE.
#pragma once

#include "store/images.h"

namespace norbix::records {

// The two limits being edited, as ladder indexes: high 0..35, low 0..34.
// The moves keep the high index above the low one whenever the low one is
// not 0.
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

  // Stores both limits into the slot as decade and step bytes.
  void store_into(store::ChartParam slot) const;
};

}  // namespace norbix::records
