#include "entry/physical_check.h"

#include <algorithm>
#include <string>

#include "entry/record_notice.h"
#include "store/images.h"
#include "store/monthly_files.h"
#include "store/tables.h"

namespace norbix {

namespace {

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

int days_of_entry_month(const Program& program) {
  if (program.actfile < 0 || program.actfile >= static_cast<int>(store::month_summary_count)) {
    return 0;
  }
  return store::bounded_days_in_month(store::month_summary(program.pty, at(program.actfile)));
}

}  // namespace

int check_physical_field(PhysicalForm& state, Form& form) {
  Program& program = state.program;
  const int c = std::clamp(form.current_field(), 0, kPhysicalFieldCount - 1);
  const auto i = at(c);

  store_girth_edit(state);
  const std::uint16_t v = store::day_record(program.pte, at(state.day_index)).physical(i);

  NoticeRequest request;
  request.value = v;
  request.tenths = is_girth(c) ? 1 : 0;
  request.item = std::string(store::physical_names[i]);
  request.days_in_month = days_of_entry_month(program);

  const store::PhysicalValues first = store::physical_marks(program.pty, store::mark_first);
  const store::PhysicalValues highest = store::physical_marks(program.pty, store::mark_highest);
  const store::PhysicalValues lowest = store::physical_marks(program.pty, store::mark_lowest);
  const store::PhysicalValues last = store::physical_marks(program.pty, store::mark_last);

  RecordMarks marks{first.value(i), highest.value(i), lowest.value(i)};
  apply_record_override(program, marks, v);
  if (marks.highest == 0 && v != 0) marks = {v, v, v};
  auto keep_marks = [&] {
    first.set_value(i, marks.first);
    highest.set_value(i, marks.highest);
    lowest.set_value(i, marks.lowest);
  };
  // The override and a first value hold even when the notice is refused.
  keep_marks();

  const RecordKind kind = test_record(marks, v);
  if (kind != RecordKind::kNone) {
    if (program.hilo_notice_off != 1) {
      if (kind == RecordKind::kHighest) {
        request.previous = marks.highest;
        request.word = "HIGHEST";
      } else {
        request.previous = marks.lowest;
        request.word = "LOWEST";
      }
      // NO: the number is wrong.  It must not become the last value
      // either, or the next preload would bring it back.
      if (ask_record_notice(program, request) == 0) return 0;
    }
    update_record(kind, marks, v);
    keep_marks();
  }

  // A cleared field keeps the last value, so the next preload brings it back.
  if (v != 0) last.set_value(i, v);
  update_physical_month(program, c);

  if (state.jump_pending == 1) {
    form.set_current_field(state.jump_target);
    state.jump_pending = 0;
  }
  return 1;
}

}  // namespace norbix
