#include "entry/set_check.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "entry/bodybuilding_entry.h"
#include "entry/record_notice.h"
#include "store/layout.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

struct FieldRule {
  std::uint16_t largest;
  const char* message;  // why a larger value is refused
  const char* phrase;   // names the quantity in a record notice
};

// Only the upper limit is tested: 0 means "nothing entered" and is always
// accepted, whatever the message says.
constexpr std::array<FieldRule, kSetFieldCount> kRules = {{
    {kMostReps, "Only 1 thru 250 allowed!", "REPS in "},
    {kMostWeight, "Only 1 thru 2000 allowed!", "WEIGHT LIFTED in "},
    {kMostRest, "Only .1 thru 25.0 allowed!", "REST TIME AFTER SET in"},
}};

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// Set `set` of quantity `field` in an entry (a day's, or a marks block's).
std::uint16_t quantity(store::ConstBodybuildingEntry e, int field, std::size_t set) {
  switch (field) {
    case kRepsField:
      return e.reps(set);
    case kWeightField:
      return e.weight(set);
    default:
      return e.rta(set);
  }
}

// Values reaching here passed the range test, so reps and rest time fit
// their bytes.
void set_quantity(store::BodybuildingEntry e, int field, std::size_t set, std::uint16_t v) {
  switch (field) {
    case kRepsField:
      e.set_reps(set, static_cast<std::uint8_t>(v));
      break;
    case kWeightField:
      e.set_weight(set, v);
      break;
    default:
      e.set_rta(set, static_cast<std::uint8_t>(v));
      break;
  }
}

// The marks of one quantity live in set 1 of marks blocks 0..2.
RecordMarks read_marks(const store::MasterImage& pty, std::size_t slot, int field) {
  return {quantity(store::bodybuilding_marks(pty, store::mark_first, slot), field, 0),
          quantity(store::bodybuilding_marks(pty, store::mark_highest, slot), field, 0),
          quantity(store::bodybuilding_marks(pty, store::mark_lowest, slot), field, 0)};
}

void write_marks(store::MasterImage& pty, std::size_t slot, int field, const RecordMarks& m) {
  set_quantity(store::bodybuilding_marks(pty, store::mark_first, slot), field, 0, m.first);
  set_quantity(store::bodybuilding_marks(pty, store::mark_highest, slot), field, 0, m.highest);
  set_quantity(store::bodybuilding_marks(pty, store::mark_lowest, slot), field, 0, m.lowest);
}

std::uint16_t field_value(const BodybuildingForm& state, int field) {
  switch (field) {
    case kRepsField:
      return state.set_reps;
    case kWeightField:
      return state.set_weight;
    default:
      return state.set_rta;
  }
}

}  // namespace

std::uint16_t rest_tenths(double minutes) {
  if (!(minutes > 0.0)) return 0;
  const double t = std::trunc((minutes + 0.01) * 10.0);
  return t >= 65535.0 ? 65535 : static_cast<std::uint16_t>(t);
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

int check_set_field(BodybuildingForm& state, int field) {
  if (field < 0 || field >= kSetFieldCount) return 1;
  Program& program = state.program;
  const auto slot = at(state.bb_current);
  const auto set = at(state.set_row);

  state.set_rta = rest_tenths(state.rta_edit);
  const std::uint16_t v = field_value(state, field);
  const FieldRule& rule = kRules[at(field)];
  if (v > rule.largest) {
    program.entry_message = rule.message;
    return 0;
  }

  NoticeRequest request;
  request.tenths = field == kRtaField ? 1 : 0;
  request.item = store::bodybuilding_list(program.pty, slot).name();
  request.phrase = rule.phrase;
  request.days_in_month =
      store::bounded_days_in_month(store::month_summary(program.pty, at(program.actfile)));

  RecordMarks marks = read_marks(program.pty, slot, field);
  // Tested before the override, so Alt+F on a quantity without a first
  // value still sets all three marks below.
  const bool first_value = marks.first == 0;
  apply_record_override(program, marks, v);
  // An override stays applied even when the value is refused below.
  write_marks(program.pty, slot, field, marks);
  const RecordKind kind = test_record(marks, v);
  if (!confirm_record(program, kind, marks, v, request, !first_value)) return 0;

  const store::BodybuildingEntry day =
      store::day_record(program.pte, at(state.day_index)).bodybuilding(slot);
  set_quantity(day, field, set, v);
  // A cleared set keeps its last value, so the next preload brings it back.
  if (v > 0) {
    set_quantity(store::bodybuilding_marks(program.pty, store::mark_last, slot), field, set, v);
  }
  if (first_value) marks = {v, v, v};
  update_record(kind, marks, v, /*fill_zero_lowest=*/false);
  write_marks(program.pty, slot, field, marks);

  update_day_totals(day);
  show_bodybuilding_row(state, state.bb_line, state.bb_current);
  show_highlight_bar(state);
  update_bodybuilding_month(store::month_summary(program.pty, at(program.actfile)), program.pte,
                            state.bb_current);
  return 1;
}

}  // namespace norbix
