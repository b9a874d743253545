/*
 * Writes tables as JSON text straight to a stream. write_json has a table's column names quoted
 * once by json_keys and passes them to write_row for each row, which writes the cells through
 * write_value. Table names, column names and text cells are escaped by json_string.
 */
#include "tool/json_writer.h"

#include <algorithm>
#include <cstdio>

namespace norbix::tool {

std::string json_string(std::string_view text) {
  std::string out = "\"";
  // Most texts need no escape at all.
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
  if (plain) {
    out.append(text);
    out += '"';
    return out;
  }
  for (char c : text) {
    // char may be signed, and then a UTF-8 byte such as 0xC3 would be negative and look like a
    // control character below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

namespace {

void write_value(std::ostream& out, const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kEmpty:
      out << "null";
      return;
    case Cell::Kind::kNumber:
      // The text goes out unquoted and unchecked, so a number cell must hold a valid JSON number.
      out << cell.text;
      return;
    case Cell::Kind::kText:
      out << json_string(cell.text);
      return;
  }
  out << "null";
}

// The members' names of a table's rows, quoted once for all its rows.
std::vector<std::string> json_keys(const Table& table) {
  std::vector<std::string> keys;
  keys.reserve(table.columns.size());
  for (const std::string& column : table.columns) keys.push_back(json_string(column) + ": ");
  return keys;
}

void write_row(std::ostream& out, const std::vector<std::string>& keys,
               const std::vector<Cell>& row) {
  out << '{';
  // The shorter of the two lists sets the end, so a short row omits its last members rather than
  // reading past its cells.
  for (std::size_t c = 0; c < keys.size() && c < row.size(); ++c) {
    if (c > 0) out << ", ";
    out << keys[c];
    write_value(out, row[c]);
  }
  out << '}';
}

}  // namespace

void write_json(std::ostream& out, const std::vector<Table>& tables) {
  out << "{";
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const Table& table = tables[t];
    const std::vector<std::string> keys = json_keys(table);
    out << (t == 0 ? "\n" : ",\n") << "  " << json_string(table.name) << ": ";
    // A single_row table with no row or several falls through to the array form.
    if (table.single_row && table.rows.size() == 1) {
      write_row(out, keys, table.rows.front());
      continue;
    }
    if (table.rows.empty()) {
      out << "[]";
      continue;
    }
    out << "[";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      out << (r == 0 ? "\n" : ",\n") << "    ";
      write_row(out, keys, table.rows[r]);
    }
    out << "\n  ]";
  }
  out << "\n}\n";
}

}  // namespace norbix::tool
