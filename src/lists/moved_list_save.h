// Saving a personal list whose exercises moved: their values go with them.
//
// When the sort of a saved list puts an exercise at another position, or
// takes one out, the values of the four monthly files and of fty.dat move
// with the exercises (records/list_moves.h), all files in one change that
// keeps the files as they were in a dated folder of previous/
// (records/list_move_files.h).  Values that would be deleted (an exercise
// that leaves the list and holds any) are named to the user first, who may
// back out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/list_moves.h"
#include "shell/program.h"

namespace norbix {

enum class MovedSave {
  kSaved,         // every file holds the saved list with its values moved
  kNothingMoved,  // the moves change no value: the caller saves fty.dat as usual
  kBackedOut,     // the user backed out: nothing saved
  kNotSaved,      // a file could not be read, the held month not saved, or
                  // the user went on past a failed write: the user was
                  // told; nothing saved
  kGaveUp,        // the user gave up at a failed write: the error box was
                  // shown and the screen ends, as after a failed save;
                  // nothing saved
};

// Called after the form, with program.pty still holding the list as it was
// before the form; `saved_list` is the list as it is to be saved (sorted and
// compacted, as many bytes as the personal list), `moves` what the save
// does to the positions (worked out from the list in program.pty).
//
//  1. A month held unsaved in memory is saved first (its figures are in
//     fty.dat): when that fails, kNotSaved.
//  2. The four monthly files are read; the moves are worked out on copies
//     of fty.dat and of them.  When they change nothing: kNothingMoved (the
//     images are untouched; the caller stores the list and saves fty.dat).
//  3. When positions whose values go hold any (records::holds_values), the
//     "Delete Verification." pop-up names them ("Values of RUNNING,
//     SWIMMING will be deleted.") and says where the files as they are now
//     will be kept; "1. NO" or Esc backs out.
//  4. fty.dat, with the saved list and the moved values, and the monthly
//     files are written as one change (commit_change, with its file
//     pop-ups), the old files moved into previous/<date and time>/.  Then
//     program.pty takes the new fty.dat, and the month held in program.pte
//     (actfile) is moved alike.
//
// Until the change is made program.pty keeps the list and values as they
// were, so that nothing written meanwhile (the save after a closed
// terminal) can pair the new list with unmoved values; every result but
// kSaved leaves it so.  A change whose undo failed as well leaves its
// journal for the next start: then nothing more may be written, and the
// program ends after the "Error-Writing Disk Files!" box (ProgramEnd).
[[nodiscard]] MovedSave save_moved_list(Program& program, records::ListKind kind,
                                        std::span<const std::uint8_t> saved_list,
                                        const records::ListMoves& moves);

// "Values of RUNNING, SWIMMING will be deleted.", the names taken from their
// CP437 bytes, broken into lines (at the blanks after the commas where it
// can) of at most `width` characters, joined by "\n".
std::string deleted_values_text(const std::vector<std::string>& names, int width);

}  // namespace norbix
