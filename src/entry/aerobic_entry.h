// The AEROBIC EXERCISE screen: for one chosen date, the fifteen exercises
// of the personal aerobic list with their seven columns (THR, DS, NU,
// TIME, INT, EL, CAL), edited one row at a time in a one-line form that
// lies over the row's values.
#pragma once

#include "entry/aerobic_form.h"
#include "kit/form.h"
#include "shell/program.h"
#include "store/images.h"

namespace norbix {

// The screen behind UPDATE RECORDS / AEROBICS.  `active_months` (4) and
// `drive` (data_drive) go unchanged to select_entry_date, which is called
// when the screen opens and each time a date is left; it loads and saves
// the files.  Leaving the first date selection returns at once, having
// shown nothing.  PRELOAD DATA? is asked once per visit.
//
// Sets the form engine's finish keys to F10 and its erase-field key to F2
// (and leaves them so) and clears record_override.  Ends the program
// (console error box "Memory-Error!", codes 40..42) when one of its
// windows cannot be opened.
//
// What a row keeps: every value the field check accepted is stored in the
// day record at once, so a row left with Esc keeps the fields accepted
// before it (only what was typed into the current field is dropped).  With
// preload on, entering a row copies the exercise's last values into the
// day, and the row's month figures are worked out again when it is left so
// that the copied values count like typed ones.
void enter_aerobic_data(Program& program, int active_months, int drive);

// The key source of the row form.  Sets state.row_move to 0, then reads
// keys until one is for the form engine:
//   Enter in CAL -> F10, next row, resuming in THR;  other Enter -> Enter;
//   Down / Up -> F10, next / previous row, resuming in the current column;
//   Ctrl+Left / Ctrl+Right -> Up / Down (the engine's previous / next field);
//   F8 shows the statistics window, F4 and Alt+F/L/H are the record keys
//   (handle_record_key); none of these reaches the engine.
// Every other key is handed over unchanged.
Key filter_aerobic_key(AerobicForm& state, Form& form);

// The row after `row` for a row move (kRowPrevious / kRowNext), going
// round the list and passing over empty entries (number 0); row 0 is
// always taken, so an empty list stays on row 0.  Any other move gives
// `row` back.
int next_aerobic_row(const store::MasterImage& pty, int row, int move);

}  // namespace norbix
