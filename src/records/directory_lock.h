// The lock that keeps two programs from using one data directory at once.
//
// The lock is on the data directory itself: flock(LOCK_EX) on a descriptor
// of the directory (open(dir, O_RDONLY | O_DIRECTORY)).  Nothing put in the
// directory can defeat it: a lock file replaced, deleted, turned into a
// link, a FIFO or a directory changes nothing, since no second taker can
// lock the same directory while the first holds it.  The kernel drops the
// lock when the holder ends in any way (a crash or SIGKILL included), so a
// copy that finds it held by a dead process simply takes it.
//
// ".norbix.lock" in the directory is only a note: the holder's process id,
// for the "in use" message.  The holder writes it (made kPrivateFileMode,
// replacing a link or FIFO in its place); a taker that is refused reads it.
// The holder also takes an open file description lock on that note, which
// keeps out an older copy of the program that locked only the note.
//
// Advisory only: programs that read without it (norbix-tool check, export,
// chart) are not stopped; everything that writes the data files takes it,
// and nothing writes without it.
#pragma once

#include <filesystem>
#include <string>

namespace norbix::records {

inline constexpr const char* kLockFileName = ".norbix.lock";

enum class LockOutcome {
  kHeld,         // the directory is ours until release()
  kInUse,        // another process holds it; holder tells which
  kUnavailable,  // no lock could be had (no such directory, one that cannot
                 // be opened, no locks on this file system); error says why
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

  bool held() const { return dir_fd_ >= 0; }
  // The directory held; empty when none is.
  const std::filesystem::path& directory() const { return dir_; }

 private:
  int dir_fd_ = -1;   // the directory, flock()ed
  int note_fd_ = -1;  // the note, when it could be written
  std::filesystem::path dir_;
};

// The lock of `dir` for a program that writes there and must not share it
// (norbix-tool demo, import): one call, the held lock or why not.
LockResult lock_data_directory(const std::filesystem::path& dir, DirectoryLock& lock);

// "in use by process 123" / "cannot be locked: <reason>": why `result` is
// no lock, for messages; empty for kHeld.
std::string lock_refusal(const LockResult& result);

}  // namespace norbix::records
