// Choosing the date to enter data for, loading and saving the monthly file,
// and the monthly roll-over.  Used by the three entry screens.
#pragma once

#include <cstdint>
#include <string>

#include "shell/program.h"

namespace norbix {

// How choosing the entry date ended.
enum class EntryDateChoice {
  kEnterData,  // the monthly image holds the month of program.sldatef
               // (actfile, sel_month/sel_day/sel_year set): enter data for it
  kLeft,       // the user left data entry
};

// Shows the date screen and lets the user pick a date in one of the four
// active months, or up to three months after the newest (rolling the files
// over).  kEnterData once the date's month is loaded; kLeft when the user
// left data entry (everything loaded was saved first), or at once, after
// saying how to make them, when there are no data files.  File failures end
// the program through the error box (ProgramEnd), except a save of the month
// held that the user went on past ("2. CONTINUE" or Esc): the month then
// stays in memory, marked unsaved (shell/unsaved_month.h), fty.dat is not
// written, and the user is told; another month is not loaded in its place
// (the date screen comes back), and leaving gives kLeft with it held.
//
// Every save of one call writes the entry date the call began with as
// last_saved_date.  A month is loaded into a cleared image, so a short or
// new file gives empty days.  Monthly file names come from the master file
// and are used only when entries 0..3 are four different names of
// "f1.dat".."f4.dat"; otherwise any date but a roll-over (box 22, also when
// the damaged master file's newest month puts the date out of reach) and a
// roll-over once confirmed (box 24) end the program before any monthly file
// is touched.
[[nodiscard]] EntryDateChoice select_entry_date(
    Program& program, int active_months, int drive,
    const std::string& message = "Problem is with the Monthly Data File.");

}  // namespace norbix
