// Where the data files live, as pure path rules: no program state, only
// the executable's directory, the environment and (where asked) whether a
// file exists.  The program's data place and the master lists' places are
// found here for norbix and norbix-tool alike.
//
// data_drive 77 ("1. Current Drive\Path") is the user's data directory:
// the directory NORBIX_DATA_DIR names; else, for a program that kept its
// data beside itself before, the executable's directory when it holds
// fty.dat; else $XDG_DATA_HOME/norbix ($HOME/.local/share/norbix when
// XDG_DATA_HOME is unset or not absolute).  Drives 1..4 (A: .. D:) are the
// directories named by NORBIX_DRIVE_A .. NORBIX_DRIVE_D.
//
// The master exercise lists come with the program and are only read: the
// data place's own copy when it has one, else the one beside the
// executable, else the one of the installation (../share/norbix from the
// executable's directory).
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "store/data_file_names.h"

namespace norbix::records {

// True for famlist.dat and fbmlist.dat.
bool is_master_list(std::string_view name);

// Reads an environment variable: its value, or null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;
// Answers whether a file is there.
using ExistsLookup = std::function<bool(const std::filesystem::path&)>;

// The value of a variable as a path; empty when it is unset or empty.
std::filesystem::path env_path(const EnvLookup& env, const char* name);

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
std::filesystem::path program_data_directory(const std::filesystem::path& executable_dir,
                                             const EnvLookup& env, const ExistsLookup& exists = {});

// The installation's directory of shared files: ../share/norbix from the
// executable's directory ("/usr/bin" -> "/usr/share/norbix").
std::filesystem::path installed_share_directory(const std::filesystem::path& executable_dir);

// Where a master list `name` is read from for the data place `data_dir`:
// data_dir/name when it exists, else the first of executable_dir/name and
// the installation's share directory that has it, else data_dir/name.
// `exists` answers whether a path exists (the real file system when not
// given).
std::filesystem::path master_list_path(const std::filesystem::path& data_dir,
                                       const std::filesystem::path& executable_dir,
                                       std::string_view name, const ExistsLookup& exists = {});

// The environment variable that names drive 1..4 ("NORBIX_DRIVE_A" ..);
// null for any other code.
const char* drive_variable(int drive);

}  // namespace norbix::records
