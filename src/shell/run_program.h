// The whole run of the program: start-up, the opening screens, the drive
// selection with the reading of the master file, today's date, the main
// menu loop, and the ending.
#pragma once

#include "shell/main_menu.h"
#include "shell/program.h"

namespace norbix {

// Runs the program on program.kit with the subsystems of `screens` and
// returns the exit status (program.exit_code: 0, or 111 after CREATE DATA
// FILES).  The screen cycle:
//   welcome -> A Few Basic Thoughts (Esc: welcome) -> drive selection (Esc:
//   A Few Basic Thoughts; a read given up: drive selection again) -> today's
//   date -> main menu <-> subsystems; CHANGE DISK DRIVE -> drive selection;
//   EXIT (Ctrl-F10) or CREATE DATA FILES -> end.
// On the way out every window is closed and the terminal given back
// (Kit::kit_exit).  A fatal error ends the run from inside by throwing
// ProgramEnd, which the caller catches (the terminal must then be restored
// by the caller).
int run_program(Program& program, const ScreenTable& screens);

}  // namespace norbix
