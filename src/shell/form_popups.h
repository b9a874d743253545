// The pop-ups and hooks the entry and setup forms share: the box that
// reports a refused number, and the ways a form may be left with Esc.
//
// Each box remembers the window that was current and makes it current
// again when it closes, so the caller's screen is untouched.  When the kit
// cannot open a box's window, the kit's negative result is returned; a form
// treats that as "stay".
#pragma once

#include "kit/form.h"
#include "shell/program.h"

namespace norbix {

// A form's error display.  Shows "Error in the no. entered!" with the reason
// in program.entry_message and one item, GO BACK.  Returns 1 (GO BACK) or 0
// (Esc).  When there is no entry_message (the field check has already told
// the user) nothing is shown and 0 is returned.
int show_entry_error(Program& program);

// A form's Esc hook: asks the form to end.  Returns 1.
int request_leave(Form& form);

// The leave confirmation of the data-entry date form: "Press ENTER to Exit
// and Save the Data Entered!" or Esc to go back.  Sets program.entry_outcome
// to kLeaveAndSave (Enter) or kStay (Esc) and returns 1 (leave the form) or
// 0 (stay in it).
int confirm_leave_save(Program& program);

// The leave confirmation of the exercise-list forms: "Abort Verification."
// Returns 1 (leave) for "2. YES ABORT", 0 (stay) for "1. NO" or Esc.
int confirm_abort(Program& program);

}  // namespace norbix
