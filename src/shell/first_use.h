// Short boxes that tell a new user what to do where the screens the
// program has always had leave them guessing: which variable names a drive
// letter, that the data files have to be created first, and that the
// program ends after creating them.  Each box says its piece and adds
// nothing to the screens it joins but itself.
#pragma once

#include "kit/kit.h"
#include "shell/program.h"

namespace norbix {

// The box under the "Drive %c is not ready." box for drive 1..4: which
// environment variable names the drive, and that it is not set, or that
// the directory it names is not there.  Open while the caller waits for
// its key: a 3 x 43 window of colour 8, bordered "═║╔╗╝╚" in colour 16, at
// screen row 18, column 18; closed when the object goes, leaving the
// current window as it then is.  Nothing is shown for any other drive
// code, or when the kit cannot open the window.
class DriveVariableHint {
 public:
  DriveVariableHint(Program& program, int drive);
  ~DriveVariableHint();
  DriveVariableHint(const DriveVariableHint&) = delete;
  DriveVariableHint& operator=(const DriveVariableHint&) = delete;

 private:
  Kit& kit_;
  WindowId box_ = -1;
};

// True when the master image has never been made by CREATE DATA FILES:
// it is empty (as "2. OPEN NEW FILE" leaves it), so that no entry date can
// be chosen.  An image with bytes but no created mark or usable names is a
// damaged file, not a missing one.
bool data_files_missing(const Program& program);

// For an entry screen: when data_files_missing, a box says that there are
// no data files yet and that EXIT/MISC, 3. CREATE DATA FILES makes them,
// waits for a key and returns true (the caller then leaves the screen).
// False, with nothing shown, when the files are there.
bool tell_if_no_data_files(Program& program);

// After CREATE DATA FILES has written the files: a box says that Norbix
// ends now and that the next start uses the new files, and waits for a
// key.  The window that was current stays current.
void tell_program_ends_for_new_files(Program& program);
// After CREATE DATA FILES could not write the new files (nothing changed):
// says so, and that the program ends, waiting for a key.
void tell_files_not_created(Program& program);

}  // namespace norbix
