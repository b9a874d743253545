// Changes that span files, on the real norbix: a roll-over that meets a
// file it cannot replace changes nothing at all, and CREATE DATA FILES over
// a log keeps the old log whole in previous/ while the new log starts with
// no history.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "store/images.h"
#include "store/monthly_files.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every file under `dir` (but the lock), by its path inside it.
std::map<std::string, Bytes> everything_in(const fs::path& dir) {
  std::map<std::string, Bytes> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), dir).string();
    if (name != ".norbix.lock") out[name] = read_file_bytes(e.path());
  }
  return out;
}

// Makes `path` a file no program may replace: immutable where that can be
// set (root), else read-only.  False when neither stops a write here.
bool make_unreplaceable(const fs::path& path) {
  const std::string quoted = "'" + path.string() + "'";
  if (std::system(("chattr +i " + quoted + " 2>/dev/null").c_str()) != 0) {
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::replace);
  }
  return ::access(path.c_str(), W_OK) != 0;
}

void make_replaceable(const fs::path& path) {
  const std::string quoted = "'" + path.string() + "'";
  (void)std::system(("chattr -i " + quoted + " 2>/dev/null").c_str());
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
}

// Four demo months ending 03/28/91 in `dir`: JUN 91 rolls over by three.
void demo_months(const fs::path& dir, int months) {
  std::string screen;
  ASSERT_EQ(run_tool({"demo", dir.string(), "--months", std::to_string(months), "--end", "03/28/91",
                      "--seed", "7"},
                     &screen),
            0)
      << screen;
}

TEST(ChangeE2eTest, ARollOverMeetingAFileItCannotReplaceChangesNothing) {
  DataDir data("unreplaceable");
  const fs::path dir = data.path() / "log";
  ASSERT_NO_FATAL_FAILURE(demo_months(dir, 4));
  store::MasterImage master;
  ASSERT_TRUE(load_image(dir / "fty.dat", master));
  // The last of the three files the roll-over to JUN 91 empties.
  const fs::path blocked = dir / store::monthly_file_name(master, 1).value();
  const std::map<std::string, Bytes> before = everything_in(dir);
  if (!make_unreplaceable(blocked)) {
    make_replaceable(blocked);
    GTEST_SKIP() << "skipped: neither chattr +i nor a read-only mode stops a write here";
  }

  VtermSession s = start_norbix(dir);
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "032891"));
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "1. AEROBICS"));
  ASSERT_NO_FATAL_FAILURE(confirm_roll_over(s, "060191"));
  WAIT_FOR(s, "Unable to open or find a file for writing.");
  WAIT_FOR(s, blocked.filename().string());
  s.type("2");
  s.send_key(keys::kEnter);  // 2. ABORT
  WAIT_FOR(s, "Error-Writing Disk Files!");
  s.send_key(keys::kEnter);
  (void)s.wait_exit();
  make_replaceable(blocked);

  // Not one file changed, and no month went into history/.
  EXPECT_TRUE(everything_in(dir) == before) << "a file changed";
  EXPECT_FALSE(fs::exists(dir / "history") && !fs::is_empty(dir / "history"));
  std::string screen;
  EXPECT_EQ(run_tool({"--dir", dir.string(), "check"}, &screen), 0) << screen;
  EXPECT_NE(screen.find("sound."), std::string::npos) << screen;
}

TEST(ChangeE2eTest, CreateDataFilesOverALogMovesItIntoPreviousWhole) {
  DataDir data("recreate");
  const fs::path dir = data.path() / "log";
  ASSERT_NO_FATAL_FAILURE(demo_months(dir, 6));
  ASSERT_TRUE(fs::exists(dir / "history")) << "the demo kept no month";
  const std::map<std::string, Bytes> before = everything_in(dir);

  VtermSession s = start_norbix(dir);
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "032891"));
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, -1, "3. CREATE DATA FILES", -1));
  WAIT_FOR(s, "This installation procedure is used to create data files");
  s.send_key(keys::kCtrlF10);
  WAIT_FOR(s, "Date-of-Birth:");
  for (const char* typed : {"bea", "c", "dunn", "020270"}) {
    s.type(typed);
    s.send_key(keys::kEnter);
  }
  s.type("040191");
  s.send_key(keys::kF10);
  WAIT_FOR(s, "To take the final step in creating new data files.");
  // Said before the final step: where the old log goes.
  WAIT_FOR(s, "The log already here (fty.dat, f1.dat .. f4.dat, history/) is");
  WAIT_FOR(s, "moved into previous/");
  s.send_key(keys::kCtrlF10);
  WAIT_FOR(s, "Norbix ends now.  The next start uses the new");
  s.type(" ");
  EXPECT_EQ(s.wait_exit(), 111) << s.screen_text();

  // The old log, every file of it, in one dated folder of previous/.
  std::vector<fs::path> folders;
  for (const auto& e : fs::directory_iterator(dir / "previous")) folders.push_back(e.path());
  ASSERT_EQ(folders.size(), 1u);
  std::map<std::string, Bytes> kept = everything_in(folders[0]);
  std::map<std::string, Bytes> old_log = before;
  old_log.erase("famlist.dat");
  old_log.erase("fbmlist.dat");
  EXPECT_TRUE(kept == old_log) << "previous/ does not hold the old log whole";
  EXPECT_FALSE(fs::exists(dir / "history"));

  // The new log is the new user's alone: export --history holds none of
  // the old days.
  std::string screen;
  EXPECT_EQ(run_tool({"--dir", dir.string(), "export", "--history", "--table", "aerobic"}, &screen),
            0)
      << screen;
  EXPECT_EQ(screen.find("1991-"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("1990-"), std::string::npos) << screen;
  EXPECT_EQ(run_tool({"--dir", dir.string(), "check"}, &screen), 0) << screen;
}

// A journal left by a change cut short while it was written: the next
// start undoes it before anything is read, says so in one sentence, and
// goes on with the files as they are.
TEST(ChangeE2eTest, AStartSaysWhatBecameOfAChangeCutShort) {
  DataDir data("journal");
  const fs::path dir = data.path() / "log";
  ASSERT_NO_FATAL_FAILURE(demo_months(dir, 4));
  const std::map<std::string, Bytes> before = everything_in(dir);
  {
    std::ofstream(dir / ".norbix.journal") << "norbix journal 1\nreplace .f1.dat.1.1.tmp f1";
    std::ofstream(dir / ".f1.dat.1.1.tmp") << "half";
  }
  VtermSession s = start_norbix(dir);
  ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(s));
  WAIT_FOR(s, "The last change to the data files was cut short");
  WAIT_FOR(s, "it has been undone, so every file is as it was");
  s.send_key(keys::kEnter);  // 1. CONTINUE
  WAIT_FOR(s, "TODAY'S DATE:");
  EXPECT_FALSE(fs::exists(dir / ".norbix.journal"));
  EXPECT_FALSE(fs::exists(dir / ".f1.dat.1.1.tmp"));
  EXPECT_TRUE(everything_in(dir) == before);
}

}  // namespace
}  // namespace norbix::e2e
