// A month whose entries are only in memory: the user went on ("2. CONTINUE"
// or Esc) past the failed save of its monthly file.
//
// Its accepted values are whole in the images, and fty.dat's month figures
// and marks already count them; so fty.dat must not be written until the
// month is on the disk, or the master file would count days that the
// monthly file lacks.  Program::monthly_unsaved marks such a month (it is
// always the month of actfile).  Everything that writes fty.dat or lets go
// of the month first tries its save again, with the file pop-ups:
//   - a save of fty.dat alone (the lists, chart setup) calls
//     save_month_before_master and writes fty.dat only when it says so;
//   - leaving the data (EXIT, CHANGE DISK DRIVE) calls keep_or_lose_month,
//     which asks before the month is given up.
// Loading another month and rolling over save the held month themselves
// (shell/select_entry_date.h); so does the save after a closed terminal.
#pragma once

#include <string>

#include "shell/program.h"

namespace norbix {

// Marks the month of actfile as not saved.  `saved_date` (the entry date the
// month's data was entered for) becomes last_saved_date in the master image,
// to be written with it once the month is on the disk.
void mark_month_unsaved(Program& program, const std::string& saved_date);

// "JUN 91": the month of actfile as the active months show it.
std::string held_month_name(const Program& program);

enum class MonthSave {
  kSaved,   // no month was unsaved, or it is on the disk now (flag cleared)
  kPassed,  // still not saved: the user went on past the failure again
  kGaveUp,  // still not saved: the user gave up at the pop-up
};

// The unsaved month's file written again (save_data_file on data_drive,
// "Problem is with the Monthly Data File.").  Nothing is written when no
// month is unsaved.
[[nodiscard]] MonthSave save_unsaved_month(Program& program);

// True when fty.dat may be written now: no month is unsaved, or it was
// saved just now.  False leaves the month unsaved; the caller then leaves
// fty.dat as it is on the disk and keeps its change in memory
// (master_dirty), to be written with the month.
[[nodiscard]] bool save_month_before_master(Program& program);

enum class LeaveChoice {
  kNothingLost,  // no month was unsaved, or it is on the disk now
  kLoseMonth,    // the user chose to leave without it (second answer)
  kStay,         // the user went back (Esc, or the pop-up could not open)
};

// Before the data is left for good (EXIT, CHANGE DISK DRIVE): the unsaved
// month's save is tried again; when that fails, a pop-up says what will be
// lost (the month's entries since the last save, and the master file's
// changes since then) and offers "1. TRY AGAIN" (the save again, with its
// pop-ups), "2. LOSE THEM" and "3. GO BACK" (also Esc).  On kLoseMonth the
// month is let go: monthly_unsaved and master_dirty are cleared and
// actfile is 77, so that fty.dat is not written; a line for standard error
// says what was not saved.
[[nodiscard]] LeaveChoice keep_or_lose_month(Program& program, const std::string& leaving);

}  // namespace norbix
