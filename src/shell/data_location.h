// Where the data files live.
//
// data_drive 77 is the program's own place: the directory of the running
// executable, or the directory NORBIX_DATA_DIR names (for an installed
// program whose directory the user cannot write).  Drives 1..4 (A: .. D:)
// are the directories named by NORBIX_DRIVE_A .. NORBIX_DRIVE_D; a letter
// that names nothing, or a directory that does not exist, is a drive that
// is not ready.
//
// Only the seven fixed file names can become a path; no path is ever built
// from anything read from a file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "shell/program.h"

namespace norbix {

// The seven data files.
inline constexpr std::string_view kMasterFileName = "fty.dat";
inline constexpr std::string_view kAerobicListFileName = "famlist.dat";
inline constexpr std::string_view kBodybuildingListFileName = "fbmlist.dat";

// True for "fty.dat", "f1.dat" .. "f4.dat", "famlist.dat", "fbmlist.dat"
// (exactly, lower case).
bool is_data_file_name(std::string_view name);

// Reads an environment variable: its value, or null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// The directory part of a start-up path ("/opt/norbix/norbix" ->
// "/opt/norbix"); "." when the path has none.
std::filesystem::path directory_part(const char* argv0);

// The directory of the running executable: that of /proc/self/exe, or the
// directory part of argument 0 when /proc cannot tell.
std::filesystem::path executable_directory(const char* argv0);

// The program's own data place (data_drive 77): the directory
// NORBIX_DATA_DIR names, else the executable's directory.
std::filesystem::path program_data_directory(const std::filesystem::path& executable_dir,
                                             const EnvLookup& env);

// Fills program_dir, executable_dir and drive_dirs from the executable's
// directory and the environment (NORBIX_DATA_DIR, NORBIX_DRIVE_A .. _D; an
// empty value counts as not set).
void locate_data(Program& program, const std::filesystem::path& executable_dir,
                 const EnvLookup& env);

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
// directory.  The master exercise lists are
// read-only files that come with the program: when the data place lacks
// one but the executable's directory has it, that one is used.
std::optional<std::filesystem::path> data_file_path(const Program& program, int drive,
                                                    std::string_view name);

}  // namespace norbix
