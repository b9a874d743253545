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

#include "common/faulty_file_system.h"

namespace norbix::records {
namespace {

using testing::TempDir;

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

TEST(DirectoryLock, NoLockWhereNoneCanBeHadWithoutBlocking) {
  TempDir dir;
  DirectoryLock lock;
  const LockResult missing = lock.take(dir.path() / "nowhere");
  EXPECT_EQ(missing.outcome, LockOutcome::kUnavailable);
  EXPECT_EQ(missing.error, ENOENT);

  // A FIFO in the lock file's place must not hang the taker.
  TempDir fifo_dir;
  ASSERT_EQ(::mkfifo((fifo_dir.path() / kLockFileName).c_str(), 0600), 0);
  EXPECT_EQ(lock.take(fifo_dir.path()).outcome, LockOutcome::kUnavailable);
  EXPECT_FALSE(lock.held());

  // Nor may a link send the lock file elsewhere.
  TempDir link_dir;
  std::filesystem::create_symlink(dir.path() / "elsewhere", link_dir.path() / kLockFileName);
  EXPECT_EQ(lock.take(link_dir.path()).outcome, LockOutcome::kUnavailable);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
}

}  // namespace
}  // namespace norbix::records
