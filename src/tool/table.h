// The exported data as tables of rows: what the CSV and JSON writers put
// out.  A cell is empty (nothing entered), a number written in decimal, or
// a text (UTF-8).  Tables are never held whole: export hands each row to a
// TableSink as soon as it is made, and the sink writes it out, so that
// memory stays the same however many rows a long history gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norbix::tool {

struct Cell {
  enum class Kind { kEmpty, kNumber, kText };
  Kind kind = Kind::kEmpty;
  std::string text;  // the number's digits, or the text

  static Cell empty() { return {}; }
  static Cell number(std::string digits) { return {Kind::kNumber, std::move(digits)}; }
  static Cell of_text(std::string text) { return {Kind::kText, std::move(text)}; }
};

// What a table is before its rows: the writers put it out first.
struct TableHead {
  std::string name;  // the CSV file's name without ".csv", the JSON member
  std::vector<std::string> columns;
  // A table of exactly one row that JSON shows as one object.
  bool single_row = false;
};

using Row = std::vector<Cell>;  // as long as its table's columns

// Takes the tables one after another: begin(head), row(...) for each row
// in its order, end(), then the next table.  A row is only lent for the
// call.
class TableSink {
 public:
  virtual ~TableSink() = default;
  virtual void begin(const TableHead& head) = 0;
  virtual void row(const Row& row) = 0;
  virtual void end() = 0;
};

// A stored count as a number, 0 included.
Cell count_cell(std::uint32_t v);
// A stored value, empty when 0 (nothing entered).
Cell value_cell(std::uint32_t v);
// A stored count of tenths as a decimal ("12.3"), empty when 0.
Cell tenths_cell(std::uint32_t v);
inline Cell value_cell(std::uint32_t v, bool tenths) {
  return tenths ? tenths_cell(v) : value_cell(v);
}

// A value as a person reads it: "12.3" for tenths, "123" otherwise.
std::string format_value(std::uint32_t v, bool tenths);

// CP437 text from the data files as UTF-8.
std::string utf8_of(std::string_view cp437);

}  // namespace norbix::tool
