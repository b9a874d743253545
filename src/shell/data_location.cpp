/*
 * Turns a drive code and a fixed file name into a path, using the directories kept in Program.
 * locate_data fills those directories from the environment, so it has to run before the lookups,
 * which only read them. data_file_path checks the name first, then takes the directory from
 * drive_directory, and searches further only for the master lists.
 */
#include "shell/data_location.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "records/data_directory.h"
#include "records/file_system.h"

namespace norbix {

bool is_data_file_name(std::string_view name) {
  return records::is_data_file_name(name);
}

void locate_data(Program& program, const std::filesystem::path& executable_dir,
                 const records::EnvLookup& env) {
  program.executable_dir = executable_dir;
  std::function<bool(const std::filesystem::path&)> exists_at;
  if (program.files != nullptr) {
    exists_at = [&program](const std::filesystem::path& p) { return exists(*program.files, p); };
  }
  program.program_dir = records::program_data_directory(executable_dir, env, exists_at);
  for (int drive = 1; drive <= 4; ++drive) {
    // Drive codes start at 1 and the array at 0, so drive 4 fills slot 3.
    program.drive_dirs[static_cast<std::size_t>(drive - 1)] =
        records::env_path(env, records::drive_variable(drive));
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
  // For /a/b, part grows as /, /a, /a/b, so each parent exists before its child is made.
  for (const std::filesystem::path& element : dir) {
    part /= element;
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST also comes back when a plain file holds the name, so only this last test proves a
  // directory.
  return std::filesystem::is_directory(dir, ec);
}

std::optional<std::filesystem::path> drive_directory(const Program& program, int drive) {
  if (drive == kProgramDrive) return program.program_dir;
  // The optional can hold an empty path, so callers test for both.
  if (drive >= 1 && drive <= 4) return program.drive_dirs[static_cast<std::size_t>(drive - 1)];
  return std::nullopt;
}

bool drive_ready(const Program& program, int drive) {
  // Unknown codes also count as ready here, though drive_directory gives nothing for them.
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
  // Without a file system to ask, a master list gets the plain joined path too.
  if (!records::is_master_list(name) || program.files == nullptr) return *dir / name;
  FileSystem& files = *program.files;
  return records::master_list_path(
      *dir, program.executable_dir, name,
      [&files](const std::filesystem::path& p) { return exists(files, p); });
}

}  // namespace norbix
