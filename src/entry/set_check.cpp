/*
 * Takes one typed value of a bodybuilding set through checking, confirmation and recording. The
 * records layer judges the value first; a refusal ends there with a message, and a record-breaking
 * value needs the user's consent. Only then is it committed and the screen redrawn, so both the
 * list row and the bar follow the recorded data.
 */
#include "entry/set_check.h"

#include <algorithm>
#include <array>

#include "entry/bodybuilding_entry.h"
#include "entry/record_notice.h"
#include "records/tenths.h"
#include "store/layout.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

// Names each quantity in a record notice, in field order.
constexpr std::array<const char*, kSetFieldCount> kPhrases = {{
    "REPS in ",
    "WEIGHT LIFTED in ",
    "REST TIME AFTER SET in",
}};

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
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

records::EntryDay set_entry_day(BodybuildingForm& state) {
  Program& program = state.program;
  return {program.pty, program.pte, program.actfile, state.day_index};
}

int check_set_field(BodybuildingForm& state, int field) {
  // A field number outside the form passes as accepted, with nothing recorded; the array lookup
  // and cast below rely on this range.
  if (field < 0 || field >= kSetFieldCount) return 1;
  Program& program = state.program;
  const auto slot = at(state.bb_current);
  const auto quantity = static_cast<records::SetQuantity>(field);

  // Must run before field_value reads set_rta, or the check would see the previous rest time; 3.5
  // typed becomes 35.
  state.set_rta = records::to_tenths(state.rta_edit);
  const records::EntryDay day = set_entry_day(state);
  const records::Recording r =
      records::check_set_value(day, state.bb_current, state.set_row, quantity,
                               value_to_record(program, field_value(state, field)));
  if (r.verdict == records::Verdict::kRefuse) {
    program.entry_message = r.refusal;
    return 0;
  }
  // The override has already been used in the check above, so it is cleared here and does not
  // carry over to the next value.
  program.record_override = records::RecordOverride::kNone;

  NoticeRequest request;
  // Rest time is held in tenths, so the notice shows 35 as " 3.5"; reps and weight are shown as
  // whole numbers.
  request.tenths = field == kRtaField ? 1 : 0;
  request.item = store::bodybuilding_list(program.pty, slot).name();
  request.phrase = kPhrases[at(field)];
  request.days_in_month =
      store::bounded_days_in_month(store::month_summary(program.pty, at(program.actfile)));
  if (!answer_recording(program, r, request)) {
    // An override stays applied even when the value is refused.
    records::decline_set_value(day, state.bb_current, state.set_row, quantity, r);
    return 0;
  }
  records::commit_set_value(day, state.bb_current, state.set_row, quantity, r);
  show_bodybuilding_row(state, state.bb_line, state.bb_current);
  show_highlight_bar(state);
  return 1;
}

}  // namespace norbix
