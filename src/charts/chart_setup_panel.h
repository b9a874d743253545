// The choice panel's first three steps of the SELECT CHARTS/GRAPHS screen:
// the level of the current slot, its item and its subcategory.
//
// Each step draws on the panel (chart_setup_screen.h), reads keys until
// Enter, Esc or F10, and returns the step that follows.  Enter stores the
// choice in the slot at once; Esc and F10 store nothing.  A new level is
// completed by its item: until Enter takes the item, Esc out of the level
// step or F10 puts the slot back as it was, and while the change is under
// way the slot holds an item and subcategory the new level can have (so no
// path stores a slot that names nothing).  A choice starts
// from the slot's stored byte, bounded: a level above 3 starts at NO
// SELECTION, an item not below the number of entries offered at entry 0, a
// subcategory beyond its table at the first one.
#pragma once

#include "charts/chart_setup_screen.h"

namespace norbix::charts {

// Step 3.  Enter: NO SELECTION -> kChartNumber (the slot's other bytes
// stay as they were before this visit to the level), another level ->
// kItem.  Esc hides the panel -> kLetter with slot A current.  F10 ->
// kLeave.  Esc and F10 undo a level change not completed.
SetupStep choose_level(ChartSetupScreen& screen);

// Step 4, for the slot's (stored) level.  Enter: physical -> kScale,
// aerobic and bodybuilding -> kSubcategory; it completes a level change.
// Esc -> kLevel.  F10 -> kLeave, undoing a level change not completed.
SetupStep choose_item(ChartSetupScreen& screen);

// Step 5 (aerobic and bodybuilding slots).  Enter -> kScale.  Esc -> kItem.
// F10 -> kLeave.
SetupStep choose_subcategory(ChartSetupScreen& screen);

// The item list of step 4 as a pure model: `count` entries shown two per
// row, 24 at a time from `first` (always even).
struct ItemChoice {
  int count = 0;
  int item = 0;
  int first = 0;

  static constexpr int kVisible = 24;

  // Starts at `stored`, or at 0 when it is not below `count`.
  static ItemChoice starting_at(int count, int stored);
  // The moves of the arrow keys; each keeps the item inside 0..count - 1
  // and the item inside the visible part.
  void up();
  void down();
  void left();
  void right();
};

}  // namespace norbix::charts
