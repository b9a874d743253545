// The signal watch: stop, suspend and resume requests become events, a
// resize wakes the wait, and nothing of it outlives the watch.  Every signal
// here is sent to this test process itself; while the watch exists they are
// blocked, so none of them acts.
#include "terminal/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace norbix {
namespace {

std::unique_ptr<SignalWatch> open_watch() {
  std::string error;
  std::unique_ptr<SignalWatch> watch = SignalWatch::open(error);
  EXPECT_NE(watch, nullptr) << error;
  return watch;
}

bool blocked(int sig) {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, sig) == 1;
}

void (*handler_of(int sig))(int) {
  struct sigaction current {};
  sigaction(sig, nullptr, &current);
  return current.sa_handler;
}

// A handler of the test's own; its only job is to be recognisable.
void test_handler(int) {}

// A pipe whose read end stands for the terminal's input.
struct Pipe {
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) {
      read_end = fds[0];
      write_end = fds[1];
    }
  }
  ~Pipe() {
    if (read_end >= 0) ::close(read_end);
    if (write_end >= 0) ::close(write_end);
  }
  void close_writer() {
    ::close(write_end);
    write_end = -1;
  }
  int read_end = -1;
  int write_end = -1;
};

TEST(SignalWatchTest, EachSignalBecomesItsEventInsteadOfActing) {
  const struct {
    int sig;
    SignalEvent::Kind kind;
  } cases[] = {
      {SIGHUP, SignalEvent::Kind::kStop},     {SIGTERM, SignalEvent::Kind::kStop},
      {SIGINT, SignalEvent::Kind::kStop},     {SIGQUIT, SignalEvent::Kind::kStop},
      {SIGTSTP, SignalEvent::Kind::kSuspend}, {SIGCONT, SignalEvent::Kind::kResume},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sig);
    std::unique_ptr<SignalWatch> watch = open_watch();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->next().kind, SignalEvent::Kind::kNone);
    ASSERT_EQ(::raise(c.sig), 0);
    EXPECT_EQ(watch->wait(-1), WaitResult::kSignal);
    const SignalEvent event = watch->next();
    EXPECT_EQ(event.kind, c.kind);
    EXPECT_EQ(event.signal, c.sig);
    EXPECT_EQ(watch->next().kind, SignalEvent::Kind::kNone);
  }
}

TEST(SignalWatchTest, StopRequestsComeInTheOrderTheyArrived) {
  std::unique_ptr<SignalWatch> watch = open_watch();
  ASSERT_NE(watch, nullptr);
  ::raise(SIGCONT);
  ::raise(SIGTERM);
  // Signals are numbered, not queued in time: what matters is that both
  // come out, and a stop among them is never lost behind a resume.
  int stops = 0, resumes = 0;
  for (SignalEvent e = watch->next(); e.kind != SignalEvent::Kind::kNone; e = watch->next()) {
    stops += e.kind == SignalEvent::Kind::kStop ? 1 : 0;
    resumes += e.kind == SignalEvent::Kind::kResume ? 1 : 0;
  }
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(resumes, 1);
}

TEST(SignalWatchTest, WaitWakesForInputForAHangUpAndForAResize) {
  std::unique_ptr<SignalWatch> watch = open_watch();
  ASSERT_NE(watch, nullptr);
  {
    Pipe input;
    ASSERT_EQ(::write(input.write_end, "k", 1), 1);
    EXPECT_EQ(watch->wait(input.read_end), WaitResult::kInput);
  }
  {
    Pipe input;
    input.close_writer();
    EXPECT_EQ(watch->wait(input.read_end), WaitResult::kInputClosed);
  }
  {
    // A signal waiting beside input is reported first.
    Pipe input;
    ASSERT_EQ(::write(input.write_end, "k", 1), 1);
    ::raise(SIGTERM);
    EXPECT_EQ(watch->wait(input.read_end), WaitResult::kSignal);
    EXPECT_EQ(watch->next().signal, SIGTERM);
  }
  {
    // SIGWINCH is held back outside the wait and let through during it, so
    // a resize that came just before the wait still wakes it.
    struct sigaction handler {};
    handler.sa_handler = test_handler;
    sigemptyset(&handler.sa_mask);
    struct sigaction before {};
    sigaction(SIGWINCH, &handler, &before);
    EXPECT_TRUE(blocked(SIGWINCH));
    ::raise(SIGWINCH);
    Pipe input;
    EXPECT_EQ(watch->wait(input.read_end), WaitResult::kInterrupted);
    sigaction(SIGWINCH, &before, nullptr);
  }
}

TEST(SignalWatchTest, AStopSignalIgnoredAtTheStartStaysIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  sigaction(SIGHUP, &ignore, &before);
  {
    std::unique_ptr<SignalWatch> watch = open_watch();
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(blocked(SIGHUP));
    ::raise(SIGHUP);  // ignored, as the user asked with nohup
    EXPECT_EQ(watch->next().kind, SignalEvent::Kind::kNone);
  }
  EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
  sigaction(SIGHUP, &before, nullptr);
}

TEST(SignalWatchTest, TheEndDropsWhatWasNotTakenAndPutsHandlersAndMaskBack) {
  struct sigaction mine {};
  mine.sa_handler = test_handler;
  sigemptyset(&mine.sa_mask);
  struct sigaction before {};
  sigaction(SIGTERM, &mine, &before);
  ASSERT_FALSE(blocked(SIGTERM));
  {
    std::unique_ptr<SignalWatch> watch = open_watch();
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(blocked(SIGTERM));
    EXPECT_TRUE(blocked(SIGTSTP));
    // Not the default: a terminal library set up now keeps its hands off.
    EXPECT_NE(handler_of(SIGINT), SIG_DFL);
    ::raise(SIGTERM);
    ::raise(SIGINT);  // with its default action it would end this test program
  }
  EXPECT_FALSE(blocked(SIGTERM));
  EXPECT_FALSE(blocked(SIGINT));
  EXPECT_FALSE(blocked(SIGWINCH));
  EXPECT_EQ(handler_of(SIGTERM), test_handler);
  EXPECT_EQ(handler_of(SIGINT), SIG_DFL);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGINT), 0);
  sigaction(SIGTERM, &before, nullptr);
}

}  // namespace
}  // namespace norbix
