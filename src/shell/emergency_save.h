// Saving what the user has accepted when the program must end without the
// user: the terminal went away, or SIGHUP, SIGTERM, SIGINT or SIGQUIT told the
// program to stop (TerminalClosed, screen/terminal.h).
//
// What the user accepted is already in the images: the records layer
// writes each accepted value with its marks and month figures in one call,
// and a value still waiting for its record notice is not in them.  So
// saving the images saves exactly what was accepted.  But an image is not
// always fit to be saved: while CREATE DATA FILES is under way the master
// image is half rebuilt, and a month being loaded is half read;
// Program::monthly_in_entry and master_unsettled say which image may be
// written.  (A roll-over works on a copy and never leaves the images half
// rolled.)
#pragma once

#include "screen/terminal.h"
#include "shell/program.h"

namespace norbix {

// Saves as leaving data entry would, then as EXIT would:
//  - the monthly image to the file of month actfile when an entry form
//    holds it (monthly_in_entry) or an earlier save of it was passed over
//    (monthly_unsaved), with last_saved_date set to the entry date
//    (sldatef), then fty.dat;
//  - fty.dat alone when a monthly file is loaded (actfile != 77) or
//    master_dirty is set;
//  - nothing at all while master_unsettled, and no fty.dat after a monthly
//    file that could not be written (its summaries would count days the
//    file lacks).  The files on the disk then stay as they were, each whole.
// Nothing is asked.  The terminal must be closed: the pop-up a failing file
// step shows then meets the closed terminal at once, the step gives up, and
// the crash-safe save leaves that file as it was.
//
// One line for standard error, saying what was saved, goes to
// program.deferred_stderr.  Returns the exit status: 128 + the signal, or 1
// when the terminal was lost.
int save_after_terminal_closed(Program& program, const TerminalClosed& closed);

}  // namespace norbix
