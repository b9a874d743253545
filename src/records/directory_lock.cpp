#include "records/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "records/data_directory.h"

namespace norbix::records {

namespace {

// An exclusive flock without waiting: 0, or -1 with errno.
int try_flock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

// The whole note, exclusively, without waiting (the lock older copies take).
int try_note_lock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

bool held_elsewhere(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EACCES;
}

// The note as a regular file opened without following a link or blocking
// on a FIFO, or -1.
int open_note(const std::filesystem::path& path, int flags) {
  const int fd =
      ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kPrivateFileMode);
  if (fd < 0) return -1;
  struct ::stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// The process id in the note, or 0.
long read_holder(const std::filesystem::path& path) {
  const int fd = open_note(path, O_RDONLY);
  if (fd < 0) return 0;
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  ::close(fd);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return pid > 0 ? pid : 0;
}

// The note, made ours: a link or FIFO in its place (left by anybody) is
// removed first, since the directory lock is held and nobody else may use
// the name.  A directory of that name is left alone.  -1 when no note can
// be had (a read-only directory): the lock holds all the same.
int claim_note(const std::filesystem::path& path) {
  int fd = open_note(path, O_RDWR | O_CREAT);
  if (fd >= 0) return fd;
  struct ::stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  if (::unlink(path.c_str()) != 0) return -1;
  return open_note(path, O_RDWR | O_CREAT | O_EXCL);
}

void write_holder(int fd) {
  // A note an older copy made under a looser umask is made private too.
  [[maybe_unused]] const int mode = ::fchmod(fd, kPrivateFileMode);
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
  if (::ftruncate(fd, 0) != 0) return;
  if (n > 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text, static_cast<std::size_t>(n), 0);
  }
}

}  // namespace

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : dir_fd_(std::exchange(other.dir_fd_, -1)),
      note_fd_(std::exchange(other.note_fd_, -1)),
      dir_(std::move(other.dir_)) {
  other.dir_.clear();
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    release();
    dir_fd_ = std::exchange(other.dir_fd_, -1);
    note_fd_ = std::exchange(other.note_fd_, -1);
    dir_ = std::move(other.dir_);
    other.dir_.clear();
  }
  return *this;
}

LockResult DirectoryLock::take(const std::filesystem::path& dir) {
  release();
  const std::filesystem::path place = dir.empty() ? std::filesystem::path(".") : dir;
  const std::filesystem::path note = place / kLockFileName;
  const int dir_fd = ::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return {LockOutcome::kUnavailable, 0, errno};
  if (try_flock(dir_fd) != 0) {
    const int error = errno;
    ::close(dir_fd);
    if (held_elsewhere(error)) return {LockOutcome::kInUse, read_holder(note), 0};
    return {LockOutcome::kUnavailable, 0, error};
  }
  const int note_fd = claim_note(note);
  if (note_fd >= 0 && try_note_lock(note_fd) != 0) {
    const int error = errno;
    // An older copy holds the note's lock: it is using the directory.
    if (held_elsewhere(error)) {
      const long holder = read_holder(note);
      ::close(note_fd);
      ::close(dir_fd);
      return {LockOutcome::kInUse, holder, 0};
    }
  }
  if (note_fd >= 0) write_holder(note_fd);
  dir_fd_ = dir_fd;
  note_fd_ = note_fd;
  dir_ = dir;
  return {LockOutcome::kHeld, 0, 0};
}

void DirectoryLock::release() {
  // Closing the descriptions drops their locks.  The note stays: a taker
  // reads it only while it is refused.
  if (note_fd_ >= 0) ::close(note_fd_);
  if (dir_fd_ >= 0) ::close(dir_fd_);
  note_fd_ = -1;
  dir_fd_ = -1;
  dir_.clear();
}

LockResult lock_data_directory(const std::filesystem::path& dir, DirectoryLock& lock) {
  return lock.take(dir);
}

std::string lock_refusal(const LockResult& result) {
  switch (result.outcome) {
    case LockOutcome::kHeld:
      return "";
    case LockOutcome::kInUse:
      return result.holder > 0 ? "in use by process " + std::to_string(result.holder)
                               : std::string("in use by another program");
    case LockOutcome::kUnavailable:
      break;
  }
  return std::string("cannot be locked: ") + std::strerror(result.error);
}

}  // namespace norbix::records
