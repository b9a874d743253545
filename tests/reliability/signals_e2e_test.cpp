// The real norbix on a pseudo-terminal, told to stop or losing its terminal
// in the middle of data entry, suspended with Ctrl-Z and resized: what the
// user accepted is in the files afterwards, the terminal is given back, and
// a suspended program comes back with its screen redrawn.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "norbix_session.h"
#include "program_rig.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

using norbix::testing::Bytes;
using norbix::testing::read_bytes;
using norbix::testing::TempDir;

void put_files(const std::filesystem::path& dir) {
  EXPECT_TRUE(write_data_files(dir, testing::rig_master())) << dir;
}

SessionOptions norbix_on(const std::filesystem::path& dir) {
  SessionOptions o;
  o.program = build_dir() + "/norbix";
  o.env = {{"NORBIX_DATA_DIR", dir.string()}};
  return o;
}

// A field of a process's /proc/<pid>/stat line after the command name:
// 0 is the state letter, 1 the parent's pid.
std::string stat_field(pid_t pid, int field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream rest(line.substr(close + 2));
  std::string value;
  for (int i = 0; i <= field && rest >> value; ++i) {
  }
  return value;
}

// Whether `pid` descends from this test process (within a few generations).
bool descends_from_this_test(pid_t pid) {
  for (int depth = 0; depth < 4 && pid > 1; ++depth) {
    pid = static_cast<pid_t>(std::atoi(stat_field(pid, 1).c_str()));
    if (pid == getpid()) return true;
  }
  return false;
}

// The norbix this test started (directly, or under a shell).
pid_t norbix_pid() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t found = -1;
  while (dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name == "norbix" && descends_from_this_test(pid)) found = pid;
  }
  closedir(proc);
  return found;
}

// Waits (up to 10 s) for the process to be in state `state` ("T" stopped).
bool wait_for_state(VtermSession& s, pid_t pid, const std::string& state) {
  for (int i = 0; i < 500; ++i) {
    if (stat_field(pid, 0) == state) return true;
    s.pump(20);
  }
  return false;
}

// Opening screens, today 03/05/91, UPDATE RECORDS / 1. AEROBICS on that
// date, no preload; THR 30 typed and accepted for WALKING, and 2.5 typed in
// DS but not accepted.
void enter_a_value(VtermSession& s) {
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "030591"));
  WAIT_FOR(s, "1. AEROBICS");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "Data Entry Date:");
  s.type("030591");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "PRELOAD DATA?");
  s.type("n");
  WAIT_FOR(s, "*** AEROBIC EXERCISE ***");
  WAIT_FOR(s, "WALKING");
  s.type("30");
  s.send_key(keys::kEnter);
  // THR taken: the distance field is current, with its help line.
  WAIT_FOR(s, "DS =  Units of distance.");
  s.type("2.5");
  WAIT_FOR(s, "2 .5");  // as the field shows it while it is edited
}

store::ConstAerobicEntry walking_on_the_5th(const store::MonthlyImage& image) {
  return store::day_record(image, 4).aerobic(0);
}

void expect_value_saved(const std::filesystem::path& dir) {
  const Bytes monthly = read_bytes(dir / "f1.dat");
  ASSERT_EQ(monthly.size(), store::esize);
  store::MonthlyImage image;
  std::copy(monthly.begin(), monthly.end(), image.bytes.begin());
  EXPECT_EQ(walking_on_the_5th(image).thr(), 30);
  EXPECT_EQ(walking_on_the_5th(image).ds(), 0) << "a value never accepted was saved";
  const Bytes master = read_bytes(dir / "fty.dat");
  ASSERT_EQ(master.size(), store::tysize);
  store::MasterImage pty;
  std::copy(master.begin(), master.end(), pty.bytes.begin());
  EXPECT_EQ(store::master_fields(pty).last_saved_date(), "03/05/91");
  // The last value entered, kept in the master file with the day.
  EXPECT_EQ(store::aerobic_marks(pty, 3, 0).thr(), 30);
}

