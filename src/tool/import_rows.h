// What an import file says, before any rule has looked at it: rows of
// values for one day and one measurement or exercise, as the readers of
// CSV tables and of activity files (GPX, TCX) make them.
//
// Values are in stored form (girths, distance, intensity and rest time in
// tenths), as wide numbers so that a value too large for its field still
// reaches the range check that refuses it.  A value that is not there
// (an empty cell, a quantity the activity file does not record) leaves the
// stored value as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norbix::tool {

struct ImportDate {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
};

enum class ImportKind { kPhysical, kAerobic, kBodybuilding };

// The number of values of each kind of row, in the order the export's
// tables have their columns: the 31 physical values; the seven aerobic
// columns THR, DS, NU, TIME, INT, EL, CAL; reps, weight and rest of each of
// the six sets.
inline constexpr int kPhysicalValues = 31;
inline constexpr int kAerobicValues = 7;
inline constexpr int kSetValues = 18;

struct ImportRow {
  ImportKind kind = ImportKind::kPhysical;
  ImportDate date;
  // The exercise's position in its personal list, 1..15 or 1..50 (0 for a
  // physical row, and for an activity whose exercise is chosen later).
  int exercise = 0;
  std::vector<std::optional<std::uint32_t>> values;
  // Where the row came from, for messages: "line 12", "activity 2".
  std::string where;
};

// What one file gave: its rows, or the reason it cannot be read at all.
struct ImportFile {
  std::vector<ImportRow> rows;
  std::string error;  // empty when the file could be read
};

}  // namespace norbix::tool
