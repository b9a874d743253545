#include "shell/data_location.h"

#include <array>
#include <system_error>

#include "shell/file_system.h"

namespace norbix {

namespace {

constexpr std::array<std::string_view, 7> kDataFileNames = {
    kMasterFileName,           "f1.dat", "f2.dat", "f3.dat", "f4.dat", kAerobicListFileName,
    kBodybuildingListFileName,
};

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
  for (std::string_view known : kDataFileNames) {
    if (name == known) return true;
  }
  return false;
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

std::filesystem::path program_data_directory(const std::filesystem::path& executable_dir,
                                             const EnvLookup& env) {
  const std::filesystem::path data_dir = env_path(env, "NORBIX_DATA_DIR");
  return data_dir.empty() ? executable_dir : data_dir;
}

void locate_data(Program& program, const std::filesystem::path& executable_dir,
                 const EnvLookup& env) {
  program.executable_dir = executable_dir;
  program.program_dir = program_data_directory(executable_dir, env);
  for (std::size_t i = 0; i < kDriveVariables.size(); ++i) {
    program.drive_dirs[i] = env_path(env, kDriveVariables[i]);
  }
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
  std::filesystem::path path = *dir / name;
  if (is_master_list(name) && program.files != nullptr && !program.executable_dir.empty() &&
      !exists(*program.files, path)) {
    std::filesystem::path beside_program = program.executable_dir / name;
    if (exists(*program.files, beside_program)) return beside_program;
  }
  return path;
}

}  // namespace norbix
