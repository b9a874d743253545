// The F1 window of the forms that have no help of their own: a small box
// listing the keys of the screen it is opened on, each with its Alt
// alternative where a terminal may keep the key for itself.
//
// The box is 6 + (number of keys) rows by 62 columns, colour 8, bordered
// "═║╔╗╝╚" in colour 16, at screen row 3, column 9: the screen's title on
// row 0, one key a row from row 2, and "Press -ESC- to close." under them.
// It waits for Esc (other keys are ignored), closes, and makes the window
// that was current before current again; the screen beneath is as it was.
#pragma once

#include <functional>

#include "kit/form.h"
#include "kit/kit.h"

namespace norbix {

// The screens whose keys the box lists.
enum class KeyHelpScreen {
  kTodaysDate,        // TODAY'S DATE at start-up
  kEntryDate,         // Data Entry Date of the three entry screens
  kCreateDataFiles,   // the name and date form of CREATE DATA FILES
  kPhysicalEntry,     // PHYSICAL DATA
  kAerobicEntry,      // an aerobic exercise's row
  kBodybuildingList,  // the exercise list of BODYBUILDING (not a form)
  kBodybuildingSets,  // the set window of a bodybuilding exercise
  kPersonalList,      // maintaining a personal exercise list
  kMasterList,        // choosing from a master list
  kNumberPrompt,      // the analysis screens' number prompts
  kChartNumber,       // the chart number of SELECT CHARTS/GRAPHS
  kColourScheme,      // the colour scheme form (Alt-F1 in the analysis)
};

// Shows the box for `screen` until Esc.  Nothing is shown when the kit
// cannot open the window.
void show_key_help(Kit& kit, KeyHelpScreen screen);

// A form's help hook (Form::help) that shows the box for `screen`.
std::function<int(Form&)> key_help(KeyHelpScreen screen);

}  // namespace norbix
