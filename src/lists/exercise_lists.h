// The EXERCISE LISTS screen: maintaining the two personal exercise lists
// (15 aerobic, 50 bodybuilding exercises) and filling them from the master
// lists famlist.dat and fbmlist.dat.
#pragma once

#include "shell/program.h"

namespace norbix {

// The screen behind SETUP / EXERCISE LISTS.  Opens its key legend and main
// window over whatever is current, runs the menu until -EXIT- is chosen,
// and makes the window current before current again.
//
// Every list form ends in the same way, whether it was finished or aborted:
// the list is sorted by personal number, emptied entries are removed, the
// result replaces the personal list in program.pty, and fty.dat is written
// at once.  Exception: an aborted master selection leaves the personal list
// as it was (the user asked that nothing be taken over).  When the sort puts
// an exercise at another position or takes one out, the values recorded for
// the exercises go with them, in fty.dat and the four monthly files at once,
// after a confirmation when values would be deleted (moved_list_save.h).
//
// Sets the form engine's finish keys to F10 and its erase-field key to F2
// and leaves them so.  Failures (a window that cannot be opened, a master
// list that cannot be read, a save that fails) are reported with error_box
// and end the screen, not the program; after a failed save the new list is
// still in program.pty and master_dirty is set, so that it is saved at exit.
void maintain_exercise_lists(Program& program);

}  // namespace norbix
