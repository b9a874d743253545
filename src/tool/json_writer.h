// Tables as one JSON document: an object with one member per table, in the
// order given.  A table is an array of row objects (a single-row table is
// the row object itself); each row object has the columns as member names.
// An empty cell (nothing entered) has no member at all, so a row holds only
// what was entered; numbers are JSON numbers, texts JSON strings.  Each row
// stands on a line of its own.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tool/table.h"

namespace norbix::tool {

// Writes the document to `out` as the tables come: each row as it arrives
// (only a single-row table's one row waits for its table's end, which
// tells whether it stands alone).  finish() closes the document, and must
// be called once, after the last table's end; `out` must outlive the
// writer.
class JsonWriter : public TableSink {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  void begin(const TableHead& head) override;
  void row(const Row& row) override;
  void end() override;
  void finish();

 private:
  void write_row(const Row& row);

  std::ostream& out_;
  bool any_table_ = false;
  bool single_row_ = false;
  std::size_t rows_ = 0;           // of the table begun
  std::vector<std::string> keys_;  // the members' names, quoted once for all rows
  std::optional<Row> held_;        // a single-row table's row, until its end
};

// A JSON string literal: quotes, backslashes and control characters
// escaped; other bytes (UTF-8) as they are.
std::string json_string(std::string_view text);

}  // namespace norbix::tool
