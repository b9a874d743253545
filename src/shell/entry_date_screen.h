// What the entry-date selection shows: the date screen, the refusal of a
// date before the active months, the roll-over warning, the saving notice,
// and console lines for the moment after a fatal box.  Used only by
// select_entry_date (select_entry_date.cpp), which owns the flow and the files.
#pragma once

#include <string>

#include "kit/kit.h"
#include "shell/program.h"

namespace norbix::entry_date {

// The date screen on the (cleared) 23 x 78 selection window: the fixed
// texts, "Date data last saved:" with the master file's last_saved_date,
// and the four active months at row 21, column 23.  Shows the window.
void draw_date_screen(Program& program, WindowId window);

// "You have selected a date for Data Entry which ... predates your current
// files ..." with "Press ANY KEY to return for correction."; waits for one
// key and clears the window.
void explain_predating(Program& program, WindowId window);

// "The files could not be updated for the new month." with what was done
// about it (`restored`: every file is as it was; otherwise some could not
// be put back) and "Press ANY KEY to return for correction."; waits for one
// key and clears the window.  Shown when the user went on past a failed
// save during a roll-over, which abandons it.
void explain_roll_over_abandoned(Program& program, WindowId window, bool restored);

// "The entries for <month> could not be saved." with where they are kept and
// when they are saved again, and "Press ANY KEY to continue."; waits for one
// key and clears the window.  Shown when the user went on past the failed
// save of the month held.
void explain_month_unsaved(Program& program, WindowId window, const std::string& month);

// The roll-over warning and its UPDATE FILES / NO pop-up.  True for UPDATE
// FILES; false for NO, Esc, or a pop-up the kit could not open.  The
// window is cleared afterwards either way.
bool confirm_roll_over(Program& program, WindowId window);

// "Currently UPDATING and SAVING YOUR FILES!" on the cleared window, shown
// on the terminal at once (the saving that follows may take a while).
void show_saving(Program& program, WindowId window);

// `lines` as a console prints them ("\n" starts a line), on a cleared
// screen from its top left corner, past the windows; waits for one key.
// The lines are also kept for standard error (program.deferred_stderr), so
// that they are still to be read after the terminal is given back.
void show_console_lines(Program& program, const std::string& lines);

}  // namespace norbix::entry_date
