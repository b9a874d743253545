// The whole program, as main runs it, on a headless terminal that closes
// when its key script runs out (as if the user's terminal hung up at that
// moment), over a temporary data directory whose file calls go through a
// fault-injecting file system.
//
// Data: a user who started on 03/05/91 (active months DEC 90 .. MAR 91,
// month 0 in f1.dat), with WALKING and RUNNING as aerobic exercises 1 and
// 2 and BENCH PRESS as bodybuilding exercise 1; the four monthly files are
// empty.  Today is 03/05/91.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_setup.h"
#include "common/faulty_file_system.h"
#include "entry/aerobic_entry.h"
#include "entry/bodybuilding_entry.h"
#include "entry/physical_entry.h"
#include "kit/kit.h"
#include "lists/exercise_lists.h"
#include "shell/emergency_save.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell/run_program.h"
#include "store/create.h"
#include "store/images.h"
#include "terminal/terminal_headless.h"

namespace norbix::testing {

using Bytes = std::vector<std::uint8_t>;

// A headless terminal that closes at the first key wait after its script:
// read_key then throws TerminalClosed with `signal` (0: the terminal went
// away without a signal), and again at every later call.
class ClosingTerminal : public HeadlessTerminal {
 public:
  Key read_key() override {
    if (!closed_ && keys_left() == 0) {
      closed_ = signal;
      screen_at_close = screen();
    }
    if (closed_) throw TerminalClosed(*closed_);
    return HeadlessTerminal::read_key();
  }
  std::optional<int> closed() const override { return closed_; }

  int signal = SIGTERM;
  ScreenBuffer screen_at_close;  // what the user saw when it closed

 private:
  std::optional<int> closed_;
};

inline store::MasterImage rig_master() {
  store::NewUser user;
  user.first_name = "ANN";
  user.middle_initial = "B";
  user.last_name = "COOK";
  user.birth_date_text = "05/10/60";
  user.start_date_text = "03/05/91";
  store::MasterImage pty = store::create_master_image(user).value();
  const store::ListEntry walking = store::aerobic_list(pty, 0);
  walking.set_personal_no(1);
  walking.set_master_no(1);
  walking.set_name("WALKING");
  const store::ListEntry running = store::aerobic_list(pty, 1);
  running.set_personal_no(2);
  running.set_master_no(7);
  running.set_name("RUNNING");
  const store::ListEntry bench = store::bodybuilding_list(pty, 0);
  bench.set_personal_no(1);
  bench.set_master_no(1);
  bench.set_name("BENCH PRESS");
  return pty;
}

class ProgramRig {
 public:
  ProgramRig() {
    term.keep_history = true;
    program->files = &files;
    program->program_dir = data.path();
    program->executable_dir = data.path();
    program->system_date = [](int& m, int& d, int& y) {
      m = 3;
      d = 5;
      y = 1991;
    };
  }

  std::filesystem::path file(const std::string& name) const { return data.path() / name; }
  Bytes bytes(const std::string& name) const { return read_bytes(file(name)); }
  void put(const std::string& name, const Bytes& b) const { write_bytes(file(name), b); }

  // The rig's user on the disk: fty.dat and four empty monthly files.
  void put_files(const store::MasterImage& pty = rig_master()) const {
    put("fty.dat", Bytes(pty.bytes.begin(), pty.bytes.end()));
    for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
      put(name, Bytes(store::esize, 0));
    }
  }

  // Keys from the welcome screen to the main menu (drive: the program's
  // own directory; today's date accepted).
  void start_keys() { term.push({' ', ' ', keys::kEnter, keys::kEnter}); }
  void type(const char* text) { term.type(text); }
  void push(std::initializer_list<Key> ks) { term.push(ks); }

  static ScreenTable screens() {
    ScreenTable t;
    t.aerobic = [](Program& p, int months, int drive) { enter_aerobic_data(p, months, drive); };
    t.bodybuilding = [](Program& p, int months, int drive) {
      enter_bodybuilding_data(p, months, drive);
    };
    t.physical = [](Program& p, int months, int drive) { enter_physical_data(p, months, drive); };
    t.chart_setup = [](Program& p, int months, int drive) { select_charts(p, months, drive); };
    t.exercise_lists = [](Program& p) { maintain_exercise_lists(p); };
    return t;
  }

  // Runs the program as main does and returns its exit status.
  int run() {
    try {
      return run_program(*program, screens());
    } catch (const TerminalClosed& closed) {
      return save_after_terminal_closed(*program, closed);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
  }

  // Whether any screen seen while a key was awaited showed `text`, the one
  // the terminal closed on included.
  bool ever_seen(const std::string& text) const {
    auto shows = [&text](const ScreenBuffer& s) {
      for (int r = 0; r < ScreenBuffer::kRows; ++r) {
        if (s.row_text(r).find(text) != std::string::npos) return true;
      }
      return false;
    };
    for (const ScreenBuffer& s : term.history()) {
      if (shows(s)) return true;
    }
    return term.closed() && shows(term.screen_at_close);
  }

  ClosingTerminal term;
  Kit kit{term, false};
  FaultyFileSystem files;
  TempDir data;
  std::unique_ptr<Program> program = std::make_unique<Program>(kit);
};

}  // namespace norbix::testing
