// CREATE DATA FILES: the installation step that asks for the user's name,
// date of birth and start date and writes a new fty.dat and four
// zero-filled monthly files f1.dat .. f4.dat on the current data drive
// (famlist.dat and fbmlist.dat are not touched).  A log already there (the
// five files and history/) is moved into previous/<YYYY-MM-DDTHH-MM-SS>/,
// in the same change as the new files are written (records/transaction.h),
// and the final confirmation says so.
#pragma once

#include "shell/program.h"

namespace norbix {

// Runs the warning screen, the form and the final confirmation; Esc at
// either confirmation writes nothing.  On the way the master image is
// zeroed and then filled from the form; the start date is edited in
// today_text and read into today_month/day/year.  A failure is put to the
// user in the write pop-up; when the change is not made the files are as
// they were, and a box says so.  The caller ends the program with
// status 111 afterwards in every case.  When the kit cannot open the
// screen's window, the console error box "Memory-Error!" (code 130) is
// shown and the program ends (ProgramEnd).
void create_data_files(Program& program);

}  // namespace norbix
