// The lock that keeps two programs from using one data directory at once.
//
// An advisory lock on the file ".norbix.lock" in the directory: an open
// file description lock (F_OFD_SETLK) on the whole file, so the kernel
// drops it when the holder ends in any way (a crash or SIGKILL included)
// and it never stays stuck.  The holder writes its process id into the
// file; a second taker is refused and reads that id to say who holds it.
// The lock file itself is left in place: removing it could let two
// programs lock two different files of the same name.
//
// Advisory only: programs that read without it (norbix-tool check, export,
// chart) are not stopped; everything that writes the data files takes it.
#pragma once

#include <filesystem>

namespace norbix::records {

inline constexpr const char* kLockFileName = ".norbix.lock";

enum class LockOutcome {
  kHeld,         // the directory is ours until release()
  kInUse,        // another process holds it; holder tells which
  kUnavailable,  // no lock could be had (no such directory, read-only,
                 // no locks on this file system); error says why
};

struct [[nodiscard]] LockResult {
  LockOutcome outcome = LockOutcome::kUnavailable;
  long holder = 0;  // kInUse: the holder's process id (0 when it cannot be read)
  int error = 0;    // kUnavailable: the errno of the failed call
};

class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock() { release(); }
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Takes the lock of `dir`, giving up first the one held (also when it is
  // the same directory).  Never waits for the holder.
  LockResult take(const std::filesystem::path& dir);
  void release();

  bool held() const { return fd_ >= 0; }
  // The directory held; empty when none is.
  const std::filesystem::path& directory() const { return dir_; }

 private:
  int fd_ = -1;
  std::filesystem::path dir_;
};

// The lock of `dir` for a program that writes there and must not share it
// (norbix-tool demo): one call, the held lock or why not.
LockResult lock_data_directory(const std::filesystem::path& dir, DirectoryLock& lock);

}  // namespace norbix::records
