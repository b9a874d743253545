// The PRELOAD DATA? box and the line that shows the two entry switches,
// shared by the three entry forms.
#pragma once

#include "kit/kit.h"
#include "shell/program.h"

namespace norbix {

// Explains preloading and asks YES or NO; the answer goes into the master
// image's preload_flag (1 YES, 0 NO) and lasts for the run.  Up / Down move
// the highlight to NO / YES, Enter takes the highlighted answer, N/n and
// Y/y answer directly; every other key (Esc too) only redraws the choice.
// The box opens with the current answer highlighted.  The window that was
// current is current again afterwards.  When the kit cannot open the box,
// the console error box "Memory-Error!" (code 2) is shown and the program
// ends (ProgramEnd).
void ask_preload(Program& program);

// Selector of show_entry_switches.
enum EntrySwitch : int {
  kPreloadSwitch = 0,  // "Preload Data -NO- " / "Preload Data -YES-"
  kNoticeSwitch = 1,   // "HI/LO Notice -ON- " / "HI/LO Notice -OFF-"
};

// Writes the state of one switch, in colour 9, at (row, col) of `window`.
void show_entry_switches(Program& program, WindowId window, int row, int col, int selector);

}  // namespace norbix
