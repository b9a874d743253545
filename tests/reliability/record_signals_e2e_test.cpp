// A new record accepted in an entry form, then the terminal closes
// (SIGHUP) or the program is told to stop (SIGTERM), with and without
// preload: the files hold the value with its marks and month figures, and
// norbix-tool check finds nothing.  And a value whose record notice is still
// open when the signal comes is not saved at all.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "program_rig.h"
#include "tool/check.h"
#include "tool/data_set.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

using norbix::testing::Bytes;
using norbix::testing::read_bytes;
using norbix::testing::TempDir;
using norbix::testing::write_bytes;

// ANN's files with marks to beat: WALKING THR first 10, highest 17, lowest
// 10, last 15; weight first 170, highest 179, lowest 160, last 175; BENCH
// PRESS weight first 100, highest 135, lowest 100, set 1 last 8 x 120.
void put_files(const std::filesystem::path& dir) {
  store::MasterImage pty = testing::rig_master();
  const store::AerobicEntry first = store::aerobic_marks(pty, store::mark_first, 0);
  first.set_thr(10);
  store::aerobic_marks(pty, store::mark_highest, 0).set_thr(17);
  store::aerobic_marks(pty, store::mark_lowest, 0).set_thr(10);
  store::aerobic_marks(pty, store::mark_last, 0).set_thr(15);
  store::aerobic_marks(pty, store::mark_last, 0).set_ds(25);
  store::physical_marks(pty, store::mark_first).set_value(0, 170);
  store::physical_marks(pty, store::mark_highest).set_value(0, 179);
  store::physical_marks(pty, store::mark_lowest).set_value(0, 160);
  store::physical_marks(pty, store::mark_last).set_value(0, 175);
  store::physical_marks(pty, store::mark_last).set_value(1, 20);
  store::bodybuilding_marks(pty, store::mark_first, 0).set_weight(0, 100);
  store::bodybuilding_marks(pty, store::mark_highest, 0).set_weight(0, 135);
  store::bodybuilding_marks(pty, store::mark_lowest, 0).set_weight(0, 100);
  store::bodybuilding_marks(pty, store::mark_last, 0).set_reps(0, 8);
  store::bodybuilding_marks(pty, store::mark_last, 0).set_weight(0, 120);
  write_bytes(dir / "fty.dat", Bytes(pty.bytes.begin(), pty.bytes.end()));
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    write_bytes(dir / name, Bytes(store::esize, 0));
  }
  // The master exercise lists, so that the check has everything it reads.
  for (const char* list : {"famlist.dat", "fbmlist.dat"}) {
    std::filesystem::copy_file(build_dir() + "/" + list, dir / list);
  }
}

pid_t norbix_child() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t found = -1;
  while (dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (name != "norbix" || close == std::string::npos) continue;
    if (std::atoi(line.substr(close + 4).c_str()) == getpid()) found = pid;
  }
  closedir(proc);
  return found;
}

template <class Image>
Image image_of(const std::filesystem::path& path) {
  Image image;
  const Bytes bytes = read_bytes(path);
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.bytes.size()), image.bytes.begin());
  return image;
}

std::string problems(const std::filesystem::path& dir) {
  const std::unique_ptr<tool::DataSet> data = tool::load_data_set(dir, build_dir());
  const tool::CheckResult r = tool::check_data_set(*data);
  std::string out;
  for (const std::string& s : r.sentences) out += s + "\n";
  return out;
}

enum class Screen { kAerobic, kPhysical, kBodybuilding };

struct Case {
  Screen screen;
  bool preload;
  int signal;
  bool answered;  // YES given before the signal; false: the notice is still open
};

struct ScreenKeys {
  const char* item;
  int downs;
  const char* heading;
  std::vector<const char*> typed;  // the last one is the new highest
};

ScreenKeys keys_of(Screen screen) {
  switch (screen) {
    case Screen::kAerobic:
      return {"1. AEROBICS", 0, "*** AEROBIC EXERCISE ***", {"20"}};
    case Screen::kPhysical:
      return {"3. PHYSICAL MEASUREMENTS", 2, "*** PHYSICAL DATA ***", {"190"}};
    case Screen::kBodybuilding:
      return {"2. BODYBUILDING", 1, "*** BODYBUILDING EXERCISE ***", {"10", "150"}};
  }
  return {};
}

