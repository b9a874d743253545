// Driving the real norbix on a pseudo-terminal for the end-to-end
// benchmarks (the tests' harness, tests/e2e/vterm_session.h), and what the
// kernel knows about the process.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "screen/keys.h"
#include "vterm_session.h"

namespace norbix::bench {

// norbix of the build directory on an 80 x 25 xterm-256color, with its data
// in `data` (NORBIX_DATA_DIR).
e2e::SessionOptions norbix_options(const std::filesystem::path& data);

// A session driven step by step.  The first step that fails (a text that
// does not appear in time) is kept, and every later step does nothing, so a
// benchmark can run its whole script and then report what went wrong.
class Driver {
 public:
  explicit Driver(e2e::VtermSession& session) : s_(session) {}

  bool ok() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }
  e2e::VtermSession& session() { return s_; }

  void key(Key k);
  void type(std::string_view text);
  // Waits for `text` anywhere on the screen.
  bool wait(std::string_view text);
  // Marks the session as failed with `why` (when it has not failed yet).
  void fail(const std::string& why);
  // Names the part of the script that follows, for the failure message.
  void step(std::string name) { step_ = std::move(name); }

  // From the welcome screen to the main menu: the drive "1. Current
  // Drive\Path" and today's date 03/15/91 (the newest month of the data).
  void to_main_menu();

  // Waits until the program has answered what was sent: first until output
  // arrives (at most `first_ms`), then until none has come for `quiet_ms`.
  void settle(int first_ms = 1000, int quiet_ms = 60);
  // The bytes the program writes in answer to one key, once it is settled.
  std::size_t bytes_for_key(Key k);
  // Sends the key and waits until a whole sixel image (ESC P ... ESC \)
  // has come after it: in a graphics mode the chart and its key line are
  // pixels, and the terminal's text shows nothing of them.
  void key_then_frame(Key k);

 private:
  e2e::VtermSession& s_;
  std::string failure_;
  std::string step_;
};

// The process id of a child of this process whose command name is `name`,
// or 0 when there is none.
pid_t child_named(std::string_view name);

// The peak resident memory of a running process in bytes (VmHWM), or 0 when
// it cannot be read.
double peak_resident_bytes(pid_t pid);

}  // namespace norbix::bench
