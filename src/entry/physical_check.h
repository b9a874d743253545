// The field check of the PHYSICAL DATA form.
#pragma once

#include "entry/physical_form.h"
#include "kit/form.h"

namespace norbix {

// Runs when the form engine leaves field c = form.current_field(), after
// the typed value went to the field's binding (state.edit, or a girth
// buffer).  Every girth buffer is turned into tenths in state.edit; then
// the value of field c is recorded by the records layer
// (records::check_physical_value, physical_recording.h), which decides
// about the override, a first value ever and a new HIGHEST or LOWEST.  The
// record notice asks when the records say so (notices on); NO refuses the
// value and 0 is returned with only the override and a first value kept.
// Taken, the day record, the marks, the last value and the month average
// change together.  record_override is cleared.  A pending Ctrl+Left /
// Ctrl+Right jump then makes jump_target current.  Returns 1 when the value
// is taken.
int check_physical_field(PhysicalForm& state, Form& form);

}  // namespace norbix
