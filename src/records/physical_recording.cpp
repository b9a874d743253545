/*
 * Records a physical measurement in two steps and keeps the marks and month averages that depend
 * on it. check_physical_value only reads the images and returns a Recording holding two sets of
 * marks; the caller then passes it to commit_physical_value or decline_physical_value, which write
 * one set or the other. Averages are worked out afresh from the day records, so a day's value must
 * be written before its average is updated. The remaining functions copy a whole day or all the
 * marks out and back.
 */
#include "records/physical_recording.h"

#include <utility>

#include "store/monthly_files.h"

namespace norbix::records {

namespace {

// There is no range check here: a negative index would become a huge one.
std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

bool valid_measurement(int i) {
  return i >= 0 && i < static_cast<int>(store::physical_count);
}

RecordMarks marks_of(const store::MasterImage& pty, int i) {
  return {store::physical_marks(pty, store::mark_first).value(at(i)),
          store::physical_marks(pty, store::mark_highest).value(at(i)),
          store::physical_marks(pty, store::mark_lowest).value(at(i))};
}

void write_marks(store::MasterImage& pty, int i, const RecordMarks& m) {
  store::physical_marks(pty, store::mark_first).set_value(at(i), m.first);
  store::physical_marks(pty, store::mark_highest).set_value(at(i), m.highest);
  store::physical_marks(pty, store::mark_lowest).set_value(at(i), m.lowest);
}

}  // namespace

Recording check_physical_value(const EntryDay& day, int i, const ValueToRecord& v) {
  Recording r;
  r.value = v.value;
  if (!valid_measurement(i)) return r;
  RecordMarks marks = apply_override(marks_of(day.pty, i), v.override, v.value);
  // A highest of 0 means that no value has been recorded yet. The test comes after the override,
  // which may already have filled it.
  if (marks.highest == 0 && v.value != 0) marks = {v.value, v.value, v.value};
  r.kept = marks;
  r.kind = test_record(marks, v.value);
  r.accepted = marks;
  update_record(r.kind, r.accepted, v.value);
  if (r.kind != RecordKind::kNone && v.notices_on) {
    r.verdict = Verdict::kAsk;
    // marks still holds the figures from before update_record, which changed only r.accepted. With
    // highest 200 and lowest 170, a value of 210 is reported against 200 and one of 160 against
    // 170.
    r.previous = r.kind == RecordKind::kHighest ? marks.highest : marks.lowest;
  }
  return r;
}

void commit_physical_value(const EntryDay& day, int i, const Recording& r) {
  if (!valid_measurement(i)) return;
  store::day_record(day.pte, at(day.day)).set_physical(at(i), r.value);
  write_marks(day.pty, i, r.accepted);
  // A refused number never becomes the last value, or the next preload
  // would bring it back; a cleared field keeps the one before.
  if (r.value != 0) store::physical_marks(day.pty, store::mark_last).set_value(at(i), r.value);
  update_physical_month(day, i);
}

void decline_physical_value(const EntryDay& day, int i, const Recording& r) {
  // The day record, the last value and the month average are left alone, as the check did not
  // change them.
  if (valid_measurement(i)) write_marks(day.pty, i, r.kept);
}

void physical_month_figure(store::MonthSummary month, const store::MonthlyImage& pte, int i) {
  if (!valid_measurement(i)) return;
  // days_in_month comes from the master file: a damaged number must not
  // make the loop run past the month's 31 records.
  const int days = store::bounded_days_in_month(month);
  // Thirty-one values of up to 65535 can reach 2031585, far beyond 16 bits; the average itself
  // always fits. Days holding 180, 0 and 183 give 363 / 2 = 181, the empty day not counting.
  std::uint32_t sum = 0;
  std::uint32_t count = 0;
  for (int d = 0; d < days; ++d) {
    const std::uint16_t v = store::day_record(pte, at(d)).physical(at(i));
    if (v == 0) continue;
    sum += v;
    ++count;
  }
  month.set_physical_summary(at(i), count == 0 ? 0 : static_cast<std::uint16_t>(sum / count));
}

void update_physical_month(const EntryDay& day, int i) {
  // With a month outside the summaries there is no average to keep, but the day's value and marks
  // have already been stored by commit_physical_value.
  if (day.month < 0 || day.month >= static_cast<int>(store::month_summary_count)) return;
  physical_month_figure(store::month_summary(day.pty, at(day.month)), std::as_const(day.pte), i);
}

void update_physical_months(const EntryDay& day) {
  for (int i = 0; i < static_cast<int>(store::physical_count); ++i) update_physical_month(day, i);
}

PhysicalDay physical_day(const EntryDay& day) {
  PhysicalDay v{};
  const store::ConstPhysicalValues values =
      store::day_record(std::as_const(day.pte), at(day.day)).physical_values();
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = values.value(i);
  return v;
}

PhysicalDay physical_last_values(const store::MasterImage& pty) {
  PhysicalDay v{};
  const store::ConstPhysicalValues last = store::physical_marks(pty, store::mark_last);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = last.value(i);
  return v;
}

void set_physical_day(const EntryDay& day, const PhysicalDay& values) {
  const store::PhysicalValues d = store::day_record(day.pte, at(day.day)).physical_values();
  for (std::size_t i = 0; i < values.size(); ++i) d.set_value(i, values[i]);
  // Runs once all the values are in place, since each average reads the day back. The marks are
  // not touched; set_physical_marks restores those separately.
  update_physical_months(day);
}

PhysicalMarks physical_marks_of(const store::MasterImage& pty) {
  PhysicalMarks marks{};
  for (std::size_t b = 0; b < marks.size(); ++b) {
    const store::ConstPhysicalValues block = store::physical_marks(pty, b);
    for (std::size_t i = 0; i < marks[b].size(); ++i) marks[b][i] = block.value(i);
  }
  return marks;
}

// Overwrites all the blocks, last values included. No average needs updating afterwards, because
// averages come from the day records alone.
void set_physical_marks(store::MasterImage& pty, const PhysicalMarks& marks) {
  for (std::size_t b = 0; b < marks.size(); ++b) {
    const store::PhysicalValues block = store::physical_marks(pty, b);
    for (std::size_t i = 0; i < marks[b].size(); ++i) block.set_value(i, marks[b][i]);
  }
}

}  // namespace norbix::records
