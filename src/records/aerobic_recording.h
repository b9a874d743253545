// Recording one column of an aerobic exercise for a day (aerobic columns in
// screen order, aerobic_columns.h), with the exercise's marks
// (aerobic_marks blocks 0..3) and the column's month figures.  The two
// steps are those of recording.h.
#pragma once

#include "records/aerobic_columns.h"
#include "records/recording.h"

namespace norbix::records {

// The largest value of each column in stored form (THR, NU, TIME 250; DS
// 999 tenths; INT 65000 tenths; EL 99; CAL 9999); 0 is always in range.
std::uint16_t aerobic_largest(int column);

// Column `column` of exercise `row` (0..14) taking `v`.  A value above the
// column's largest is refused with the column's message ("Only 1 thru 250
// allowed!", "Only .1 thru 99.9 allowed!", "Only 0 thru 6500.0 allowed!",
// "Only 1 thru 99 allowed!", "Only 1 thru 9999 allowed!").  Otherwise the
// override is applied to the marks (and stays applied after a NO), and a
// new HIGHEST or LOWEST is asked about only when the column has a first
// value ever and notices are on.  Taken, the value also becomes the first
// value ever when that was 0 and v > 0.  A column outside 0..6 or a row
// outside 0..14 is accepted and changes nothing.
[[nodiscard]] Recording check_aerobic_value(const EntryDay& day, int row, int column,
                                            const ValueToRecord& v);

// The value taken: the day's column, the marks, the last value (block 3;
// only when v > 0) and the column's month figures.
void commit_aerobic_value(const EntryDay& day, int row, int column, const Recording& r);
// The person said NO: only the override reaches the marks.
void decline_aerobic_value(const EntryDay& day, int row, int column, const Recording& r);

// Month figures of one column of exercise `row` over the day records 0 ..
// days_in_month - 1 (bounded to 1..31): the number of days whose value is
// not 0, their sum (the column's total) and sum / count with the fraction
// dropped (0 when no day counts), in the exercise's aerobic_summary of
// month day.month.
void update_aerobic_month(const EntryDay& day, int row, int column);
// The same figures worked out in `month` from the day records of `pte` (the
// month's monthly image), for any month summary: a copy included.
void aerobic_month_figures(store::MonthSummary month, const store::MonthlyImage& pte, int row,
                           int column);

// Preload: the exercise's last values (block 3) into the day's row,
// replacing what it held, and its seven month figures worked out again.
void preload_aerobic_row(const EntryDay& day, int row);

// The row's first / highest / lowest marks, one value per column.
struct AerobicMarks {
  aerobic::Values first{};
  aerobic::Values highest{};
  aerobic::Values lowest{};
};
AerobicMarks aerobic_marks_of(const store::MasterImage& pty, int row);

}  // namespace norbix::records
