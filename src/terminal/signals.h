// Signals that ask a full-screen program to stop, to suspend or to redraw,
// turned into events its key loop waits for beside its input.
//
// While a SignalWatch exists the stop signals (SIGHUP, SIGTERM, SIGINT,
// SIGQUIT) and SIGTSTP and SIGCONT are blocked for the process and read,
// one by one, from a signalfd descriptor: nothing of the program runs
// inside a signal handler, and a stop request that arrives while the
// program is busy waits until the key loop asks for it.  SIGWINCH is
// blocked too, except during wait(), so a resize can never slip in between
// the terminal library's check for one and the wait (its own handler then
// sees it).
//
// A stop signal the process was started with ignored (nohup) stays ignored.
// The others get a do-nothing handler, so that a terminal library set up
// after the watch does not put in handlers of its own that would end the
// program behind its back.
//
// Only one SignalWatch may exist at a time.  The program has one thread.
#pragma once

#include <memory>
#include <string>

namespace norbix {

struct SignalEvent {
  enum class Kind {
    kNone,     // nothing arrived
    kStop,     // SIGHUP, SIGTERM, SIGINT or SIGQUIT: the program is told to end
    kSuspend,  // SIGTSTP: stop as Ctrl-Z would
    kResume,   // SIGCONT: continued after a stop; the screen must be redrawn
  };
  Kind kind = Kind::kNone;
  int signal = 0;  // the signal number (0 with kNone)
};

enum class WaitResult {
  kInput,        // the input descriptor is readable
  kSignal,       // a watched signal arrived: take it with next()
  kInterrupted,  // another signal (a resize) was handled; look for its effect
  kInputClosed,  // the input descriptor hung up or failed
};

class SignalWatch {
 public:
  // Blocks and watches the signals.  Null, with the reason in `error`,
  // when the system refuses (the signal state is then left as it was).
  static std::unique_ptr<SignalWatch> open(std::string& error);

  // Drops signals that arrived and were not taken (so that none of them
  // acts once unblocked), then puts the handlers and the signal mask back.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The next signal that arrived, without waiting; kNone when there is none.
  SignalEvent next();

  // Waits until `input_fd` is readable or hangs up, a watched signal
  // arrives, or another signal is handled.  A negative input_fd waits for
  // signals only.
  WaitResult wait(int input_fd);

  // Whether suspend_process() would really stop the process: SIGTSTP was
  // not ignored at the start, and the process group is not orphaned.
  bool can_suspend() const;

  // Stops the process as the terminal's Ctrl-Z would, and returns once it
  // is continued.  In an orphaned process group, where nobody could
  // continue it, the system does not stop it and this returns at once.
  void suspend_process();

 private:
  struct State;
  explicit SignalWatch(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace norbix
