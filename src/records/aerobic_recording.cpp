/*
 * Takes one aerobic value from entry to storage in two steps. check_aerobic_value only reads the
 * stored data and returns a Recording with the verdict and two sets of marks; the caller then
 * passes that to commit_aerobic_value or, after a NO, to decline_aerobic_value. Committing writes
 * the day first and then recounts the month from the day records. Preloading skips the check and
 * copies the last values into the day directly. Rows, days and months are all counted from 0.
 */
#include "records/aerobic_recording.h"

#include <array>
#include <utility>

#include "store/monthly_files.h"

namespace norbix::records {

namespace {

// Limits are in stored form, so DS 999 stands for 99.9 and INT 65000 for 6500.0. The entries of
// kRules must stay in screen order, as the column is their index.
struct ColumnRule {
  std::uint16_t largest;
  const char* message;  // why a larger value is refused
};

// Only the upper limit is tested: 0 means "nothing entered" and is always
// accepted, whatever the message says.
constexpr std::array<ColumnRule, aerobic::kColumnCount> kRules = {{
    {250, "Only 1 thru 250 allowed!"},
    {999, "Only .1 thru 99.9 allowed!"},
    {250, "Only 1 thru 250 allowed!"},
    {250, "Only 1 thru 250 allowed!"},
    {65000, "Only 0 thru 6500.0 allowed!"},
    {99, "Only 1 thru 99 allowed!"},
    {9999, "Only 1 thru 9999 allowed!"},
}};

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

bool valid(int row, int column) {
  return row >= 0 && row < static_cast<int>(store::aerobic_count) && column >= 0 &&
         column < aerobic::kColumnCount;
}

RecordMarks marks_of(const store::MasterImage& pty, int row, int column) {
  return {aerobic::value(store::aerobic_marks(pty, store::mark_first, at(row)), column),
          aerobic::value(store::aerobic_marks(pty, store::mark_highest, at(row)), column),
          aerobic::value(store::aerobic_marks(pty, store::mark_lowest, at(row)), column)};
}

// Writes the three marks that the record test works with; the last value is a separate block that
// only a commit touches.
void write_marks(store::MasterImage& pty, int row, int column, const RecordMarks& m) {
  aerobic::set_value(store::aerobic_marks(pty, store::mark_first, at(row)), column, m.first);
  aerobic::set_value(store::aerobic_marks(pty, store::mark_highest, at(row)), column, m.highest);
  aerobic::set_value(store::aerobic_marks(pty, store::mark_lowest, at(row)), column, m.lowest);
}

}  // namespace

std::uint16_t aerobic_largest(int column) {
  return column >= 0 && column < aerobic::kColumnCount ? kRules[at(column)].largest : 0;
}

// A refused Recording leaves before `kept` and `accepted` are filled in, so it must go to neither
// commit nor decline: either would write those unfilled marks over the stored ones.
Recording check_aerobic_value(const EntryDay& day, int row, int column, const ValueToRecord& v) {
  Recording r;
  r.value = v.value;
  if (!valid(row, column)) return r;
  const ColumnRule& rule = kRules[at(column)];
  if (v.value > rule.largest) {
    r.verdict = Verdict::kRefuse;
    r.refusal = rule.message;
    return r;
  }
  const RecordMarks marks = apply_override(marks_of(day.pty, row, column), v.override, v.value);
  // `kept` is the state after a NO, with the override alone; `accepted` starts from the same marks
  // and then takes in the value.
  r.kept = marks;
  r.kind = test_record(marks, v.value);
  r.accepted = marks;
  update_record(r.kind, r.accepted, v.value);
  // With no first value yet, entering 120 makes 120 the first value. The test below looks at
  // `marks`, not `accepted`, so this entry is not asked about.
  if (r.accepted.first == 0 && v.value > 0) r.accepted.first = v.value;
  // Without a first value ever there is nothing to compare with.
  if (r.kind != RecordKind::kNone && marks.first != 0 && v.notices_on) {
    r.verdict = Verdict::kAsk;
    // Taken from the marks before the update, so the question can show the record being beaten.
    r.previous = r.kind == RecordKind::kHighest ? marks.highest : marks.lowest;
  }
  return r;
}

// The day's value has to be stored before the month is recounted, because the recount reads it
// back from the day record.
void commit_aerobic_value(const EntryDay& day, int row, int column, const Recording& r) {
  if (!valid(row, column)) return;
  aerobic::set_value(store::day_record(day.pte, at(day.day)).aerobic(at(row)), column, r.value);
  write_marks(day.pty, row, column, r.accepted);
  // A cleared column keeps its last value, so the next preload brings it back.
  if (r.value > 0) {
    aerobic::set_value(store::aerobic_marks(day.pty, store::mark_last, at(row)), column, r.value);
  }
  update_aerobic_month(day, row, column);
}

// The day's value, the last value and the month figures all stay as they were.
void decline_aerobic_value(const EntryDay& day, int row, int column, const Recording& r) {
  if (valid(row, column)) write_marks(day.pty, row, column, r.kept);
}

// Recounts the whole month instead of adjusting the old total, so replaced and cleared values need
// no special care. Days holding 10, 0 and 15 give count 2, total 25 and average 25 / 2 = 12.
void aerobic_month_figures(store::MonthSummary month, const store::MonthlyImage& pte, int row,
                           int column) {
  if (!valid(row, column)) return;
  const int days = store::bounded_days_in_month(month);
  std::uint32_t sum = 0;
  unsigned count = 0;
  for (int d = 0; d < days; ++d) {
    const std::uint16_t v = aerobic::value(store::day_record(pte, at(d)).aerobic(at(row)), column);
    if (v == 0) continue;
    ++count;
    sum += v;
  }
  // The zero test avoids dividing by zero in a month without values.
  const std::uint32_t average = count == 0 ? 0 : sum / count;
  aerobic::set_month_figures(month.aerobic(at(row)), column, static_cast<std::uint8_t>(count), sum,
                             static_cast<std::uint16_t>(average));
}

// A month index outside the summaries leaves everything unchanged.
void update_aerobic_month(const EntryDay& day, int row, int column) {
  if (day.month < 0 || day.month >= static_cast<int>(store::month_summary_count)) return;
  aerobic_month_figures(store::month_summary(day.pty, at(day.month)), std::as_const(day.pte), row,
                        column);
}

// A column whose last value is 0 clears that column of the day. All seven columns are recounted
// since each may have changed; the marks are left alone.
void preload_aerobic_row(const EntryDay& day, int row) {
  if (row < 0 || row >= static_cast<int>(store::aerobic_count)) return;
  aerobic::set_values(
      store::day_record(day.pte, at(day.day)).aerobic(at(row)),
      aerobic::values(store::aerobic_marks(std::as_const(day.pty), store::mark_last, at(row))));
  for (int c = 0; c < aerobic::kColumnCount; ++c) update_aerobic_month(day, row, c);
}

// The row is not checked here, so callers pass 0..14.
AerobicMarks aerobic_marks_of(const store::MasterImage& pty, int row) {
  return {aerobic::values(store::aerobic_marks(pty, store::mark_first, at(row))),
          aerobic::values(store::aerobic_marks(pty, store::mark_highest, at(row))),
          aerobic::values(store::aerobic_marks(pty, store::mark_lowest, at(row)))};
}

}  // namespace norbix::records
