#include "terminal/signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace norbix {
namespace {

constexpr std::array<int, 4> kStopSignals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

// Installed so that the disposition is no longer the default: a terminal
// library only puts in its own handlers (which end the program at once)
// where it finds the default.  The signals are blocked while it is
// installed, so it never runs.
void ignore_blocked_signal(int) {}

bool is_ignored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Whether the process group is orphaned, so that the system would not stop
// it on SIGTSTP: its parent is outside its session or in its own group.
// Only this process's parent is looked at (another member of the group
// would have the same one, a shell's pipeline); when the parent cannot be
// asked, the group counts as one that can be stopped.
bool group_is_orphaned() {
  const pid_t parent = getppid();
  const pid_t parent_group = getpgid(parent);
  const pid_t parent_session = getsid(parent);
  if (parent_group < 0 || parent_session < 0) return false;
  return parent_session != getsid(0) || parent_group == getpgrp();
}

}  // namespace

struct SignalWatch::State {
  int fd = -1;
  sigset_t watched{};    // read through fd
  sigset_t old_mask{};   // the mask before the watch
  sigset_t wait_mask{};  // the mask while wait() waits: SIGWINCH let through
  bool suspend_allowed = true;
  // Handlers replaced by the watch, put back at the end.
  std::array<int, 5> replaced_signals{};
  std::array<struct sigaction, 5> replaced{};
  int replaced_count = 0;
};

SignalWatch::SignalWatch(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<SignalWatch> SignalWatch::open(std::string& error) {
  auto s = std::make_unique<State>();
  sigemptyset(&s->watched);
  for (const int sig : kStopSignals) {
    if (!is_ignored(sig)) sigaddset(&s->watched, sig);
  }
  // A shell without job control starts its programs with SIGTSTP ignored:
  // nobody would continue a stopped program, so Ctrl-Z does not stop it.
  s->suspend_allowed = !is_ignored(SIGTSTP);
  if (s->suspend_allowed) sigaddset(&s->watched, SIGTSTP);
  sigaddset(&s->watched, SIGCONT);

  sigset_t blocked = s->watched;
  sigaddset(&blocked, SIGWINCH);
  if (sigprocmask(SIG_BLOCK, &blocked, &s->old_mask) != 0) {
    error = std::string("cannot block signals: ") + std::strerror(errno);
    return nullptr;
  }
  s->fd = signalfd(-1, &s->watched, SFD_NONBLOCK | SFD_CLOEXEC);
  if (s->fd < 0) {
    error = std::string("cannot watch signals: ") + std::strerror(errno);
    sigprocmask(SIG_SETMASK, &s->old_mask, nullptr);
    return nullptr;
  }
  sigprocmask(SIG_SETMASK, nullptr, &s->wait_mask);
  if (sigismember(&s->old_mask, SIGWINCH) == 0) sigdelset(&s->wait_mask, SIGWINCH);

  for (const int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGTSTP}) {
    if (sigismember(&s->watched, sig) != 1) continue;
    struct sigaction quiet {};
    quiet.sa_handler = ignore_blocked_signal;
    sigemptyset(&quiet.sa_mask);
    const int i = s->replaced_count;
    if (sigaction(sig, &quiet, &s->replaced[static_cast<std::size_t>(i)]) == 0) {
      s->replaced_signals[static_cast<std::size_t>(i)] = sig;
      ++s->replaced_count;
    }
  }
  return std::unique_ptr<SignalWatch>(new SignalWatch(std::move(s)));
}

SignalWatch::~SignalWatch() {
  State& s = *state_;
  // Whatever arrived and was not taken is dropped here: unblocked, a stop
  // signal would end the program with its default action halfway through
  // its own orderly ending.
  while (next().kind != SignalEvent::Kind::kNone) {
  }
  for (int i = 0; i < s.replaced_count; ++i) {
    sigaction(s.replaced_signals[static_cast<std::size_t>(i)],
              &s.replaced[static_cast<std::size_t>(i)], nullptr);
  }
  close(s.fd);
  sigprocmask(SIG_SETMASK, &s.old_mask, nullptr);
}

SignalEvent SignalWatch::next() {
  State& s = *state_;
  for (;;) {
    signalfd_siginfo info{};
    const ssize_t n = read(s.fd, &info, sizeof info);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof info)) return {};
    const int sig = static_cast<int>(info.ssi_signo);
    switch (sig) {
      case SIGHUP:
      case SIGTERM:
      case SIGINT:
      case SIGQUIT:
        return {SignalEvent::Kind::kStop, sig};
      case SIGTSTP:
        return {SignalEvent::Kind::kSuspend, sig};
      case SIGCONT:
        return {SignalEvent::Kind::kResume, sig};
      default:
        continue;  // not one of ours; cannot happen with the set given
    }
  }
}

WaitResult SignalWatch::wait(int input_fd) {
  State& s = *state_;
  std::array<pollfd, 2> fds{};
  fds[0] = pollfd{s.fd, POLLIN, 0};
  fds[1] = pollfd{input_fd, POLLIN, 0};
  const nfds_t count = input_fd >= 0 ? 2 : 1;
  const int r = ppoll(fds.data(), count, nullptr, &s.wait_mask);
  if (r < 0) return WaitResult::kInterrupted;  // EINTR: a resize was handled
  // Signals first, so that a flood of input cannot hold a stop request up.
  if ((fds[0].revents & POLLIN) != 0) return WaitResult::kSignal;
  if (count == 2) {
    if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return WaitResult::kInputClosed;
    if ((fds[1].revents & POLLIN) != 0) return WaitResult::kInput;
  }
  return WaitResult::kInterrupted;
}

bool SignalWatch::can_suspend() const {
  return state_->suspend_allowed && !group_is_orphaned();
}

void SignalWatch::suspend_process() {
  State& s = *state_;
  if (!s.suspend_allowed) return;
  // SIGTSTP with its default action, let through for a moment: the system
  // stops the process here, unless its group is orphaned.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction before {};
  sigaction(SIGTSTP, &stop, &before);
  sigset_t only_tstp;
  sigemptyset(&only_tstp);
  sigaddset(&only_tstp, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only_tstp, nullptr);
  // Continued (or never stopped).
  sigprocmask(SIG_BLOCK, &only_tstp, nullptr);
  sigaction(SIGTSTP, &before, nullptr);
}

}  // namespace norbix
