// The two kinds of prompt the analysis screens are made of: a one-row menu
// of numbered choices moved with Left, Right and the digits, and a one-field
// form for a number within a range.
#pragma once

#include <span>
#include <string_view>

#include "shell/program.h"

namespace norbix::charts {

struct MenuItem {
  int col = 0;            // inside column of the item's text
  std::string_view text;  // UTF-8
};

struct ChoiceMenu {
  int row = 0;
  std::span<const MenuItem> items;  // at most 9: each is chosen by its digit too
  int highlight_length = 0;         // cells from the item's column
  bool colour_setup_key = false;    // Alt-F1 ends the menu with kColourSetup
};

enum class MenuOutcome {
  kAccept,       // Enter
  kBack,         // Esc
  kLeave,        // F10
  kColourSetup,  // Alt-F1, when the menu takes it
};

// Prints the items in the window's colour, highlights `choice` in colour 9
// and reads keys until one ends the menu.  Left and Right move the choice
// round the items, the digits 1..n pick item 1..n; `choice` always holds
// the highlighted item (a choice outside the items starts at the first).
// Other keys are ignored.
MenuOutcome run_choice_menu(Kit& kit, WindowId window, const ChoiceMenu& menu, int& choice);

struct NumberPrompt {
  int row = 0;
  int col = 0;  // the field's data column ("99")
  int low = 1;
  int high = 1;
  const char* refusal = "";  // copied into entry_message for a number outside
};

enum class NumberOutcome {
  kAccepted,  // Enter on a number in range
  kBack,      // Esc
  kLeave,     // F10
};

// A one-field form of picture "99" showing `value`.  Enter takes the number
// when it lies in low..high; otherwise the refusal goes to entry_message,
// the number-error pop-up shows it and the field stays.  Esc gives kBack and
// F10 kLeave, both leaving `value` as it was.
NumberOutcome ask_number(Program& program, WindowId window, const NumberPrompt& prompt, int& value);

}  // namespace norbix::charts