// Opens the screen on 03/05/91 and types a new HIGHEST (THR 20 over 17,
// weight 190 over 179, or 10 reps and 150 lbs over 135 in set 1 of BENCH
// PRESS); the notice is answered YES when `answered`.
void new_highest(VtermSession& s, const Case& c) {
  const ScreenKeys k = keys_of(c.screen);
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, k.item, k.downs));
  WAIT_FOR(s, "Data Entry Date:");
  s.type("030591");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "PRELOAD DATA?");
  s.type(c.preload ? "y" : "n");
  WAIT_FOR(s, k.heading);
  if (c.screen == Screen::kBodybuilding) {
    WAIT_FOR(s, "BENCH PRESS");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "SET│REPS│ WGT│ RTA │");
  }
  for (const char* typed : k.typed) {
    s.type(typed);
    s.send_key(keys::kEnter);
  }
  WAIT_FOR(s, "HIGHEST");
  if (c.answered) {
    s.send_key(keys::kEnter);  // YES
    ASSERT_TRUE(s.wait_for_text_gone("recorded as the new")) << s.screen_text();
  }
}

TEST(RecordSignalsE2eTest, AnAcceptedHighestIsSavedWithItsMarksAndANoticeStillOpenIsNot) {
  for (const Screen screen : {Screen::kAerobic, Screen::kPhysical, Screen::kBodybuilding}) {
    for (const bool preload : {false, true}) {
      for (const int signal : {SIGHUP, SIGTERM}) {
        for (const bool answered : {true, false}) {
          const Case c{screen, preload, signal, answered};
          SCOPED_TRACE(std::string(keys_of(screen).heading) +
                       (preload ? ", preload" : ", no preload") +
                       (signal == SIGHUP ? ", SIGHUP" : ", SIGTERM") +
                       (answered ? ", answered YES" : ", notice open"));
          TempDir dir;
          put_files(dir.path());
          VtermSession s = start_norbix(dir.path());
          ASSERT_NO_FATAL_FAILURE(new_highest(s, c));
          const pid_t pid = norbix_child();
          ASSERT_GT(pid, 0);
          kill(pid, signal);
          EXPECT_EQ(s.wait_exit(), 128 + signal);

          EXPECT_EQ(problems(dir.path()), "");
          const auto pty = image_of<store::MasterImage>(dir.path() / "fty.dat");
          const auto pte = image_of<store::MonthlyImage>(dir.path() / "f1.dat");
          const store::ConstDayRecord day = store::day_record(pte, 4);
          if (screen == Screen::kAerobic) {
            EXPECT_EQ(day.aerobic(0).thr(), answered ? 20 : (preload ? 15 : 0));
            EXPECT_EQ(store::aerobic_marks(pty, store::mark_highest, 0).thr(), answered ? 20 : 17);
            EXPECT_EQ(store::aerobic_marks(pty, store::mark_last, 0).thr(), answered ? 20 : 15);
            // A preloaded row counts in the month at once.
            EXPECT_EQ(day.aerobic(0).ds(), preload ? 25 : 0);
          } else if (screen == Screen::kBodybuilding) {
            const store::ConstBodybuildingEntry bench = day.bodybuilding(0);
            EXPECT_EQ(bench.reps(0), 10);
            // A preload fills the set window, not the day, until its
            // values are taken.
            EXPECT_EQ(bench.weight(0), answered ? 150 : 0);
            EXPECT_EQ(store::bodybuilding_marks(pty, store::mark_highest, 0).weight(0),
                      answered ? 150 : 135);
            EXPECT_EQ(store::bodybuilding_marks(pty, store::mark_last, 0).weight(0),
                      answered ? 150 : 120);
          } else {
            EXPECT_EQ(day.physical(0), answered ? 190 : 0);
            EXPECT_EQ(store::physical_marks(pty, store::mark_highest).value(0),
                      answered ? 190 : 179);
            EXPECT_EQ(store::physical_marks(pty, store::mark_last).value(0), answered ? 190 : 175);
            // A preload fills the form, not the day, until the form is left.
            EXPECT_EQ(day.physical(1), 0);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace norbix::e2e
