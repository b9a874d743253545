// The data directory's lock on a real directory: one holder at a time, a
// second taker told who holds it, and the kernel's release when the holder
// dies.
#include "records/directory_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "common/faulty_file_system.h"

namespace norbix::records {
namespace {

using testing::TempDir;

void write_text(const std::filesystem::path& path, const char* text) {
  std::ofstream(path) << text;
}

// A child process that takes the lock of `dir`, says so on a pipe and waits
// to be killed.
class LockingChild {
 public:
  explicit LockingChild(const std::filesystem::path& dir) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      DirectoryLock lock;
      const char held = lock.take(dir).outcome == LockOutcome::kHeld ? 'y' : 'n';
      [[maybe_unused]] const ssize_t n = ::write(ready[1], &held, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    while (::read(ready[0], &held, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    held_ = held == 'y';
  }
  ~LockingChild() { end(); }

  pid_t pid() const { return pid_; }
  bool held() const { return held_; }
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

TEST(DirectoryLock, ASecondTakerLearnsTheHolderAndGetsItOnceTheHolderDies) {
  TempDir dir;
  LockingChild child(dir.path());
  ASSERT_GT(child.pid(), 0);
  ASSERT_TRUE(child.held());

  DirectoryLock lock;
  const LockResult refused = lock.take(dir.path());
  EXPECT_EQ(refused.outcome, LockOutcome::kInUse);
  EXPECT_EQ(refused.holder, child.pid());
  EXPECT_FALSE(lock.held());

  // Killed: no clean-up ran, and the lock is free all the same.
  child.end();
  EXPECT_EQ(lock.take(dir.path()).outcome, LockOutcome::kHeld);
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(lock.directory(), dir.path());
}

TEST(DirectoryLock, OneHolderAtATimeAlsoInOneProcess) {
  TempDir dir;
  DirectoryLock first;
  ASSERT_EQ(first.take(dir.path()).outcome, LockOutcome::kHeld);
  DirectoryLock second;
  const LockResult refused = second.take(dir.path());
  EXPECT_EQ(refused.outcome, LockOutcome::kInUse);
  EXPECT_EQ(refused.holder, ::getpid());

  // Moving the lock keeps it held; releasing it frees the directory.
  DirectoryLock moved = std::move(first);
  EXPECT_TRUE(moved.held());
  EXPECT_FALSE(first.held());  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_EQ(second.take(dir.path()).outcome, LockOutcome::kInUse);
  moved.release();
  EXPECT_EQ(second.take(dir.path()).outcome, LockOutcome::kHeld);

  // Taking another directory gives up the first.
  TempDir other;
  EXPECT_EQ(second.take(other.path()).outcome, LockOutcome::kHeld);
  DirectoryLock third;
  EXPECT_EQ(third.take(dir.path()).outcome, LockOutcome::kHeld);
}

TEST(DirectoryLock, NoLockWhereThereIsNoDirectory) {
  TempDir dir;
  DirectoryLock lock;
  const LockResult missing = lock.take(dir.path() / "nowhere");
  EXPECT_EQ(missing.outcome, LockOutcome::kUnavailable);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(lock_refusal(missing), "cannot be locked: No such file or directory");
  EXPECT_FALSE(lock.held());
}

// Whatever stands in the lock note's place, the directory ends locked by
// the first taker and refused to a second, and nothing outside the
// directory is written through a link.
TEST(DirectoryLock, WhateverIsInTheNotesPlaceTheDirectoryIsLockedOnce) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    void (*make)(const fs::path& dir, const fs::path& outside);
    int note_written;  // 1: the note holds the holder's id afterwards; 0: no
                       // note can be had; -1: either (root writes anywhere)
  } cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}, 1},
      {"a stale note of a dead process",
       [](const fs::path& d, const fs::path&) { write_text(d / kLockFileName, "999999\n"); }, 1},
      {"a dangling symbolic link",
       [](const fs::path& d, const fs::path& o) {
         fs::create_symlink(o / "elsewhere", d / kLockFileName);
       },
       1},
      {"a FIFO",
       [](const fs::path& d, const fs::path&) {
         ASSERT_EQ(::mkfifo((d / kLockFileName).c_str(), 0600), 0);
       },
       1},
      {"a directory",
       [](const fs::path& d, const fs::path&) { fs::create_directory(d / kLockFileName); }, 0},
      {"a read-only directory",
       [](const fs::path& d, const fs::path&) {
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
       },
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TempDir outside;
    c.make(dir.path(), outside.path());
    DirectoryLock first;
    ASSERT_EQ(first.take(dir.path()).outcome, LockOutcome::kHeld);
    DirectoryLock second;
    const LockResult refused = second.take(dir.path());
    EXPECT_EQ(refused.outcome, LockOutcome::kInUse);
    if (c.note_written >= 0) {
      EXPECT_EQ(refused.holder, c.note_written == 1 ? ::getpid() : 0);
    }
    EXPECT_FALSE(fs::exists(outside.path() / "elsewhere"));
    if (c.note_written == 1) {
      struct ::stat st {};
      ASSERT_EQ(::lstat((dir.path() / kLockFileName).c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
  }
}

// The note deleted or replaced under a running holder changes nothing: the
// lock is on the directory.
TEST(DirectoryLock, ANoteDeletedOrReplacedUnderTheHolderDoesNotFreeTheDirectory) {
  namespace fs = std::filesystem;
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "deleted");
    TempDir dir;
    LockingChild child(dir.path());
    ASSERT_TRUE(child.held());
    fs::remove(dir.path() / kLockFileName);
    if (replace) write_text(dir.path() / kLockFileName, "");
    DirectoryLock lock;
    EXPECT_EQ(lock.take(dir.path()).outcome, LockOutcome::kInUse);
    EXPECT_FALSE(lock.held());
    child.end();
    EXPECT_EQ(lock.take(dir.path()).outcome, LockOutcome::kHeld);
  }
}

}  // namespace
}  // namespace norbix::records
