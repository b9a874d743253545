// The real norbix on a small tmpfs that fills up while a day is entered:
// leaving data entry cannot save the monthly file, and the user goes on with
// "2. CONTINUE".  The day must not be lost: fty.dat is not written without
// it, EXIT tries the month again once there is room, and leaving without it
// takes a second answer, after which the files are as they were.
// norbix-tool check finds nothing either way.
//
// Mounting needs the right to (root, or a user namespace): without it the
// test says so and is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "store/images.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kDataFiles[] = {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat"};

// A tmpfs of `size` mounted on a fresh directory, unmounted at the end.
class SmallDisk {
 public:
  explicit SmallDisk(const char* size) : dir_("full-disk") {
    mount_point_ = dir_.path() / "disk";
    fs::create_directory(mount_point_);
    if (::mount("tmpfs", mount_point_.c_str(), "tmpfs", 0, size) == 0) {
      mounted_ = true;
    } else {
      why_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const fs::path& path() const { return mount_point_; }

  // Fills what is left with one file; true when the disk is full now.
  bool fill() const {
    std::ofstream out(mount_point_ / "filler", std::ios::binary);
    const std::vector<char> block(4096, 'x');
    for (int i = 0; i < 100000 && out; ++i) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      out.flush();
    }
    return !out;
  }
  void make_room() const { fs::remove(mount_point_ / "filler"); }

 private:
  DataDir dir_;
  fs::path mount_point_;
  bool mounted_ = false;
  std::string why_;
};

std::map<std::string, Bytes> data_files(const fs::path& dir) {
  std::map<std::string, Bytes> files;
  for (const char* name : kDataFiles) files[name] = read_file_bytes(dir / name);
  return files;
}

int check(const fs::path& dir, std::string& screen) {
  SessionOptions o;
  o.program = build_dir() + "/norbix-tool";
  o.args = {"--dir", dir.string(), "check"};
  VtermSession s(o);
  const std::optional<int> status = s.wait_exit(60000);
  screen = s.screen_text();
  return status.value_or(-1);
}

// New files (MAR 91 in f1.dat), a weight of 150 entered for 03/10/91 on
// the full disk, and data entry left with "2. CONTINUE" at the failed save:
// the user is told, and the menu is back.  The session is left there.
void enter_a_day_on_a_full_disk(VtermSession& s, const SmallDisk& disk) {
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
  ASSERT_TRUE(disk.fill()) << "the tmpfs did not fill up";
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "3. PHYSICAL MEASUREMENTS", 2));
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "031091", "*** PHYSICAL DATA ***", true));
  s.type("150");
  s.send_key(keys::kEnter);
  s.send_key(keys::kF10);
  WAIT_FOR(s, "Data Entry Date:");
  s.send_key(keys::kEsc);
  WAIT_FOR(s, "Press  ENTER  to Exit and Save the Data Entered!");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "Error writing to file.");
  s.type("2");
  s.send_key(keys::kEnter);  // 2. CONTINUE
  WAIT_FOR(s, "The entries for MAR 91 could not be saved.");
  // fty.dat was not tried after the failed monthly file.
  EXPECT_EQ(s.screen_text().find("Problem is with the Master Data File."), std::string::npos);
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "**** MAIN MENU. ****");
}

void exit_confirmed(VtermSession& s) {
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, -1, "1. EXIT"));
  WAIT_FOR(s, "Are yoy sure you want to exit?");
  s.send_key(keys::kCtrlF10);
}

TEST(FullDiskE2eTest, ADayPassedOverOnAFullDiskIsSavedAtExitOrLostOnlyWhenTheUserSaysSo) {
  for (const bool room_at_exit : {true, false}) {
    SCOPED_TRACE(room_at_exit ? "room again before EXIT" : "still full at EXIT");
    SmallDisk disk("size=512k");
    if (!disk.mounted()) {
      GTEST_SKIP() << "skipped: cannot mount a tmpfs here (" << disk.why() << ")";
    }
    ASSERT_TRUE(create_data_files(disk.path(), {"ANN", "B", "COOK", "05/10/60", "03/05/91"}));
    const std::map<std::string, Bytes> before = data_files(disk.path());

    VtermSession s = start_norbix(disk.path());
    ASSERT_NO_FATAL_FAILURE(enter_a_day_on_a_full_disk(s, disk));
    EXPECT_TRUE(data_files(disk.path()) == before) << "a file changed on the full disk";
    if (room_at_exit) {
      disk.make_room();
      ASSERT_NO_FATAL_FAILURE(exit_confirmed(s));
    } else {
      ASSERT_NO_FATAL_FAILURE(exit_confirmed(s));
      WAIT_FOR(s, "Error writing to file.");
      s.type("2");
      s.send_key(keys::kEnter);  // 2. CONTINUE, again
      WAIT_FOR(s, "MAR 91 is NOT SAVED on the disk!");
      WAIT_FOR(s, "The entries for MAR 91 since the last save will be lost.");
      s.type("2");
      s.send_key(keys::kEnter);  // 2. LOSE THEM
      disk.make_room();          // for check's own needs
    }
    EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();

    store::MonthlyImage march;
    ASSERT_TRUE(load_image(disk.path() / "f1.dat", march));
    if (room_at_exit) {
      EXPECT_EQ(store::day_record(std::as_const(march), 9).physical(0), 150) << "the day was lost";
    } else {
      EXPECT_TRUE(data_files(disk.path()) == before) << "fty.dat or a monthly file changed";
    }
    std::string screen;
    EXPECT_EQ(check(disk.path(), screen), 0) << screen;
    EXPECT_NE(screen.find("are sound."), std::string::npos) << screen;
  }
}

