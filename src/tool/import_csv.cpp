/*
 * Turns the text of a CSV table into import rows, or into one failure that names the line. The
 * header is read first: its titles choose one of the table shapes, and every column of the file is
 * tied to a slot of that shape or marked as read past. The records after it are then split,
 * trimmed and converted cell by cell along that mapping. The splitter and its caller share a
 * position in the text, which moves past one record per call. The first bad record ends the
 * reading, and the rows gathered so far are dropped with it.
 */
#include "tool/import_csv.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "records/aerobic_columns.h"
#include "store/dates.h"
#include "tool/quantities.h"

namespace norbix::tool {

namespace {

constexpr std::uint32_t kLargestValue = 1'000'000;  // far above every range

// What a column of the table is.
struct Column {
  std::string title;
  int value = -1;       // index into the row's values; -1: read past
  bool tenths = false;  // the cell is a decimal with one place
};

// Describes one table. `values` is the length of a row's value list, so every column's `value`
// must be below it.
struct TableShape {
  ImportKind kind;
  bool exercise;  // has "Exercise No." and "Exercise"
  int values;
  std::vector<Column> columns;  // besides Date and the exercise columns
};

std::vector<TableShape> table_shapes() {
  std::vector<TableShape> shapes;
  TableShape physical{ImportKind::kPhysical, false, kPhysicalValues, {}};
  for (int i = 0; i < kPhysicalValues; ++i) {
    physical.columns.push_back({physical_title(i), i, physical_in_tenths(i)});
  }
  shapes.push_back(physical);
  TableShape aerobic{ImportKind::kAerobic, true, kAerobicValues, {}};
  for (int c = 0; c < kAerobicValues; ++c) {
    aerobic.columns.push_back({aerobic_title(c), c, aerobic::in_tenths(c)});
  }
  shapes.push_back(aerobic);
  TableShape sets{ImportKind::kBodybuilding, true, kSetValues, {}};
  for (int i = 0; i < kSetValues; ++i) sets.columns.push_back({set_title(i), i, set_in_tenths(i)});
  // The worked-out totals have no slot in a row. They are listed so that the header check knows
  // them, while their cells are read past.
  for (const char* worked_out : kSetTotalTitles) sets.columns.push_back({worked_out, -1, false});
  shapes.push_back(sets);
  return shapes;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The whole of `s` must be the number: "12a" and an int overflow give nothing. A leading minus is
// accepted, so callers that need a positive number check for it themselves.
std::optional<int> whole(std::string_view s) {
  int v = 0;
  if (s.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<ImportDate> iso_date(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  // The digits are checked before `whole` runs, since it would take "-1" as a month or day. After
  // this loop the three results below always hold a value.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!is_digit(s[i])) return std::nullopt;
  }
  ImportDate d{*whole(s.substr(0, 4)), *whole(s.substr(5, 2)), *whole(s.substr(8, 2))};
  if (d.day < 1 || d.day > store::calendar_days(d.month, d.year)) return std::nullopt;
  return d;
}

// A cell as a stored value: whole numbers, or tenths for a decimal column.
// Trailing zeros after the point are taken ("12.30", "7.0").
std::optional<std::uint32_t> cell_value(std::string_view s, bool tenths) {
  // Without a point, `int_part` is the entire cell and `fraction` is empty. ".5" is accepted,
  // while "7." is refused further down.
  const std::size_t point = s.find('.');
  const std::string_view int_part = s.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : s.substr(point + 1);
  if (int_part.empty() && fraction.empty()) return std::nullopt;
  for (char c : int_part) {
    if (!is_digit(c)) return std::nullopt;
  }
  for (char c : fraction) {
    if (!is_digit(c)) return std::nullopt;
  }
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : int_part) {
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    // Stopping here keeps a long run of digits from overflowing: `v` never passes 10,000,009
    // before the test. The cell becomes 1,000,000 rather than a failure.
    if (v > kLargestValue) return kLargestValue;
  }
  int tenth = 0;
  if (!fraction.empty()) {
    tenth = fraction[0] - '0';
    // A tenths column skips the digit it stores, a whole-number column skips none. So "12.30"
    // gives 123 in tenths and "12.34" is refused; "7.0" gives 7 as a whole number and "7.5" is
    // refused.
    for (char c : fraction.substr(tenths ? 1 : 0)) {
      if (c != '0') return std::nullopt;  // more places than the value keeps
    }
  }
  if (tenths) v = v * 10 + static_cast<std::uint64_t>(tenth);
  return static_cast<std::uint32_t>(v > kLargestValue ? kLargestValue : v);
}

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// Trims the blanks a spreadsheet may leave around a cell.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Reads one record from `pos` and leaves `pos` behind its line end. Commas and line breaks inside
// quotes belong to the field, and a doubled quote stands for one: `"a ""b""",2` gives `a "b"` and
// `2`. At the end of the text it still returns one empty field, so callers test `pos` first. False
// means the text ended inside quotes.
bool next_csv_record(std::string_view text, std::size_t& pos, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted_field = false;
  while (pos < text.size()) {
    const char c = text[pos];
    if (quoted_field) {
      ++pos;
      if (c != '"') {
        field += c;
      } else if (pos < text.size() && text[pos] == '"') {
        field += '"';
        ++pos;
      } else {
        quoted_field = false;
      }
      continue;
    }
    if (c == '"' && field.empty()) {
      quoted_field = true;
      ++pos;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
      ++pos;
    } else if (c == '\n' || c == '\r') {
      ++pos;
      // CR LF is one line end; taking the CR alone would produce an extra blank record after each
      // line.
      if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
      break;
    } else {
      field += c;
      ++pos;
    }
  }
  if (quoted_field) return false;
  fields.push_back(std::move(field));
  return true;
}

namespace {

ImportFile read_rows(std::string_view text) {
  std::vector<ImportRow> rows;
  // A spreadsheet may save with a byte order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t pos = 0;
  std::vector<std::string> header;
  if (text.empty() || !next_csv_record(text, pos, header)) {
    return records::Status::failure("line 1: no header line");
  }
  for (std::string& h : header) h = std::string(trimmed(h));

  // The table whose titles the header uses.
  const std::vector<TableShape> shapes = table_shapes();
  // Points into `shapes`, as the entries of `columns` do later, so `shapes` must stay unchanged
  // until the last row is read.
  const TableShape* shape = nullptr;
  for (const TableShape& s : shapes) {
    for (const std::string& h : header) {
      for (const Column& c : s.columns) {
        // Titles without a slot don't choose a table: a header with nothing but a date and
        // worked-out totals is refused. The first shape with a matching title wins, and a title
        // foreign to it is refused below.
        if (c.value >= 0 && c.title == h) shape = &s;
      }
    }
    if (shape) break;
  }
  if (!shape) {
    return records::Status::failure(
        "line 1: the header is none of the physical, aerobic or bodybuilding tables that "
        "export writes");
  }

  // Where each column of the file goes.
  int date_column = -1;
  int exercise_column = -1;
  // An entry stays null for the date and exercise number columns, which are read separately for
  // each row.
  std::vector<const Column*> columns(header.size(), nullptr);
  static const Column kIgnored{"", -1, false};
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& h = header[i];
    bool known = false;
    if (h == "Date") {
      date_column = static_cast<int>(i);
      known = true;
    } else if (shape->exercise && h == "Exercise No.") {
      exercise_column = static_cast<int>(i);
      known = true;
    } else if (shape->exercise && h == "Exercise") {
      columns[i] = &kIgnored;
      known = true;
    }
    for (const Column& c : shape->columns) {
      if (c.title == h) {
        columns[i] = &c;
        known = true;
      }
    }
    if (!known) {
      return records::Status::failure("line 1: the column " + quoted(h) +
                                      " is not one of the table's");
    }
  }
  if (date_column < 0) {
    return records::Status::failure("line 1: there is no \"Date\" column");
  }
  if (shape->exercise && exercise_column < 0) {
    return records::Status::failure("line 1: there is no \"Exercise No.\" column");
  }

  std::vector<std::string> fields;
  for (int line = 2; pos < text.size(); ++line) {
    const std::string where = "line " + std::to_string(line);
    if (!next_csv_record(text, pos, fields)) {
      return records::Status::failure(where + ": a quoted field does not close");
    }
    // A blank line is skipped but still counted, so later messages keep their line numbers. It
    // can't be a row, because an accepted header has at least a date and one value column.
    if (fields.size() == 1 && trimmed(fields[0]).empty()) continue;  // a blank line
    if (fields.size() != header.size()) {
      return records::Status::failure(where + ": " + std::to_string(fields.size()) +
                                      " fields where the header has " +
                                      std::to_string(header.size()));
    }
    ImportRow row;
    row.kind = shape->kind;
    row.where = where;
    // Every slot starts unset and an empty cell leaves it so, which keeps "nothing given" apart
    // from a 0.
    row.values.assign(static_cast<std::size_t>(shape->values), std::nullopt);
    const std::string_view date_text = trimmed(fields[static_cast<std::size_t>(date_column)]);
    const std::optional<ImportDate> date = iso_date(date_text);
    if (!date) {
      return records::Status::failure(where + ": " + quoted(std::string(date_text)) +
                                      " is no date (dates are written YYYY-MM-DD)");
    }
    row.date = *date;
    if (shape->exercise) {
      const std::string_view no = trimmed(fields[static_cast<std::size_t>(exercise_column)]);
      const std::optional<int> n = whole(no);
      // Rejects 0 and the negative numbers that `whole` lets through; no upper limit is applied
      // here.
      if (!n || *n < 1) {
        return records::Status::failure(where + ": " + quoted(std::string(no)) +
                                        " is no exercise number");
      }
      row.exercise = *n;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Column* c = columns[i];
      if (!c || c->value < 0) continue;
      const std::string_view cell = trimmed(fields[i]);
      if (cell.empty()) continue;
      const std::optional<std::uint32_t> v = cell_value(cell, c->tenths);
      if (!v) {
        return records::Status::failure(
            where + ", " + c->title + ": " + quoted(std::string(cell)) + " is not a " +
            (c->tenths ? "number with at most one decimal place" : "whole number"));
      }
      row.values[static_cast<std::size_t>(c->value)] = *v;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// A file is taken whole or not at all: a failure holds no rows.
ImportFile read_import_csv(std::string_view text) {
  return read_rows(text);
}

}  // namespace norbix::tool
