// What an import file says, before any rule has looked at it: rows of
// values for one day and one measurement or exercise, as the readers of
// CSV tables and of activity files (GPX, TCX, FIT) make them.  The row is
// the records' own type (records/day_values.h), which enters them.
#pragma once

#include <vector>

#include "records/day_values.h"
#include "records/status.h"

namespace norbix::tool {

using ImportDate = records::EntryDate;
using ImportKind = records::EntryKind;
using ImportRow = records::DayValues;
using records::kAerobicValues;
using records::kPhysicalValues;
using records::kSetValues;

// What one file gave: its rows, or the reason it cannot be read at all.
using ImportFile = records::Result<std::vector<ImportRow>>;

}  // namespace norbix::tool
