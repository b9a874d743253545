// A day's values as an import brings them, before any rule has looked at
// them: the physical measurements, the seven values of an aerobic
// exercise, or the six sets of a bodybuilding exercise, for one date.
//
// Values are in stored form (girths, distance, intensity and rest time in
// tenths), as wide numbers so that a value too large for its field still
// reaches the range check that refuses it.  A value that is not there (an
// empty cell, a quantity the activity file does not record) leaves the
// stored value as it is.
//
// Two kinds of rows enter differently (import_entry.h): a table row (an
// edited export) states what the day holds and replaces it; an activity
// (a session a watch recorded, `activity` set) adds to what the day holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norbix::records {

struct EntryDate {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
};

enum class EntryKind { kPhysical, kAerobic, kBodybuilding };

// The number of values of each kind of row, in the order the export's
// tables have their columns: the 31 physical values; the seven aerobic
// columns THR, DS, NU, TIME, INT, EL, CAL; reps, weight and rest of each of
// the six sets.
inline constexpr int kPhysicalValues = 31;
inline constexpr int kAerobicValues = 7;
inline constexpr int kSetValues = 18;

// What tells one recorded activity from another: when it began and what
// its file calls the sport.
struct ActivityStamp {
  std::int64_t start = 0;  // seconds since 1970, UTC
  std::string sport;       // the file's own word ("running"), for the ledger
};

struct DayValues {
  EntryKind kind = EntryKind::kPhysical;
  EntryDate date;
  // The exercise's position in its personal list, 1..15 or 1..50 (0 for a
  // physical row, and for an activity whose exercise is chosen later).
  int exercise = 0;
  std::vector<std::optional<std::uint32_t>> values;
  // Where the row came from, for messages: "line 12", "activity 2".
  std::string where;
  // Set for a recorded activity (an aerobic session that adds to the day).
  std::optional<ActivityStamp> activity;
};

}  // namespace norbix::records
