/*
 * Carries out the file calls of the records code on POSIX, turning each system call's errno into
 * the -1 and stored reason that callers check. open, read, write and fsync start again when a
 * signal interrupts them, so EINTR does not reach the caller from these four. Descriptors pass
 * through as plain ints and the caller closes them; only sync_directory and list_directory open
 * and close their own. Both path and descriptor queries fill FileStatus through one helper, so
 * their answers compare field by field.
 */
#include "records/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace norbix {

// Any stat failure reads as absent, a denied path (EACCES) as much as ENOENT; files.error() still
// tells which. A link whose target is gone also gives false.
bool exists(FileSystem& files, const std::filesystem::path& path) {
  FileStatus status;
  return files.stat(path, status) == 0;
}

bool is_directory(FileSystem& files, const std::filesystem::path& path) {
  FileStatus status;
  return files.stat(path, status) == 0 && status.is_directory;
}

namespace {

int open_flags(OpenMode mode) {
  // O_CLOEXEC: nothing the program starts should inherit a data file.
  // O_NONBLOCK: a FIFO put in a data file's place must not hang the program
  // in open(), where no signal would end it.  O_NOFOLLOW: a link is never
  // written through, nor replaced by a plain file.
  constexpr int kAlways = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  switch (mode) {
    case OpenMode::kReadOnly:
      return O_RDONLY | kAlways;
    case OpenMode::kWriteExisting:
      return O_WRONLY | kAlways;
    case OpenMode::kCreateKeep:
      return O_RDONLY | O_CREAT | kAlways;
    case OpenMode::kCreateTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC | kAlways;
    case OpenMode::kCreateNew:
      return O_WRONLY | O_CREAT | O_EXCL | kAlways;
  }
  // Reached only by a value outside the enum: it opens read only, which neither creates nor
  // empties a file.
  return O_RDONLY | kAlways;
}

void fill_status(const struct ::stat& st, FileStatus& status) {
  status.is_directory = S_ISDIR(st.st_mode);
  status.is_regular = S_ISREG(st.st_mode);
  status.size = static_cast<std::uint64_t>(st.st_size);
  // The mask drops the file type and the setuid, setgid and sticky bits: 0100644 becomes 0644.
  status.permissions = static_cast<unsigned>(st.st_mode) & 0777u;
}

}  // namespace

int PosixFileSystem::open(const std::filesystem::path& path, OpenMode mode, unsigned permissions) {
  for (;;) {
    const int fd = ::open(path.c_str(), open_flags(mode), static_cast<mode_t>(permissions & 0777));
    if (fd >= 0) return fd;
    if (errno != EINTR) return fail(errno);
  }
}

std::ptrdiff_t PosixFileSystem::read(int fd, void* buffer, std::size_t count) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, count);
    if (n >= 0) return n;
    if (errno != EINTR) return fail(errno);
  }
}

std::ptrdiff_t PosixFileSystem::write(int fd, const void* buffer, std::size_t count) {
  for (;;) {
    const ssize_t n = ::write(fd, buffer, count);
    // A short count goes back as it is; the caller must loop over the rest.
    if (n >= 0) return n;
    if (errno != EINTR) return fail(errno);
  }
}

int PosixFileSystem::fsync(int fd) {
  for (;;) {
    if (::fsync(fd) == 0) return 0;
    // Other errors are not retried: after EIO, Linux can report success on the next fsync although
    // the data was lost.
    if (errno != EINTR) return fail(errno);
  }
}

int PosixFileSystem::rewind(int fd) {
  if (::lseek(fd, 0, SEEK_SET) == 0) return 0;
  return fail(errno);
}

int PosixFileSystem::close(int fd) {
  // Never retried, not even after EINTR: Linux has released the
  // descriptor by then, and a second close could hit a reused number.
  if (::close(fd) == 0) return 0;
  return fail(errno);
}

int PosixFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return 0;
  return fail(errno);
}

int PosixFileSystem::unlink(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) == 0) return 0;
  return fail(errno);
}

int PosixFileSystem::sync_directory(const std::filesystem::path& dir) {
  // An empty path, as parent_path() gives for a bare "fty.dat", means the current directory.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const int synced = ::fsync(fd);
  // Kept before close, which may overwrite errno.
  const int saved = errno;
  ::close(fd);
  if (synced != 0) return fail(saved);
  return 0;
}

int PosixFileSystem::stat(const std::filesystem::path& path, FileStatus& status) {
  struct ::stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail(errno);
  fill_status(st, status);
  return 0;
}

int PosixFileSystem::fstat(int fd, FileStatus& status) {
  struct ::stat st {};
  if (::fstat(fd, &st) != 0) return fail(errno);
  fill_status(st, status);
  return 0;
}

int PosixFileSystem::list_directory(const std::filesystem::path& dir,
                                    std::vector<std::string>& names) {
  names.clear();
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return fail(errno);
  for (;;) {
    // readdir returns null both at the end and on an error; only an errno cleared before each call
    // tells them apart.
    errno = 0;
    const struct dirent* e = ::readdir(d);
    if (e == nullptr) break;
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int saved = errno;
  ::closedir(d);
  // `names` may then hold part of the listing.
  if (saved != 0) return fail(saved);
  return 0;
}

int PosixFileSystem::make_directory(const std::filesystem::path& dir, unsigned permissions) {
  if (::mkdir(dir.c_str(), static_cast<mode_t>(permissions & 0777)) == 0) return 0;
  return fail(errno);
}

}  // namespace norbix
