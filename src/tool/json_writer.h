// Tables as one JSON document: an object with one member per table, in the
// order given.  A table is an array of row objects (a single-row table is
// the row object itself); each row object has the columns as member names.
// Empty cells are null, numbers are JSON numbers, texts JSON strings.  Each
// row stands on a line of its own.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tool/table.h"

namespace norbix::tool {

void write_json(std::ostream& out, const std::vector<Table>& tables);

// A JSON string literal: quotes, backslashes and control characters
// escaped; other bytes (UTF-8) as they are.
std::string json_string(std::string_view text);

}  // namespace norbix::tool
