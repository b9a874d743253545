#include "records/directory_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace norbix::records {

namespace {

// The whole file, exclusively, without waiting.
int try_lock(int fd) {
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

// The process id the holder wrote, or 0.
long read_holder(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return pid > 0 ? pid : 0;
}

// Our process id in the file, for a second taker to name.  A failure here
// only leaves the holder unnamed; the lock holds all the same.
void write_holder(int fd) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(::getpid()));
  if (::ftruncate(fd, 0) != 0) return;
  if (n > 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, text, static_cast<std::size_t>(n), 0);
  }
}

}  // namespace

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), dir_(std::move(other.dir_)) {
  other.dir_.clear();
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    dir_ = std::move(other.dir_);
    other.dir_.clear();
  }
  return *this;
}

LockResult DirectoryLock::take(const std::filesystem::path& dir) {
  release();
  const std::filesystem::path path = (dir.empty() ? std::filesystem::path(".") : dir) / kLockFileName;
  // O_NONBLOCK and O_NOFOLLOW: a FIFO or a link in the lock file's place
  // must neither hang the program nor send the lock elsewhere.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) return {LockOutcome::kUnavailable, 0, errno};
  struct ::stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return {LockOutcome::kUnavailable, 0, error};
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return {LockOutcome::kUnavailable, 0, EINVAL};
  }
  if (try_lock(fd) != 0) {
    const int error = errno;
    LockResult result{LockOutcome::kUnavailable, 0, error};
    if (error == EAGAIN || error == EACCES) {
      result.outcome = LockOutcome::kInUse;
      result.error = 0;
      result.holder = read_holder(fd);
    }
    ::close(fd);
    return result;
  }
  write_holder(fd);
  fd_ = fd;
  dir_ = dir;
  return {LockOutcome::kHeld, 0, 0};
}

void DirectoryLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the description drops its lock
  fd_ = -1;
  dir_.clear();
}

LockResult lock_data_directory(const std::filesystem::path& dir, DirectoryLock& lock) {
  return lock.take(dir);
}

}  // namespace norbix::records
