/*
 * Writes tables as members of one JSON object, straight to the stream as rows come. For each table
 * the calls must run begin, its rows, end, with finish after the last. The opening bracket waits
 * for the first row, or in a single-row table for a second one, because only then is it certain
 * that an array is needed.
 */
#include "tool/json_writer.h"

#include <algorithm>
#include <cstdio>

namespace norbix::tool {

std::string json_string(std::string_view text) {
  std::string out = "\"";
  // Most texts need no escape at all.
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    // Without the cast, a UTF-8 byte such as 0xC3 could be negative in a plain char and pass for a
    // control character.
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
  });
  if (plain) {
    out.append(text);
    out += '"';
    return out;
  }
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

void write_value(std::ostream& out, const Cell& cell) {
  if (cell.kind == Cell::Kind::kText) {
    out << json_string(cell.text);
  } else {
    // Written without quotes or checks, so the cell's text must already be a valid JSON number.
    out << cell.text;
  }
}

}  // namespace

void JsonWriter::begin(const TableHead& head) {
  out_ << (any_table_ ? ",\n" : "{\n") << "  " << json_string(head.name) << ": ";
  any_table_ = true;
  single_row_ = head.single_row;
  rows_ = 0;
  held_.reset();
  keys_.clear();
  keys_.reserve(head.columns.size());
  for (const std::string& column : head.columns) keys_.push_back(json_string(column) + ": ");
}

void JsonWriter::row(const Row& row) {
  ++rows_;
  if (single_row_ && rows_ == 1) {
    held_ = row;
    return;
  }
  // A held row here means that this is the second row of a single-row table: "[" and the held row
  // go out first, then the comma and this row.
  if (rows_ == 1 || held_) out_ << "[";
  if (held_) {
    // A second row: the table is an array after all.
    out_ << "\n    ";
    write_row(*held_);
    held_.reset();
  }
  out_ << (rows_ == 1 ? "\n" : ",\n") << "    ";
  write_row(row);
}

void JsonWriter::end() {
  if (held_) {
    write_row(*held_);
    held_.reset();
  } else if (rows_ == 0) {
    // A table without rows becomes an empty array, even one announced as single-row.
    out_ << "[]";
  } else {
    out_ << "\n  ]";
  }
}

void JsonWriter::finish() {
  out_ << (any_table_ ? "\n}\n" : "{\n}\n");
}

void JsonWriter::write_row(const Row& row) {
  out_ << '{';
  bool first = true;
  // Cells pair with keys_ by position, and the shorter of the two ends the row. `first`, not c,
  // decides the comma because empty cells are skipped: if only the third is filled, no comma is
  // written.
  for (std::size_t c = 0; c < keys_.size() && c < row.size(); ++c) {
    if (row[c].kind == Cell::Kind::kEmpty) continue;
    if (!first) out_ << ", ";
    first = false;
    out_ << keys_[c];
    write_value(out_, row[c]);
  }
  out_ << '}';
}

}  // namespace norbix::tool
