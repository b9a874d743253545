/*
 * Turns the executable's directory and the environment into candidate directories, then settles
 * between them by asking whether a file exists. The functions keep no state and build on one
 * another: variables are read through env_path, and the master list search derives the
 * installation's place from the executable's directory. Only paths are computed; nothing is
 * created on disk.
 */
#include "records/data_places.h"

#include <array>
#include <system_error>

namespace norbix::records {

namespace {

// Ordered by drive code: drive_variable takes entry drive - 1, so code 3 gives NORBIX_DRIVE_C.
constexpr std::array<const char*, 4> kDriveVariables = {
    "NORBIX_DRIVE_A",
    "NORBIX_DRIVE_B",
    "NORBIX_DRIVE_C",
    "NORBIX_DRIVE_D",
};

bool real_exists(const std::filesystem::path& p) {
  // With an error code the query does not throw; a path that cannot be examined counts as absent.
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

}  // namespace

bool is_master_list(std::string_view name) {
  return name == store::kAerobicListFileName || name == store::kBodybuildingListFileName;
}

std::filesystem::path env_path(const EnvLookup& env, const char* name) {
  // Calling an empty std::function would throw, so a missing lookup is treated as an unset
  // variable.
  const char* value = env ? env(name) : nullptr;
  if (value == nullptr || value[0] == '\0') return {};
  return std::filesystem::path(value);
}

std::filesystem::path directory_part(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') return ".";
  std::filesystem::path dir = std::filesystem::path(argv0).parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

std::filesystem::path executable_directory(const char* argv0) {
  // Argument 0 is only what the caller typed (a name found on PATH has no
  // directory at all), so the kernel's link is asked first.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  return directory_part(argv0);
}

std::filesystem::path user_data_directory(const EnvLookup& env) {
  const std::filesystem::path xdg = env_path(env, "XDG_DATA_HOME");
  // An empty path is not absolute, so this one test also sends an unset or empty variable on to
  // HOME.
  if (xdg.is_absolute()) return xdg / "norbix";
  const std::filesystem::path home = env_path(env, "HOME");
  if (home.empty()) return {};
  return home / ".local" / "share" / "norbix";
}

std::filesystem::path program_data_directory(const std::filesystem::path& executable_dir,
                                             const EnvLookup& env, const ExistsLookup& exists) {
  const std::filesystem::path data_dir = env_path(env, "NORBIX_DATA_DIR");
  if (!data_dir.empty()) return data_dir;
  const std::filesystem::path beside = executable_dir / store::kMasterFileName;
  // Without an executable directory, `beside` would be a bare file name looked up in the current
  // directory, hence the emptiness test first.
  const bool kept_beside =
      !executable_dir.empty() && (exists ? exists(beside) : real_exists(beside));
  const std::filesystem::path user_dir = user_data_directory(env);
  return kept_beside || user_dir.empty() ? executable_dir : user_dir;
}

std::filesystem::path installed_share_directory(const std::filesystem::path& executable_dir) {
  // Normalised as text only, so symbolic links are not resolved.
  return (executable_dir / ".." / "share" / "norbix").lexically_normal();
}

std::filesystem::path master_list_path(const std::filesystem::path& data_dir,
                                       const std::filesystem::path& executable_dir,
                                       std::string_view name, const ExistsLookup& exists) {
  const auto there = [&exists](const std::filesystem::path& p) {
    return exists ? exists(p) : real_exists(p);
  };
  const std::filesystem::path own = data_dir / name;
  if (there(own) || executable_dir.empty()) return own;
  for (const std::filesystem::path& dir :
       {executable_dir, installed_share_directory(executable_dir)}) {
    const std::filesystem::path supplied = dir / name;
    if (there(supplied)) return supplied;
  }
  // No copy was found, so a returned path does not prove that the file exists.
  return own;
}

const char* drive_variable(int drive) {
  if (drive < 1 || drive > 4) return nullptr;
  return kDriveVariables[static_cast<std::size_t>(drive - 1)];
}

}  // namespace norbix::records
