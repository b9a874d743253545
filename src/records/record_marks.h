// The first, highest and lowest values ever recorded for one measured
// column, and the tests every entry rule makes against them.
//
// 0 means that no record exists yet.  All comparisons are unsigned.  These
// are pure functions on a working copy; what reaches the images is decided
// by the recording functions (physical_recording.h, aerobic_recording.h,
// set_recording.h).
#pragma once

#include <cstdint>

namespace norbix::records {

struct RecordMarks {
  std::uint16_t first = 0;
  std::uint16_t highest = 0;
  std::uint16_t lowest = 0;
};

enum class RecordKind { kNone, kHighest, kLowest };

// Alt+F / Alt+L / Alt+H: store the next accepted value as the first /
// lowest / highest record.  The numbers are those of the program-wide
// record_override switch.
enum class RecordOverride : int { kNone = 0, kFirst = 1, kLowest = 2, kHighest = 3 };

// The override's record set to `value` (kNone changes nothing).
RecordMarks apply_override(RecordMarks marks, RecordOverride override, std::uint16_t value);

// HIGHEST when value > highest; LOWEST when 0 < value < lowest (LOWEST wins
// when both hold).
RecordKind test_record(const RecordMarks& marks, std::uint16_t value);

// After a confirmed record: HIGHEST makes the highest `value` (and the
// lowest too while it is still 0, when `fill_zero_lowest`); LOWEST makes the
// lowest `value`.
void update_record(RecordKind kind, RecordMarks& marks, std::uint16_t value,
                   bool fill_zero_lowest = true);

}  // namespace norbix::records
