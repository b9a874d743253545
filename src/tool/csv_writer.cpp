/*
 * Streams a table as CSV text one line at a time and holds no rows back; begin and row both go
 * through write_field, which sends plain text straight out and builds a string with csv_field only
 * when quoting is needed.
 */
#include "tool/csv_writer.h"

namespace norbix::tool {

namespace {

bool needs_quotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

void write_field(std::ostream& out, std::string_view text) {
  // Almost every field goes out as it is, without a copy.
  if (!needs_quotes(text)) {
    out << text;
    return;
  }
  out << csv_field(text);
}

}  // namespace

std::string csv_field(std::string_view text) {
  if (!needs_quotes(text)) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // The text 5" tall comes out as "5"" tall".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void CsvWriter::begin(const TableHead& head) {
  for (std::size_t c = 0; c < head.columns.size(); ++c) {
    if (c > 0) out_ << ',';
    write_field(out_, head.columns[c]);
  }
  out_ << '\n';
}

void CsvWriter::row(const Row& row) {
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (c > 0) out_ << ',';
    write_field(out_, row[c].text);
  }
  out_ << '\n';
}

}  // namespace norbix::tool
