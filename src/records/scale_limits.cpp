/*
 * Moves two limits along the scale ladder and converts them from and to a slot's decade and step
 * bytes.
 */
#include "records/scale_limits.h"

#include "store/scale.h"

namespace norbix::records {

ScaleLimits ScaleLimits::from_slot(store::ConstChartParam slot) {
  ScaleLimits limits;
  limits.high = store::stored_high_index(slot.high_decade(), slot.high_step());
  limits.low = store::stored_low_index(slot.low_decade(), slot.low_step());
  if (limits.low > 0 && limits.high <= limits.low) limits.high = limits.low + 1;
  return limits;
}

void ScaleLimits::raise() {
  if (high_selected) {
    if (high < store::scale_high_index_max) ++high;
  } else {
    if (low < store::scale_low_index_max) ++low;
  }
  // Low stops at 34, so low + 1 never passes 35.
  if (high <= low) high = low + 1;
}

void ScaleLimits::lower() {
  if (high_selected) {
    if (high > 0) --high;
  } else {
    if (low > 0) --low;
  }
  // Lowering high from 2 with low at 1 gives 1 and 0; a low of 0 lets high reach 0, autoscale.
  if (low > 0 && high <= low) low = high - 1;
}

void ScaleLimits::store_into(store::ChartParam slot) const {
  slot.set_high_decade(store::scale_decade(high));
  slot.set_high_step(store::scale_step(high));
  slot.set_low_decade(store::scale_decade(low));
  slot.set_low_step(store::scale_step(low));
}

}  // namespace norbix::records
