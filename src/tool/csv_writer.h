// A table as CSV (RFC 4180 quoting): a header line with the column names,
// then one line per row, each line ended by "\n".  A field is put in double
// quotes when it holds a comma, a double quote or a line break; a double
// quote inside is doubled.  Empty cells are empty fields.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "tool/table.h"

namespace norbix::tool {

void write_csv(std::ostream& out, const Table& table);

// One field as it stands in a CSV line.
std::string csv_field(std::string_view text);

}  // namespace norbix::tool
