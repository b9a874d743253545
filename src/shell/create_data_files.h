// CREATE DATA FILES: the installation step that asks for the user's name,
// date of birth and start date and writes a new fty.dat and four
// zero-filled monthly files f1.dat .. f4.dat on the current data drive,
// overwriting any there (famlist.dat and fbmlist.dat are not touched).
#pragma once

#include "shell/program.h"

namespace norbix {

// Runs the warning screen, the form and the final confirmation; Esc at
// either confirmation writes nothing.  On the way the master image is
// zeroed and then filled from the form; the start date is edited in
// today_text and read into today_month/day/year.  File failures are put to
// the user by the file pop-ups only; whatever the user chooses there, the
// remaining files are still written.  The caller ends the program with
// status 111 afterwards in every case.  When the kit cannot open the
// screen's window, the console error box "Memory-Error!" (code 130) is
// shown and the program ends (ProgramEnd).
void create_data_files(Program& program);

}  // namespace norbix
