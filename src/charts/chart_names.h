// What the slots of a chart definition name, for the charts screens: the
// names and their bounded lookups are rules of the chart definitions and
// live in the records layer (records/chart_slots.h).
#pragma once

#include "records/chart_slots.h"

namespace norbix::charts {


}  // namespace norbix::charts
