// Where the data files live.
//
// data_drive 77 ("1. Current Drive\Path") is the user's data directory:
// the directory NORBIX_DATA_DIR names; else, for a program that kept its
// data beside itself before, the executable's directory when it holds
// fty.dat; else $XDG_DATA_HOME/norbix ($HOME/.local/share/norbix when
// XDG_DATA_HOME is unset or not absolute).  Drives 1..4 (A: .. D:) are the
// directories named by NORBIX_DRIVE_A .. NORBIX_DRIVE_D; a letter that
// names nothing, or a directory that does not exist, is a drive that is not
// ready.
//
// The master exercise lists come with the program and are only read: the
// data place's own copy when it has one, else the one beside the
// executable, else the one of the installation (../share/norbix from the
// executable's directory).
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

// $XDG_DATA_HOME/norbix, or $HOME/.local/share/norbix when XDG_DATA_HOME is
// unset, empty or relative (as the XDG base directory rules say); empty
// when HOME is unset or empty too.
std::filesystem::path user_data_directory(const EnvLookup& env);

// The program's own data place (data_drive 77): the directory
// NORBIX_DATA_DIR names; else the executable's directory when it already
// holds fty.dat (as before the user's data directory was used), or when
// there is no user data directory; else user_data_directory.  `exists`
// tells whether a file is there (the real file system when not given).
std::filesystem::path program_data_directory(
    const std::filesystem::path& executable_dir, const EnvLookup& env,
    const std::function<bool(const std::filesystem::path&)>& exists = {});

// Fills program_dir, executable_dir and drive_dirs from the executable's
// directory and the environment (NORBIX_DATA_DIR, XDG_DATA_HOME, HOME,
// NORBIX_DRIVE_A .. _D; an empty value counts as not set), as the top of
// this file says.  When not even HOME is set, program_dir is the
// executable's directory.  Whether fty.dat is beside the executable is
// asked of program.files when set, else of the real file system.
void locate_data(Program& program, const std::filesystem::path& executable_dir,
                 const EnvLookup& env);

// Makes program_dir, with any missing parents, with mode 0700 (the log is
// the user's alone) when it does not exist yet.  An existing directory is
// left as it is.  False when it is still missing afterwards; opening a file
// there then fails, and the file pop-ups say so.
bool make_data_directory(const Program& program);

// The installation's directory of shared files: ../share/norbix from the
// executable's directory ("/usr/bin" -> "/usr/share/norbix").
std::filesystem::path installed_share_directory(const std::filesystem::path& executable_dir);

// Where a master list `name` is read from for the data place `data_dir`:
// data_dir/name when it exists, else the first of executable_dir/name and
// the installation's share directory that has it, else data_dir/name.
// `exists` answers whether a path exists.
std::filesystem::path master_list_path(
    const std::filesystem::path& data_dir, const std::filesystem::path& executable_dir,
    std::string_view name, const std::function<bool(const std::filesystem::path&)>& exists);

// The environment variable that names drive 1..4 ("NORBIX_DRIVE_A" ..);
// null for any other code.
const char* drive_variable(int drive);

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
