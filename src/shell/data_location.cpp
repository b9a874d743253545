#include "shell/data_location.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "records/data_directory.h"
#include "records/file_system.h"

namespace norbix {

namespace {

constexpr std::array<const char*, 4> kDriveVariables = {
    "NORBIX_DRIVE_A",
    "NORBIX_DRIVE_B",
    "NORBIX_DRIVE_C",
    "NORBIX_DRIVE_D",
};

bool is_master_list(std::string_view name) {
  return name == kAerobicListFileName || name == kBodybuildingListFileName;
}

// The value of a variable, or an empty path when it is unset or empty.
std::filesystem::path env_path(const EnvLookup& env, const char* name) {
  const char* value = env ? env(name) : nullptr;
  if (value == nullptr || value[0] == '\0') return {};
  return std::filesystem::path(value);
}

}  // namespace

bool is_data_file_name(std::string_view name) {
  return records::is_data_file_name(name);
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
  if (xdg.is_absolute()) return xdg / "norbix";
  const std::filesystem::path home = env_path(env, "HOME");
  if (home.empty()) return {};
  return home / ".local" / "share" / "norbix";
}

std::filesystem::path program_data_directory(
    const std::filesystem::path& executable_dir, const EnvLookup& env,
    const std::function<bool(const std::filesystem::path&)>& exists) {
  const std::filesystem::path data_dir = env_path(env, "NORBIX_DATA_DIR");
  if (!data_dir.empty()) return data_dir;
  const std::filesystem::path beside = executable_dir / kMasterFileName;
  std::error_code ec;
  const bool kept_beside = !executable_dir.empty() &&
                           (exists ? exists(beside) : std::filesystem::exists(beside, ec));
  const std::filesystem::path user_dir = user_data_directory(env);
  return kept_beside || user_dir.empty() ? executable_dir : user_dir;
}

void locate_data(Program& program, const std::filesystem::path& executable_dir,
                 const EnvLookup& env) {
  program.executable_dir = executable_dir;
  std::function<bool(const std::filesystem::path&)> exists_at;
  if (program.files != nullptr) {
    exists_at = [&program](const std::filesystem::path& p) { return exists(*program.files, p); };
  }
  program.program_dir = program_data_directory(executable_dir, env, exists_at);
  for (std::size_t i = 0; i < kDriveVariables.size(); ++i) {
    program.drive_dirs[i] = env_path(env, kDriveVariables[i]);
  }
}

bool make_data_directory(const Program& program) {
  const std::filesystem::path& dir = program.program_dir;
  if (dir.empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  // Each missing part is made 0700, as the XDG rules ask of directories a
  // program creates under the data home.
  std::filesystem::path part;
  for (const std::filesystem::path& element : dir) {
    part /= element;
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return std::filesystem::is_directory(dir, ec);
}

std::filesystem::path installed_share_directory(const std::filesystem::path& executable_dir) {
  return (executable_dir / ".." / "share" / "norbix").lexically_normal();
}

std::filesystem::path master_list_path(
    const std::filesystem::path& data_dir, const std::filesystem::path& executable_dir,
    std::string_view name, const std::function<bool(const std::filesystem::path&)>& exists) {
  const std::filesystem::path own = data_dir / name;
  if (exists(own) || executable_dir.empty()) return own;
  for (const std::filesystem::path& dir :
       {executable_dir, installed_share_directory(executable_dir)}) {
    const std::filesystem::path supplied = dir / name;
    if (exists(supplied)) return supplied;
  }
  return own;
}

const char* drive_variable(int drive) {
  if (drive < 1 || drive > 4) return nullptr;
  return kDriveVariables[static_cast<std::size_t>(drive - 1)];
}

std::optional<std::filesystem::path> drive_directory(const Program& program, int drive) {
  if (drive == kProgramDrive) return program.program_dir;
  if (drive >= 1 && drive <= 4) return program.drive_dirs[static_cast<std::size_t>(drive - 1)];
  return std::nullopt;
}

bool drive_ready(const Program& program, int drive) {
  if (drive < 1 || drive > 4) return true;
  const std::filesystem::path& dir = program.drive_dirs[static_cast<std::size_t>(drive - 1)];
  return !dir.empty() && program.files != nullptr && is_directory(*program.files, dir);
}

char drive_letter(int drive) {
  if (drive < 1 || drive > 4) return '?';
  return static_cast<char>('A' + drive - 1);
}

std::optional<std::filesystem::path> data_file_path(const Program& program, int drive,
                                                    std::string_view name) {
  if (!is_data_file_name(name)) return std::nullopt;
  const std::optional<std::filesystem::path> dir = drive_directory(program, drive);
  // An unnamed drive has no directory; an empty one would quietly mean the
  // current directory.
  if (!dir || dir->empty()) return std::nullopt;
  if (!is_master_list(name) || program.files == nullptr) return *dir / name;
  FileSystem& files = *program.files;
  return master_list_path(*dir, program.executable_dir, name,
                          [&files](const std::filesystem::path& p) { return exists(files, p); });
}

}  // namespace norbix
