// The two hooks of the aerobic row form that concern one column: the field
// check, run when the form engine takes a field, and the help lines, shown
// whenever a field becomes current.
#pragma once

#include "entry/aerobic_form.h"
#include "kit/form.h"
#include "records/recording.h"
#include "shell/program.h"

namespace norbix {

// The field check for column `column` (the form's current field) of the
// row state.row of the day state.day_index.  Returns 1 to accept, 0 to
// refuse.
//
// Before anything else the INT buffer is capped at 6550.0 (so that its
// tenths fit 16 bits; such a value is then refused) and both double buffers
// are turned into tenths in state.values: the integer part of
// (buffer + 0.01) x 10.  Then the records layer decides
// (records::check_aerobic_value, aerobic_recording.h): a value above the
// column's largest is refused with the column's message in
// program.entry_message (a pending override stays pending); a new highest
// or lowest value is asked about in the record notice, and NO refuses the
// value with no entry_message, keeping the override.  An accepted value
// reaches the day record, the marks, the last value and the month figures
// at once.  state.first / highest / lowest are read again from the marks.
int check_aerobic_field(AerobicForm& state, int column);

// The row's day for the records layer: month program.actfile, day
// state.day_index.
records::EntryDay aerobic_entry_day(AerobicForm& state);

// state.first / highest / lowest from the marks of exercise state.row.
void load_aerobic_marks(AerobicForm& state);

// The field-entry hook.  When the row has just been entered by a row move
// (state.row_move 1 or 2) the form's current field becomes
// state.resume_field.  Then the two help lines of the current column are
// written at rows 2 and 3, column 1 of state.main_window in colour 5; the
// THR lines give the heart rates for the user's age on the entry date.
// Returns 1 (editing goes on).
int show_aerobic_help(AerobicForm& state, Form& form);

}  // namespace norbix
