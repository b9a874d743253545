// Tables as CSV (RFC 4180 quoting): a header line with the column names,
// then one line per row, each line ended by "\n".  A field is put in double
// quotes when it holds a comma, a double quote or a line break; a double
// quote inside is doubled.  Empty cells are empty fields.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "tool/table.h"

namespace norbix::tool {

// Writes each table it is given to `out` as it comes: the header line at
// begin, each row's line as the row arrives.  Several tables in a row
// follow each other in the stream; a CSV file holds one.  `out` must
// outlive the writer.
class CsvWriter : public TableSink {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out) {}
  void begin(const TableHead& head) override;
  void row(const Row& row) override;
  void end() override {}

 private:
  std::ostream& out_;
};

// One field as it stands in a CSV line.
std::string csv_field(std::string_view text);

}  // namespace norbix::tool
