#include "tool/json_writer.h"

#include <cstdio>

namespace norbix::tool {

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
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

std::string json_value(const Cell& cell) {
  switch (cell.kind) {
    case Cell::Kind::kEmpty:
      return "null";
    case Cell::Kind::kNumber:
      return cell.text;
    case Cell::Kind::kText:
      return json_string(cell.text);
  }
  return "null";
}

std::string json_row(const Table& table, const std::vector<Cell>& row) {
  std::string out = "{";
  for (std::size_t c = 0; c < table.columns.size() && c < row.size(); ++c) {
    if (c > 0) out += ", ";
    out += json_string(table.columns[c]);
    out += ": ";
    out += json_value(row[c]);
  }
  out += "}";
  return out;
}

}  // namespace

void write_json(std::ostream& out, const std::vector<Table>& tables) {
  out << "{";
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const Table& table = tables[t];
    out << (t == 0 ? "\n" : ",\n") << "  " << json_string(table.name) << ": ";
    if (table.single_row && table.rows.size() == 1) {
      out << json_row(table, table.rows.front());
      continue;
    }
    if (table.rows.empty()) {
      out << "[]";
      continue;
    }
    out << "[";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      out << (r == 0 ? "\n" : ",\n") << "    " << json_row(table, table.rows[r]);
    }
    out << "\n  ]";
  }
  out << "\n}\n";
}

}  // namespace norbix::tool
