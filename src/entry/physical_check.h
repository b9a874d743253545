// The field check of the PHYSICAL DATA form.
#pragma once

#include "entry/physical_form.h"
#include "platform/form.h"

namespace norbix {

// Runs when the form engine leaves field c = form.current_field(), after
// the typed value went to the field's binding.  In this order:
//   1. every girth edit buffer is written back to the day record, so the
//      value v of field c is in stored form (tenths for girths);
//   2. record_override (Alt+F / Alt+L / Alt+H) sets first / lowest /
//      highest to v, and is cleared;
//   3. with no highest yet and v != 0, first, highest and lowest become v
//      (the first value ever: no notice);
//   4. v above the highest is a new HIGHEST, 0 < v below the lowest a new
//      LOWEST (which wins); unless hilo_notice_off is 1 the notice box asks,
//      and NO refuses the value: 0 is returned and nothing more happens
//      (steps 2 and 3 stay done).  Accepted, HIGHEST sets the highest,
//      LOWEST (or a lowest still 0) the lowest;
//   5. v != 0 becomes the measurement's last value (marks block 3), the
//      preload source: a refused number never does, a cleared field (0)
//      keeps the one before;
//   6. the month-to-date average of c is worked out again;
//   7. a pending Ctrl+Left / Ctrl+Right jump makes jump_target current.
// Returns 1 when the value is taken.
int check_physical_field(PhysicalForm& state, Form& form);

}  // namespace norbix
