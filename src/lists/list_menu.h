// The menu and the list-kind choice of the exercise lists screen.
//
// Both draw into the screen's main window (19 x 78) and read keys from the
// kit until the user decides; neither opens a window of its own.
#pragma once

#include "kit/kit.h"

namespace norbix {

// The menu lines, as `list_mode` counts them.
enum ListMode : int {
  kListMaintain = 0,  // 1. Maintain Existing Exercise Lists.
  kListMaster = 1,    // 2. Select from Master Exercise Lists.
  kListExit = 2,      // 3. -EXIT-
};

// The two lists, as `list_kind` counts them (the choice 0 or 1, doubled).
enum ListKind : int {
  kListAerobic = 0,
  kListBodybuilding = 2,
};

// Clears `main`, writes the menu with line 1 highlighted and lets the user
// choose: Left/Up and Right/Down move (wrapping), 1..3 highlight a line
// directly, Esc puts the highlight back on line 1, Enter decides.  Other
// keys are ignored.  Returns the chosen ListMode.
int choose_list_mode(Kit& kit, WindowId main);

// Writes the kind choice under the menu (and, for kListMaster, first the
// note that a master selection replaces the personal list) with Aerobic
// highlighted.  Any arrow toggles, 1 and 2 choose directly, Enter decides.
// Returns kListAerobic or kListBodybuilding, or -1 when the user pressed Esc
// to go back to the menu.
int choose_list_kind(Kit& kit, WindowId main, int list_mode);

}  // namespace norbix
