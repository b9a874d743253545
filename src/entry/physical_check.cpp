/*
 * Records a field's value in two stages: the records layer first judges it, then the user's answer
 * decides whether it is committed or declined.
 */
#include "entry/physical_check.h"

#include <algorithm>
#include <optional>
#include <string>

#include "entry/record_notice.h"
#include "records/physical_recording.h"
#include "store/images.h"
#include "store/monthly_files.h"
#include "store/tables.h"

namespace norbix {

int check_physical_field(PhysicalForm& state, Form& form) {
  Program& program = state.program;
  const int c = std::clamp(form.current_field(), 0, kPhysicalFieldCount - 1);
  const auto i = static_cast<std::size_t>(c);

  // Must come before state.edit is read below: a girth is typed into its own buffer, and
  // state.edit would still hold the older tenths.
  store_girth_edit(state);
  const records::EntryDay day = entry_day(state);
  const records::Recording r =
      records::check_physical_value(day, c, value_to_record(program, state.edit[i]));
  // Cleared before the answer is known, so after a NO too the next check starts without it.
  program.record_override = records::RecordOverride::kNone;

  NoticeRequest request;
  request.tenths = records::is_girth(c) ? 1 : 0;
  request.item = std::string(store::physical_names[i]);
  request.days_in_month =
      program.actfile >= 0 && program.actfile < static_cast<int>(store::month_summary_count)
          ? store::bounded_days_in_month(
                store::month_summary(program.pty, static_cast<std::size_t>(program.actfile)))
          : 0;
  // The physical form shows no error pop-up, so a NO keeps entry_message.
  const std::optional<std::string> message = program.entry_message;
  if (!answer_recording(program, r, request)) {
    program.entry_message = message;
    // NO: the number is wrong.  The override and a first value stay.
    records::decline_physical_value(day, c, r);
    return 0;
  }
  records::commit_physical_value(day, c, r);

  // Reached only when the value is taken. Ctrl+Right in field 0 has neighbour 17, so jump_target
  // is 16 and the engine's step onward lands on 17.
  if (state.jump_pending == 1) {
    form.set_current_field(state.jump_target);
    state.jump_pending = 0;
  }
  return 1;
}

}  // namespace norbix
