// The data files' names, as the records layer and those above it use them.
#pragma once

#include "store/data_file_names.h"

namespace norbix::records {

using store::kAerobicListFileName;
using store::kBodybuildingListFileName;
using store::kMasterFileName;
using store::kMonthlyFileNames;

}  // namespace norbix::records
