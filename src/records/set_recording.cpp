#include "records/set_recording.h"

#include <algorithm>
#include <array>
#include <utility>

#include "store/layout.h"
#include "store/monthly_files.h"

namespace norbix::records {

namespace {

struct QuantityRule {
  std::uint16_t largest;
  const char* message;  // why a larger value is refused
};

// Only the upper limit is tested: 0 means "nothing entered" and is always
// accepted, whatever the message says.
constexpr std::array<QuantityRule, 3> kRules = {{
    {kMostReps, "Only 1 thru 250 allowed!"},
    {kMostWeight, "Only 1 thru 2000 allowed!"},
    {kMostRest, "Only .1 thru 25.0 allowed!"},
}};

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

bool valid(int slot, int set) {
  return slot >= 0 && slot < static_cast<int>(store::bodybuilding_count) && set >= 0 &&
         set < static_cast<int>(store::set_count);
}

// Set `set` of quantity q in an entry (a day's, or a marks block's).
std::uint16_t quantity(store::ConstBodybuildingEntry e, SetQuantity q, std::size_t set) {
  switch (q) {
    case SetQuantity::kReps:
      return e.reps(set);
    case SetQuantity::kWeight:
      return e.weight(set);
    case SetQuantity::kRest:
      return e.rta(set);
  }
  return 0;
}

// Values reaching here passed the range test, so reps and rest time fit
// their bytes.
void set_quantity(store::BodybuildingEntry e, SetQuantity q, std::size_t set, std::uint16_t v) {
  switch (q) {
    case SetQuantity::kReps:
      e.set_reps(set, static_cast<std::uint8_t>(v));
      break;
    case SetQuantity::kWeight:
      e.set_weight(set, v);
      break;
    case SetQuantity::kRest:
      e.set_rta(set, static_cast<std::uint8_t>(v));
      break;
  }
}

RecordMarks marks_of(const store::MasterImage& pty, int slot, SetQuantity q) {
  return {quantity(store::bodybuilding_marks(pty, store::mark_first, at(slot)), q, 0),
          quantity(store::bodybuilding_marks(pty, store::mark_highest, at(slot)), q, 0),
          quantity(store::bodybuilding_marks(pty, store::mark_lowest, at(slot)), q, 0)};
}

void write_marks(store::MasterImage& pty, int slot, SetQuantity q, const RecordMarks& m) {
  set_quantity(store::bodybuilding_marks(pty, store::mark_first, at(slot)), q, 0, m.first);
  set_quantity(store::bodybuilding_marks(pty, store::mark_highest, at(slot)), q, 0, m.highest);
  set_quantity(store::bodybuilding_marks(pty, store::mark_lowest, at(slot)), q, 0, m.lowest);
}

void update_month_of(const EntryDay& day, int slot) {
  if (day.month < 0 || day.month >= static_cast<int>(store::month_summary_count)) return;
  update_bodybuilding_month(store::month_summary(day.pty, at(day.month)), day.pte, slot);
}

}  // namespace

Recording check_set_value(const EntryDay& day, int slot, int set, SetQuantity q,
                          const ValueToRecord& v) {
  Recording r;
  r.value = v.value;
  if (!valid(slot, set)) return r;
  const QuantityRule& rule = kRules[at(static_cast<int>(q))];
  if (v.value > rule.largest) {
    r.verdict = Verdict::kRefuse;
    r.refusal = rule.message;
    return r;
  }
  const RecordMarks before = marks_of(day.pty, slot, q);
  // Tested before the override, so Alt+F on a quantity without a first
  // value still sets all three marks when the value is taken.
  const bool first_value = before.first == 0;
  const RecordMarks marks = apply_override(before, v.override, v.value);
  r.kept = marks;
  r.kind = test_record(marks, v.value);
  r.accepted = first_value ? RecordMarks{v.value, v.value, v.value} : marks;
  update_record(r.kind, r.accepted, v.value, /*fill_zero_lowest=*/false);
  if (r.kind != RecordKind::kNone && !first_value && v.notices_on) {
    r.verdict = Verdict::kAsk;
    r.previous = r.kind == RecordKind::kHighest ? marks.highest : marks.lowest;
  }
  return r;
}

void commit_set_value(const EntryDay& day, int slot, int set, SetQuantity q, const Recording& r) {
  if (!valid(slot, set)) return;
  const store::BodybuildingEntry entry =
      store::day_record(day.pte, at(day.day)).bodybuilding(at(slot));
  set_quantity(entry, q, at(set), r.value);
  // A cleared set keeps its last value, so the next preload brings it back.
  if (r.value > 0) {
    set_quantity(store::bodybuilding_marks(day.pty, store::mark_last, at(slot)), q, at(set),
                 r.value);
  }
  write_marks(day.pty, slot, q, r.accepted);
  update_day_totals(entry);
  update_month_of(day, slot);
}

void decline_set_value(const EntryDay& day, int slot, int set, SetQuantity q, const Recording& r) {
  if (valid(slot, set)) write_marks(day.pty, slot, q, r.kept);
}

void update_day_totals(store::BodybuildingEntry entry) {
  std::uint32_t wxr = 0;
  std::uint32_t reps_total = 0;
  std::uint32_t rest_sum = 0;
  std::uint32_t sets = 0;
  for (std::size_t k = 0; k < store::set_count; ++k) {
    const std::uint32_t reps = entry.reps(k);
    const std::uint32_t weight = entry.weight(k);
    reps_total = std::min<std::uint32_t>(reps_total + reps, kMostRepsTotal);
    if (weight != 0 && reps != 0) {
      wxr = std::min<std::uint32_t>(wxr + weight * reps, kMostWxr);
      ++sets;
    }
    rest_sum += entry.rta(k);
  }
  // With no counted set there is nothing to divide by: the day keeps the
  // plain sum of its rest times.
  const std::uint32_t rta_avg = sets > 0 ? rest_sum / sets : rest_sum;
  entry.set_wxr(wxr);
  entry.set_reps_total(static_cast<std::uint16_t>(reps_total));
  entry.set_rta_avg(static_cast<std::uint16_t>(rta_avg));
  entry.set_sets(static_cast<std::uint8_t>(sets));
}

void update_bodybuilding_month(store::MonthSummary month, const store::MonthlyImage& pte,
                               int slot) {
  const store::BodybuildingSummary summary = month.bodybuilding(at(slot));
  if (summary.empty()) return;
  const int days = store::bounded_days_in_month(month);
  std::uint32_t n = 0;
  std::uint32_t rest_sum = 0;
  std::uint32_t wxr_total = 0;
  std::uint32_t reps_total = 0;
  std::uint32_t sets_total = 0;
  for (int d = 0; d < days; ++d) {
    const store::ConstBodybuildingEntry e = store::day_record(pte, at(d)).bodybuilding(at(slot));
    if (e.wxr() == 0) continue;
    ++n;
    rest_sum += e.rta_avg();
    wxr_total += e.wxr();
    reps_total += e.reps_total();
    sets_total += e.sets();
  }
  auto average = [n](std::uint32_t sum) { return n == 0 ? 0u : sum / n; };
  summary.set_wxr_total(wxr_total);
  summary.set_reps_total(static_cast<std::uint16_t>(reps_total));
  summary.set_sets_total(static_cast<std::uint16_t>(sets_total));
  summary.set_wxr_avg(average(wxr_total));
  summary.set_reps_avg(static_cast<std::uint16_t>(average(reps_total)));
  // A day's rta_avg divides the rest times of all six sets by the counted
  // sets only, so it can pass 25.5 minutes; its low 8 bits alone would show
  // a long rest as a short one.
  summary.set_rta_avg(static_cast<std::uint8_t>(std::min<std::uint32_t>(average(rest_sum), 255)));
  summary.set_sets_avg(
      static_cast<std::uint8_t>(std::min<std::uint32_t>(average(sets_total), 255)));
  summary.set_days(static_cast<std::uint8_t>(n));
}

std::uint16_t& SetValues::operator[](SetQuantity q) {
  switch (q) {
    case SetQuantity::kReps:
      return reps;
    case SetQuantity::kWeight:
      return weight;
    case SetQuantity::kRest:
      break;
  }
  return rta;
}

namespace {

ExerciseSets sets_of(store::ConstBodybuildingEntry e) {
  ExerciseSets sets{};
  for (std::size_t k = 0; k < sets.size(); ++k) sets[k] = {e.reps(k), e.weight(k), e.rta(k)};
  return sets;
}

bool valid_slot(int slot) {
  return slot >= 0 && slot < static_cast<int>(store::bodybuilding_count);
}

}  // namespace

ExerciseSets day_sets(const EntryDay& day, int slot) {
  if (!valid_slot(slot)) return {};
  return sets_of(store::day_record(std::as_const(day.pte), at(day.day)).bodybuilding(at(slot)));
}

ExerciseSets last_sets(const store::MasterImage& pty, int slot) {
  if (!valid_slot(slot)) return {};
  return sets_of(store::bodybuilding_marks(pty, store::mark_last, at(slot)));
}

void set_day_sets(const EntryDay& day, int slot, const ExerciseSets& sets) {
  if (!valid_slot(slot)) return;
  const store::BodybuildingEntry entry =
      store::day_record(day.pte, at(day.day)).bodybuilding(at(slot));
  for (std::size_t k = 0; k < sets.size(); ++k) {
    // The values passed the range test when they were entered, so reps and
    // rest time fit their bytes.
    set_quantity(entry, SetQuantity::kReps, k, sets[k].reps);
    set_quantity(entry, SetQuantity::kWeight, k, sets[k].weight);
    set_quantity(entry, SetQuantity::kRest, k, sets[k].rta);
  }
  update_day_totals(entry);
  update_month_of(day, slot);
}

}  // namespace norbix::records
