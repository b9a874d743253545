// The PHYSICAL DATA screen: for one chosen date, the 31 body measurements
// and vital signs (weight, body fat, fifteen girths, blood pressure, heart
// rates, feeling, blood values, one free number) in one form.
#pragma once

#include "entry/physical_form.h"
#include "kit/form.h"
#include "shell/program.h"

namespace norbix {

// The screen behind UPDATE RECORDS / 3. PHYSICAL MEASUREMENTS.
// `active_months` (4) and `drive` (data_drive) go unchanged to
// select_entry_date, which is called when the screen opens and each time a
// date is left; it loads and saves the files.  Leaving the first date
// selection returns at once, having shown nothing.  PRELOAD DATA? is asked
// once per visit; with preload on, opening a date replaces its 31 values
// by the last values entered.
//
// Sets the form engine's finish keys to F10 and its erase-field key to F2
// (and leaves them so) and clears record_override.
//
// Leaving a date: F10 keeps every value.  Esc puts the day's 31 values back
// as they were when the date was opened (before any preload), while the
// marks and last values changed by accepted fields keep their new state.
// Either way the 31 month-to-date averages are worked out again from the
// day records, so they always describe what the month holds.
//
// Ends the program (console error box "Memory-Error!", code 30 for the
// legend window, 31 for the main window) when a window cannot be opened.
void enter_physical_data(Program& program, int active_months, int drive);

// Defines on `form` (over state.main_window) the seven fixed texts and the
// 31 fields at their places with their labels and pictures, the girths
// bound to state.girth_edit and the others to state.edit, and installs the hooks:
// filter_physical_key, check_physical_field, an Esc that leaves at once, no error display, no help.
// The caller fills state.edit, then girth_edit (load_girth_edit).
void build_physical_form(PhysicalForm& state, Form& form);

// The key source of the form.  Clears jump_pending at each key read, then
// reads keys until one is for the form engine:
//   F4, Alt+F / Alt+L / Alt+H: the record keys (handle_record_key);
//   F8: the statistics window of the current field;
//   Ctrl+Right / Ctrl+Left: when the field has a neighbour on that side of
//     the screen, asks for a jump to it and hands over Enter (the field
//     check then makes the jump); otherwise the key is ignored.
// Every other key is handed over unchanged.
Key filter_physical_key(PhysicalForm& state, Form& form);

// The field Ctrl+Right (direction +1) or Ctrl+Left (-1) goes to from
// field c, or -1 when there is none on that side.
int physical_neighbour(int c, int direction);

}  // namespace norbix
