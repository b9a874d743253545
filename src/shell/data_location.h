// Where the data files live.
//
// The places themselves (the program's data directory, the master lists'
// places, the drives' variables) are pure path rules of the records layer
// (records/data_places.h); here they meet the program: its directories,
// its file system and the drives that are ready.  A drive letter that
// names nothing, or a directory that does not exist, is a drive that is
// not ready.
//
// Only the seven fixed file names can become a path; no path is ever built
// from anything read from a file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "records/data_places.h"
#include "shell/program.h"

namespace norbix {

// The seven data files.

// True for "fty.dat", "f1.dat" .. "f4.dat", "famlist.dat", "fbmlist.dat"
// (exactly, lower case).
bool is_data_file_name(std::string_view name);

// The path rules without program state are the records layer's
// (data_places.h).

// Fills program_dir, executable_dir and drive_dirs from the executable's
// directory and the environment (NORBIX_DATA_DIR, XDG_DATA_HOME, HOME,
// NORBIX_DRIVE_A .. _D; an empty value counts as not set), as the top of
// this file says.  When not even HOME is set, program_dir is the
// executable's directory.  Whether fty.dat is beside the executable is
// asked of program.files when set, else of the real file system.
void locate_data(Program& program, const std::filesystem::path& executable_dir,
                 const records::EnvLookup& env);

// Makes program_dir, with any missing parents, with mode 0700 (the log is
// the user's alone) when it does not exist yet.  An existing directory is
// left as it is.  False when it is still missing afterwards; opening a file
// there then fails, and the file pop-ups say so.
bool make_data_directory(const Program& program);

// The directory for a data_drive code: program_dir for 77, the drive's
// directory for 1..4 (empty when the letter names nothing); nothing for any
// other code.
std::optional<std::filesystem::path> drive_directory(const Program& program, int drive);

// False only for a drive 1..4 whose directory is unnamed or missing: the
// "drive not ready" of the disk.  The program's own place is always ready
// (when it is missing, opening a file there fails like any open).
bool drive_ready(const Program& program, int drive);

// The drive letter 'A' .. 'D' of drive 1..4; '?' for any other code.
char drive_letter(int drive);

// The path of data file `name` on `drive`; nothing when the name is not one
// of the seven, the drive code is unknown or the drive letter names no
// directory.  A master exercise list is found as master_list_path says.
std::optional<std::filesystem::path> data_file_path(const Program& program, int drive,
                                                    std::string_view name);

}  // namespace norbix
