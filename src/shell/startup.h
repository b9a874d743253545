// The screens before the main menu: welcome, A Few Basic Thoughts, the data
// drive selection (which reads the master file) and today's date.
//
// Each screen draws in the program's main window (23 x 78): it hides and
// clears the window, writes its texts, and shows it again.
#pragma once

#include <string_view>

#include "kit/kit.h"
#include "shell/program.h"

namespace norbix {

// Welcome screen; returns after any key.
void show_welcome(Program& program, WindowId main);

// A Few Basic Thoughts.  Returns false when the user pressed Esc (back to
// the welcome screen), true for any other key.
bool show_basic_thoughts(Program& program, WindowId main);

// The "Data Drive Selection" pop-up.  Returns 1 (the program's own place),
// 2..5 (drives A: .. D:), 0 for Esc, or the kit's negative result when the
// pop-up cannot be opened.
int choose_data_drive(Kit& kit);

enum class DriveChoice {
  kBack,    // Esc on the pop-up: back to A Few Basic Thoughts
  kLoaded,  // data_drive set and fty.dat read into the master image
};

// The DISK DRIVE SELECTION screen and pop-up, then the reading of fty.dat
// from the chosen place.  When the user gives up on the read, the screen
// comes back.  After a read (or a new empty file) the master image's
// preload_flag is 0.
DriveChoice select_data_drive(Program& program, WindowId main);

// Today's date from program.system_date when set, else the local clock:
// today_month, today_day, today_year (two digits: the year mod 100) and
// today_text ("mm/dd/yy").
void read_system_date(Program& program);

// The TODAY'S DATE screen: the user accepts or corrects today_text.  Esc
// keeps the date the screen opened with.  Afterwards sldatef is a copy of
// today_text and the today_ and sel_ numbers are read from them.
void confirm_today_date(Program& program, WindowId main);

// The validator of the TODAY'S DATE field, given the field's text:
//  - a date that is not on the calendar (month 1..12, day within the
//    month) is refused without a message;
//  - a date in an earlier month than the newest monthly file (month
//    summary 0) is refused after an explanation and a key;
//  - a later month is accepted only if the user confirms it with Enter
//    (Esc refuses);
//  - the newest month itself is accepted at once.
// True to accept, false to refuse.  The window that was current stays
// current.
[[nodiscard]] bool check_today_date(Program& program, std::string_view date_text);

}  // namespace norbix
