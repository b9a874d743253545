// What the slots of a chart definition name, for the charts screens: the
// names and their bounded lookups are rules of the chart definitions and
// live in the records layer (records/chart_slots.h).
#pragma once

#include "records/chart_slots.h"

namespace norbix::charts {

using records::aerobic_subcategories;
using records::bodybuilding_subcategories;
using records::bounded_level;
using records::ChartLevel;
using records::item_name;
using records::kLevelAerobic;
using records::kLevelBodybuilding;
using records::kLevelCount;
using records::kLevelNone;
using records::kLevelPhysical;
using records::level_capacity;
using records::level_item_count;
using records::level_names;
using records::level_subcategories;
using records::slot_level;
using records::slot_name;
using records::slot_short_label;
using records::SubcategoryName;

}  // namespace norbix::charts
