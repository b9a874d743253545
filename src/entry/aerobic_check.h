// The two hooks of the aerobic row form that concern one column: the field
// check, run when the form engine takes a field, and the help lines, shown
// whenever a field becomes current.
#pragma once

#include "entry/aerobic_form.h"
#include "platform/form.h"
#include "shell/program.h"

namespace norbix {

// The field check for column `column` (the form's current field) of the
// row state.row of the day state.day_index.  Returns 1 to accept, 0 to
// refuse.
//
// Before anything else the INT buffer is capped at 6550.0 (so that its
// tenths fit 16 bits; such a value is then refused) and both double buffers
// are turned into tenths in state.values: the integer part of
// (buffer + 0.01) x 10.  A value above the column's largest (THR, NU, TIME
// 250; DS 99.9; INT 6500.0; EL 99; CAL 9999) is refused with the column's
// message in program.entry_message; 0 is always in range.  Then the record
// check: a pending Alt+F/L/H override is applied to the row's working
// records, and a new highest or lowest value is announced (only when the
// column has a first-ever value and notices are on); NO refuses the value
// with entry_message "xxx", keeping the override.  An accepted value
// updates the working records (the first-ever value too when it was 0),
// is written into the day record at once, becomes the column's last value
// (marks block 3) when it is not 0, and the column's month-to-date figures
// are worked out again (update_aerobic_month).
int check_aerobic_field(AerobicForm& state, int column);

// The field-entry hook.  When the row has just been entered by a row move
// (state.row_move 1 or 2) the form's current field becomes
// state.resume_field.  Then the two help lines of the current column are
// written at rows 2 and 3, column 1 of state.main_window in colour 5; the
// THR lines give the heart rates for the user's age on the entry date.
// Returns 1 (editing goes on).
int show_aerobic_help(AerobicForm& state, Form& form);

// Month-to-date figures of one column of exercise `row`: over the day
// records 0 .. days_in_month - 1 (bounded to 1..31) of the monthly image,
// the number of days whose value is not 0, their sum (the column's total)
// and the sum / count with the fraction dropped (0 when no day counts),
// stored in the exercise's aerobic_summary of month program.actfile.  INT
// and EL keep a total too, for the monthly-total charts.
void update_aerobic_month(Program& program, int row, int column);

}  // namespace norbix