// A roll-over on the full disk, each failed save passed with "2. CONTINUE":
// the roll-over is abandoned and said, every file stays as it was, and once
// there is room the next roll-over is whole.
TEST(FullDiskE2eTest, ARollOverOnAFullDiskIsAllOrNothing) {
  SmallDisk disk("size=512k");
  if (!disk.mounted()) {
    GTEST_SKIP() << "skipped: cannot mount a tmpfs here (" << disk.why() << ")";
  }
  ASSERT_TRUE(create_data_files(disk.path(), {"ANN", "B", "COOK", "05/10/60", "03/05/91"}));
  const std::map<std::string, Bytes> before = data_files(disk.path());

  VtermSession s = start_norbix(disk.path());
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s));
  ASSERT_TRUE(disk.fill()) << "the tmpfs did not fill up";
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "1. AEROBICS"));
  ASSERT_NO_FATAL_FAILURE(confirm_roll_over(s, "040291"));
  WAIT_FOR(s, "Error writing to file.");
  s.type("2");
  s.send_key(keys::kEnter);  // 2. CONTINUE
  WAIT_FOR(s, "The files could not be updated for the new month.");
  WAIT_FOR(s, "Nothing was changed: your files are as they were.");
  EXPECT_TRUE(data_files(disk.path()) == before) << "a file changed on the full disk";

  // Room again: the same date rolls over whole.
  disk.make_room();
  s.send_key(keys::kEnter);
  ASSERT_NO_FATAL_FAILURE(confirm_roll_over(s, "040291"));
  WAIT_FOR(s, "PRELOAD DATA?");
  s.type("n");
  WAIT_FOR(s, "*** AEROBIC EXERCISE ***");
  s.send_key(keys::kF10);
  ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();
  std::string screen;
  EXPECT_EQ(check(disk.path(), screen), 0) << screen;
  EXPECT_NE(screen.find("are sound."), std::string::npos) << screen;
}

// A roll-over by three months on a full disk, with months that leave for
// history/: passed with "2. CONTINUE", it leaves nothing at all, and no
// copy of a month that is still active in history/.
TEST(FullDiskE2eTest, AnAbandonedRollOverLeavesNothingInHistory) {
  SmallDisk disk("size=1m");
  if (!disk.mounted()) {
    GTEST_SKIP() << "skipped: cannot mount a tmpfs here (" << disk.why() << ")";
  }
  const fs::path dir = disk.path() / "log";
  {
    SessionOptions o;
    o.program = build_dir() + "/norbix-tool";
    o.args = {"demo", dir.string(), "--months", "4", "--end", "03/28/91", "--seed", "7"};
    VtermSession tool(o);
    ASSERT_EQ(tool.wait_exit(60000).value_or(-1), 0) << tool.screen_text();
  }
  const std::map<std::string, Bytes> before = data_files(dir);

  VtermSession s = start_norbix(dir);
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "032891"));
  ASSERT_TRUE(disk.fill()) << "the tmpfs did not fill up";
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "1. AEROBICS"));
  ASSERT_NO_FATAL_FAILURE(confirm_roll_over(s, "060191"));
  WAIT_FOR(s, "Error writing to file.");
  s.type("2");
  s.send_key(keys::kEnter);  // 2. CONTINUE
  WAIT_FOR(s, "Nothing was changed: your files are as they were.");
  EXPECT_TRUE(data_files(dir) == before) << "a file changed on the full disk";
  std::error_code ec;
  EXPECT_TRUE(!fs::exists(dir / "history") || fs::is_empty(dir / "history", ec))
      << "history/ holds a month that never left";
  disk.make_room();
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "Data Entry Date:");
  ASSERT_NO_FATAL_FAILURE(save_and_exit(s));
  EXPECT_EQ(s.wait_exit(), 0) << s.screen_text();
  std::string screen;
  EXPECT_EQ(check(dir, screen), 0) << screen;
}

}  // namespace
}  // namespace norbix::e2e