TEST(SignalsE2eTest, StoppedOrHungUpInTheMiddleOfDataEntryTheAcceptedValueIsSaved) {
  const struct {
    const char* what;
    bool ignore_hangup;
    int signal;  // sent by the test; 0: the terminal is closed instead
    int status;
    const char* message;  // on the terminal afterwards ("" when it is gone)
  } cases[] = {
      {"SIGTERM", false, SIGTERM, 143, "norbix: ended by SIGTERM; saved f1.dat and fty.dat"},
      {"SIGINT", false, SIGINT, 130, "norbix: ended by SIGINT; saved f1.dat and fty.dat"},
      {"SIGQUIT", false, SIGQUIT, 131, "norbix: ended by SIGQUIT; saved f1.dat and fty.dat"},
      // The hang-up signal, or the end of the input, whichever the program
      // sees first: both are the terminal going away.
      {"the terminal closed", false, 0, 129, ""},
      {"the terminal closed, SIGHUP ignored", true, 0, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    put_files(dir.path());
    SessionOptions o = norbix_on(dir.path());
    o.ignore_hangup = c.ignore_hangup;
    VtermSession s(o);
    ASSERT_NO_FATAL_FAILURE(enter_a_value(s));
    if (c.signal != 0) {
      const pid_t pid = norbix_pid();
      ASSERT_GT(pid, 0);
      kill(pid, c.signal);
    } else {
      s.hang_up();
    }
    const std::optional<int> status = s.wait_exit();
    if (c.signal == 0 && !c.ignore_hangup && status == 1) {
      SUCCEED() << "the end of the input was seen before SIGHUP";
    } else {
      EXPECT_EQ(status, c.status);
    }
    if (*c.message != '\0') {
      EXPECT_TRUE(s.wait_for_text(c.message)) << s.screen_text();
      // The terminal was given back: the main screen, not the program's.
      EXPECT_EQ(s.output().rfind("\x1b[?1049l"), s.output().rfind("\x1b[?1049"));
    }
    expect_value_saved(dir.path());
    EXPECT_TRUE(testing::temporary_files(dir.path()).empty());
  }
}

// Accepts the distance being typed, leaves data entry saving, and EXIT:
// the program ends normally.
void accept_save_and_exit(VtermSession& s) {
  s.send_key(keys::kEnter);
  s.send_key(keys::kF10);
  ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
}

void expect_both_values_saved(const std::filesystem::path& dir) {
  const Bytes monthly = read_bytes(dir / "f1.dat");
  ASSERT_EQ(monthly.size(), store::esize);
  store::MonthlyImage image;
  std::copy(monthly.begin(), monthly.end(), image.bytes.begin());
  EXPECT_EQ(walking_on_the_5th(image).thr(), 30);
  EXPECT_EQ(walking_on_the_5th(image).ds(), 25);
}

TEST(SignalsE2eTest, CtrlZSuspendsAndTheScreenIsRedrawnOnResume) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "skipped: no /bin/bash to suspend under";
  const struct {
    const char* what;
    bool by_key;  // Ctrl-Z typed, or SIGTSTP sent
  } cases[] = {{"Ctrl-Z", true}, {"SIGTSTP", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    put_files(dir.path());
    // Under a shell with job control, as a user runs it: the shell takes
    // the terminal back while norbix is stopped, waits for a line, and
    // brings it back with fg.
    SessionOptions o = norbix_on(dir.path());
    o.env.emplace_back("NORBIX", o.program);
    o.program = "/bin/bash";
    o.args = {"--norc", "--noprofile", "-c",
              "set -m; \"$NORBIX\"; echo STOPPED-HERE; read -r line; fg; exit $?"};
    VtermSession s(o);
    ASSERT_NO_FATAL_FAILURE(enter_a_value(s));
    const pid_t pid = norbix_pid();
    ASSERT_GT(pid, 0);
    if (c.by_key) {
      s.send("\x1a");
    } else {
      kill(pid, SIGTSTP);
    }
    ASSERT_TRUE(wait_for_state(s, pid, "T")) << "norbix did not stop";
    // Stopped, it has given the terminal back to the shell.
    WAIT_FOR(s, "STOPPED-HERE");
    EXPECT_FALSE(s.wait_for_text("*** AEROBIC EXERCISE ***", 0)) << s.screen_text();

    const std::size_t before_resume = s.output().size();
    s.send("\r");  // the shell's fg
    WAIT_FOR(s, "*** AEROBIC EXERCISE ***");
    // Back on its screen, the keyboard makes no signals again.
    EXPECT_EQ(s.signal_keys_on(), false);
    // Every cell was sent again, the unchanged ones too, and the field
    // being typed in kept what it held.
    EXPECT_NE(s.output().find("AEROBIC EXERCISE", before_resume), std::string::npos);
    EXPECT_TRUE(s.wait_for_text("2 .5")) << s.screen_text();

    ASSERT_NO_FATAL_FAILURE(accept_save_and_exit(s));
    EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();
    expect_both_values_saved(dir.path());
  }
}

// A program whose process group nobody could continue (its parent is
// outside its session, as here) is not stopped by the system; Ctrl-Z then
// only redraws, and the program goes on.
TEST(SignalsE2eTest, CtrlZWhereNobodyCouldContinueTheProgramLeavesItRunning) {
  TempDir dir;
  put_files(dir.path());
  VtermSession s(norbix_on(dir.path()));
  ASSERT_NO_FATAL_FAILURE(enter_a_value(s));
  const std::size_t before = s.output().size();
  s.send("\x1a");
  ASSERT_TRUE(s.wait_for_text("*** AEROBIC EXERCISE ***"));
  for (int i = 0; i < 100 && s.output().find("AEROBIC EXERCISE", before) == std::string::npos;
       ++i) {
    s.pump(50);
  }
  EXPECT_NE(s.output().find("AEROBIC EXERCISE", before), std::string::npos) << "not redrawn";
  EXPECT_TRUE(s.wait_for_text("2 .5")) << s.screen_text();
  ASSERT_NO_FATAL_FAILURE(accept_save_and_exit(s));
  EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();
  expect_both_values_saved(dir.path());
}

// Ctrl-C, Ctrl-\ and Ctrl-Z are keys while the program's screen is up, also
// in a storm of them where a Ctrl-Z cannot stop the program: none of them
// may become a signal that ends it without saving.
TEST(SignalsE2eTest, TheKeyboardMakesNoSignalsWhileTheScreenIsUp) {
  TempDir dir;
  put_files(dir.path());
  VtermSession s(norbix_on(dir.path()));
  ASSERT_NO_FATAL_FAILURE(enter_a_value(s));
  EXPECT_EQ(s.signal_keys_on(), false);
  // Each Ctrl-Z is followed, a moment later, by a Ctrl-\ and a Ctrl-C, so
  // that some of them come while the Ctrl-Z is being handled.
  for (int i = 0; i < 300; ++i) {
    s.send("\x1a");
    s.pump(i % 4);
    s.send("\x1c\x03");
  }
  s.pump(500);
  ASSERT_TRUE(s.wait_for_text("*** AEROBIC EXERCISE ***")) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text("2 .5")) << s.screen_text();
  EXPECT_EQ(s.signal_keys_on(), false);
  ASSERT_NO_FATAL_FAILURE(accept_save_and_exit(s));
  EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();
  expect_both_values_saved(dir.path());
}

TEST(SignalsE2eTest, AResizeInTheMiddleOfAFormRedrawsIt) {
  TempDir dir;
  put_files(dir.path());
  VtermSession s(norbix_on(dir.path()));
  ASSERT_NO_FATAL_FAILURE(enter_a_value(s));
  s.resize(20, 70);
  WAIT_FOR(s, "Norbix needs a terminal of at least 80 columns by 25 rows.");
  s.resize(30, 100);
  WAIT_FOR(s, "*** AEROBIC EXERCISE ***");
  EXPECT_TRUE(s.wait_for_text("2 .5")) << s.screen_text();
  const pid_t pid = norbix_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(s.wait_exit(), 143);
  expect_value_saved(dir.path());
}

}  // namespace
}  // namespace norbix::e2e
