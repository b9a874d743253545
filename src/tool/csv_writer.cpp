/*
 * Writes a table to a stream as CSV: the column names and then the rows pass through one line
 * writer, which quotes a field just before it goes out.
 */
#include "tool/csv_writer.h"

namespace norbix::tool {

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A quote is written twice, so 3" bar comes out as "3"" bar" once the outer quotes are added.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

namespace {

template <class Range, class Text>
void write_line(std::ostream& out, const Range& fields, Text text_of) {
  bool first = true;
  for (const auto& field : fields) {
    if (!first) out << ',';
    first = false;
    out << csv_field(text_of(field));
  }
  out << '\n';
}

}  // namespace

void write_csv(std::ostream& out, const Table& table) {
  write_line(out, table.columns, [](const std::string& name) -> std::string_view { return name; });
  for (const std::vector<Cell>& row : table.rows) {
    write_line(out, row, [](const Cell& cell) -> std::string_view { return cell.text; });
  }
}

}  // namespace norbix::tool
