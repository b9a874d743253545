// Recording one physical measurement (0..30: weight, body fat, the girths
// in tenths of an inch, blood pressure, heart rates, ...) for a day, with
// its marks (physical_marks blocks 0..3) and the month-to-date average.
// The two steps are those of recording.h.
#pragma once

#include <array>
#include <cstdint>

#include "records/recording.h"
#include "store/layout.h"

namespace norbix::records {

// Measurement `i` (0..30) taking `v`.  Never refused (the field's picture
// holds every value).  In this order:
//   1. the override sets first / lowest / highest to v;
//   2. with no highest yet and v != 0, first, highest and lowest become v
//      (the first value ever: no question);
//   3. v above the highest is a new HIGHEST, 0 < v below the lowest a new
//      LOWEST (which wins); with notices on, the person is asked.
// Steps 1 and 2 stay done after a NO (Recording::kept).
[[nodiscard]] Recording check_physical_value(const EntryDay& day, int i, const ValueToRecord& v);

// The value taken: the day's measurement i, the marks, the last value
// (block 3; only when v != 0, so that a cleared field keeps the one before
// for the next preload) and the month-to-date average of i.
void commit_physical_value(const EntryDay& day, int i, const Recording& r);
// The person said NO: only the marks that stay.
void decline_physical_value(const EntryDay& day, int i, const Recording& r);

// Month-to-date average of measurement i in month summary day.month: the
// nonzero values of days 1 .. days_in_month (bounded to 1..31) summed in 32
// bits and divided by their count, truncating; 0 when no day holds one.
void update_physical_month(const EntryDay& day, int i);
// The same average worked out in `month` from the day records of `pte`
// (the month's monthly image), for any month summary: a copy included.
void physical_month_figure(store::MonthSummary month, const store::MonthlyImage& pte, int i);
// All 31 of them, after the day's values changed together (the form left,
// a preload taken).
void update_physical_months(const EntryDay& day);

using PhysicalDay = std::array<std::uint16_t, store::physical_count>;

// The day's 31 values, and the last values entered (the preload source).
PhysicalDay physical_day(const EntryDay& day);
PhysicalDay physical_last_values(const store::MasterImage& pty);

// The day's 31 values replaced together (the form left with its values, or
// put back as they were), with the month averages worked out again.
void set_physical_day(const EntryDay& day, const PhysicalDay& values);

// The four blocks of physical_marks (first, highest, lowest, last values),
// kept while a date is edited so that leaving it as if the visit never
// happened puts them back.
using PhysicalMarks = std::array<PhysicalDay, store::mark_block_count>;
PhysicalMarks physical_marks_of(const store::MasterImage& pty);
void set_physical_marks(store::MasterImage& pty, const PhysicalMarks& marks);

}  // namespace norbix::records
