// The BODYBUILDING EXERCISE screen: for one chosen date, the exercises of
// the personal bodybuilding list fifteen at a time with the day's totals of
// each; a highlight bar picks an exercise and Enter opens the set window,
// where its six sets (reps, weight, rest time) are edited one set at a time
// in a three-field form lying over the set's values.
#pragma once

#include "entry/bodybuilding_form.h"
#include "kit/form.h"
#include "screen/keys.h"
#include "shell/program.h"

namespace norbix {

// The screen behind UPDATE RECORDS / 2. BODYBUILDING.  `active_months` (4)
// and `drive` (data_drive) go unchanged to select_entry_date, which is
// called when the screen opens and each time a date is left; it loads and
// saves the files.  Leaving the first date selection returns at once,
// having shown nothing.  PRELOAD DATA? is asked once per visit.
//
// Sets the form engine's finish keys to F10 and its erase-field key to F2
// (and leaves them so) and clears record_override.  Ends the program
// (console error box "Memory-Error!", codes 50..52) when one of its
// windows cannot be opened.
//
// List mode: Up / Down move the highlight bar over the used entries,
// scrolling when it passes the first or last list row; Enter opens the set
// window (nothing happens on an empty entry); F4 switches the record
// notices; F8 shows the statistics window; F10 or Esc leaves the date.
//
// Set mode: every value the field check accepted is stored in the day
// record at once, so leaving with Esc keeps what was accepted.  With
// preload on, opening the set window from the list copies the exercise's
// last values into all six sets of the day, and the day totals and month
// summary are worked out for them at once; moving between sets does not
// copy again, so a value erased in this opening stays erased.
void enter_bodybuilding_data(Program& program, int active_months, int drive);

// Writes list row `line` (0..14) for exercise `slot`: number, name and the
// day's totals (SETS, REPS, W x R with a thousands comma above 999, average
// rest time).  An empty entry leaves the row blank.
void show_bodybuilding_row(BodybuildingForm& state, int line, int slot);

// Recolours columns 1..55 of list row state.bb_line (colour 9).
void show_highlight_bar(BodybuildingForm& state);

// The key source of the set form.  Sets state.set_move to 0, then reads
// keys until one is for the form engine:
//   Enter in RTA -> F10, next set, resuming in REPS;  other Enter -> Enter;
//   Down / Up -> F10, next / previous set, resuming in the current field;
//   Ctrl+Left / Ctrl+Right -> Up / Down (the engine's previous / next field);
//   F8 shows the statistics window, F4 and Alt+F/L/H are the record keys;
//   none of these reaches the engine.
// Every other key is handed over unchanged.
Key filter_set_key(BodybuildingForm& state, Form& form);

// The field-entry hook of the set form.  When the form has just been
// opened by a set move (state.set_move 1 or 2), the current field becomes
// state.resume_field.  Then the two help lines of the current field are
// written at rows 3 and 4, column 56 of the main window in colour 5.
// Returns 1.
int show_set_help(BodybuildingForm& state, Form& form);

}  // namespace norbix
