// The real norbix on data directories that are not as they should be: a
// short master file on the drive reached by CHANGE DISK DRIVE, a directory
// another norbix is using, and FIFOs and links in place of data files.
// Nothing of one drive may end up in another's files, a second copy writes
// nothing, and nothing hangs or fills the disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

constexpr const char* kDataFiles[] = {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat"};

// Demo data from the built norbix-tool; false when it did not end with 0.
bool make_demo(const fs::path& dir, const char* end) {
  SessionOptions o;
  o.program = build_dir() + "/norbix-tool";
  o.args = {"demo", dir.string(), "--seed", "11", "--months", "12", "--end", end};
  VtermSession s(o);
  return s.wait_exit(120000) == 0;
}

std::map<std::string, Bytes> data_files(const fs::path& dir) {
  std::map<std::string, Bytes> files;
  for (const char* name : kDataFiles) files[name] = read_file_bytes(dir / name);
  return files;
}

// Everything in `dir` but the lock file, name by name (file types
// included), to see that nothing was written, created or replaced.
std::map<std::string, std::string> everything_in(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == ".norbix.lock") continue;
    const fs::file_status st = fs::symlink_status(e.path());
    std::string what = std::to_string(static_cast<int>(st.type()));
    if (st.type() == fs::file_type::regular) {
      const Bytes b = read_file_bytes(e.path());
      what += ":" + std::string(b.begin(), b.end());
    }
    out[name] = what;
  }
  return out;
}

// The case a user met: demo data on two drives, the second's fty.dat cut to
// 30000 bytes, and the second reached through EXIT/MISC / 2. CHANGE DISK
// DRIVE.  Read over the first drive's master image, that file kept the
// first drive's monthly file names and newest month; read into a cleared
// image, half of it was zeros that a later save would have written over
// the file.  A master file that is not whole is not loaded: the program
// says so and offers the drive choice again, and no file of either drive
// changes.
TEST(DataDirectoryE2eTest, AShortMasterFileAfterChangeDiskDriveIsNotLoaded) {
  DataDir first("drive-first");
  DataDir second("drive-second");
  ASSERT_TRUE(make_demo(first.path(), "06/30/91"));
  ASSERT_TRUE(make_demo(second.path(), "09/30/91"));
  fs::resize_file(second.path() / "fty.dat", 30000);
  const std::map<std::string, Bytes> first_before = data_files(first.path());
  const std::map<std::string, std::string> second_before = everything_in(second.path());

  VtermSession s = start_norbix(first.path(), {{"NORBIX_DRIVE_A", second.path().string()}});
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "063091"));
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, -1, "2. CHANGE DISK DRIVE", 1));
  WAIT_FOR(s, "Data Drive Selection");
  s.send_key(keys::kDown);  // A.
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "fty.dat could not be read whole; it is not loaded.");
  WAIT_FOR(s, "Only 30000 of 50550 bytes");
  WAIT_FOR(s, "2. REPLACE fty.dat");
  s.send_key(keys::kEsc);
  WAIT_FOR(s, "Data Drive Selection");
  kill(s.pid(), SIGTERM);
  EXPECT_EQ(s.wait_exit(), 143) << s.screen_text();

  EXPECT_EQ(data_files(first.path()), first_before) << "the first drive's files changed";
  EXPECT_EQ(everything_in(second.path()), second_before) << "the second drive changed";
}

TEST(DataDirectoryE2eTest, OpenNewFileOnAnEmptyDriveCarriesNothingOver) {
  DataDir first("drive-first");
  DataDir empty("drive-empty");
  ASSERT_TRUE(make_demo(first.path(), "06/30/91"));

  VtermSession s = start_norbix(first.path(), {{"NORBIX_DRIVE_B", empty.path().string()}});
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "063091"));
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, -1, "2. CHANGE DISK DRIVE", 1));
  WAIT_FOR(s, "Data Drive Selection");
  s.send_key(keys::kDown);
  s.send_key(keys::kDown);  // B.
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "Unable to open or find a file for reading.");
  s.send_key(keys::kDown);
  s.send_key(keys::kEnter);  // 2. OPEN NEW FILE
  WAIT_FOR(s, "TODAY'S DATE:");
  // The empty image has no months: the active months are blank, not the
  // first drive's.
  EXPECT_EQ(s.screen_text().find("JUN 91"), std::string::npos) << s.screen_text();
  s.type("063091");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "PLEASE VERIFY THE DATE!");
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "**** MAIN MENU. ****");
  // The menu opens on the bar used last, EXIT/MISC.
  ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 0));
  const Bytes master = read_file_bytes(empty.path() / "fty.dat");
  EXPECT_TRUE(master.empty() || master == Bytes(master.size(), 0))
      << "the new drive's fty.dat holds " << master.size() << " bytes, not all zero";
}

// Two copies on one directory: the second is told the directory is in use,
// by whom, and goes back to the drive choice; it writes nothing.
TEST(DataDirectoryE2eTest, ASecondCopyOnADirectoryInUseIsToldAndWritesNothing) {
  DataDir data("in-use");
  ASSERT_TRUE(make_demo(data.path(), "06/30/91"));

  VtermSession first = start_norbix(data.path());
  ASSERT_NO_FATAL_FAILURE(to_main_menu(first, "063091"));
  const pid_t first_pid = first.pid();
  const std::map<std::string, std::string> before = everything_in(data.path());

  {
    VtermSession second = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(second));
    WAIT_FOR(second, "in use");
    WAIT_FOR(second, "process " + std::to_string(first_pid));
    second.send_key(keys::kEnter);
    WAIT_FOR(second, "**** DISK DRIVE SELECTION. ****");
    WAIT_FOR(second, "Data Drive Selection");
    // Chosen again, still in use; then the program ends by a signal.
    second.send_key(keys::kEnter);
    WAIT_FOR(second, "in use");
    kill(second.pid(), SIGTERM);
    EXPECT_EQ(second.wait_exit(), 143) << second.screen_text();
  }
  EXPECT_EQ(everything_in(data.path()), before) << "the second copy wrote to the directory";

  // The first copy goes on as before, and its directory is free again once
  // it has ended.
  ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(first, -1));
  VtermSession third = start_norbix(data.path());
  ASSERT_NO_FATAL_FAILURE(to_main_menu(third, "063091"));
  ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(third, -1));
}

// A sparse gigabyte in place of a monthly file: the month is refused as
// damaged with its size and the size it should have, and nothing large is
// written (the file keeps its holes, nothing is made beside it).
TEST(DataDirectoryE2eTest, ASparseGigabyteMonthlyFileIsRefusedAndNothingLargeIsWritten) {
  DataDir data("sparse");
  ASSERT_TRUE(make_demo(data.path(), "06/30/91"));
  store::MasterImage pty;
  ASSERT_TRUE(load_image(data.path() / "fty.dat", pty));
  int k = 0;
  while (k < 4 && store::monthly_file_name(pty, static_cast<std::size_t>(k)) != "f2.dat") ++k;
  ASSERT_LT(k, 4);
  const store::ConstMonthSummary month = store::month_summary(pty, static_cast<std::size_t>(k));
  char date[32];
  std::snprintf(date, sizeof date, "%02d15%02d", month.month(), month.year());
  fs::resize_file(data.path() / "f2.dat", 1ull << 30);
  // Every data file but the gigabyte, which is never read in here.
  auto others_of = [](const fs::path& dir) {
    std::map<std::string, Bytes> out;
    for (const char* name : kDataFiles) {
      if (std::string(name) != "f2.dat") out[name] = read_file_bytes(dir / name);
    }
    return out;
  };
  const std::map<std::string, Bytes> others = others_of(data.path());
  std::vector<std::string> names_before;
  for (const auto& e : fs::directory_iterator(data.path())) {
    names_before.push_back(e.path().filename().string());
  }

  VtermSession s = start_norbix(data.path());
  ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "063091"));
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "1. AEROBICS"));
  WAIT_FOR(s, "Data Entry Date:");
  s.type(date);
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "f2.dat could not be read whole; it is not loaded.");
  WAIT_FOR(s, "1073741824 bytes, not 60264");
  s.send_key(keys::kEsc);
  WAIT_FOR(s, "Data Entry Date:");
  s.send_key(keys::kEsc);
  s.send_key(keys::kEnter);  // leave data entry: no month is held, nothing to save
  WAIT_FOR(s, "**** MAIN MENU. ****");
  kill(s.pid(), SIGTERM);
  EXPECT_EQ(s.wait_exit(), 143) << s.screen_text();

  struct ::stat st {};
  ASSERT_EQ(::stat((data.path() / "f2.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 1ll << 30);
  EXPECT_LT(st.st_blocks * 512, 1ll << 20) << "the holes became real";
  EXPECT_EQ(others_of(data.path()), others);
  std::vector<std::string> names_after;
  for (const auto& e : fs::directory_iterator(data.path())) {
    names_after.push_back(e.path().filename().string());
  }
  std::sort(names_before.begin(), names_before.end());
  std::sort(names_after.begin(), names_after.end());
  EXPECT_EQ(names_after, names_before);
}

// Whatever stands in the lock note's place, or happens to it while the
// first copy runs, a second copy is refused and writes nothing: the lock is
// on the directory itself.
TEST(DataDirectoryE2eTest, ASecondCopyIsRefusedWhateverIsDoneToTheLockNote) {
  const struct {
    const char* what;
    void (*before_first)(const fs::path& dir);  // before the first copy starts
    void (*while_first)(const fs::path& dir);   // once it holds the directory
  } cases[] = {
      {"a dangling symbolic link",
       [](const fs::path& d) { fs::create_symlink(d / "nowhere", d / ".norbix.lock"); },
       [](const fs::path&) {}},
      {"a FIFO",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / ".norbix.lock").c_str(), 0600), 0); },
       [](const fs::path&) {}},
      {"a directory", [](const fs::path& d) { fs::create_directory(d / ".norbix.lock"); },
       [](const fs::path&) {}},
      {"deleted under the first copy", [](const fs::path&) {},
       [](const fs::path& d) { fs::remove(d / ".norbix.lock"); }},
      {"replaced under the first copy", [](const fs::path&) {},
       [](const fs::path& d) {
         fs::remove(d / ".norbix.lock");
         std::ofstream(d / ".norbix.lock") << "1\n";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataDir data("lock-note");
    ASSERT_TRUE(make_demo(data.path(), "06/30/91"));
    fs::remove(data.path() / ".norbix.lock");
    c.before_first(data.path());
    VtermSession first = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(first, "063091"));
    c.while_first(data.path());
    const std::map<std::string, std::string> before = everything_in(data.path());
    {
      VtermSession second = start_norbix(data.path());
      ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(second));
      WAIT_FOR(second, "This data drive is in use");
      kill(second.pid(), SIGTERM);
      EXPECT_EQ(second.wait_exit(), 143) << second.screen_text();
    }
    EXPECT_EQ(everything_in(data.path()), before) << "the second copy wrote to the directory";
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(first, -1));
  }
}

// Things that are not regular files in a data file's place: the program
// neither hangs on them nor reads or writes them; it says so, naming the
// file, and a signal still ends it.
TEST(DataDirectoryE2eTest, FifosAndLinksInPlaceOfDataFilesAreRefused) {
  enum class Kind { kFifo, kLinkToDevZero, kLinkToFile };
  // monthly: the newest month's file, which a date in it loads.
  const struct {
    const char* what;
    bool monthly;
    Kind kind;
  } cases[] = {
      {"a FIFO for fty.dat", false, Kind::kFifo},
      {"a FIFO for the newest monthly file", true, Kind::kFifo},
      {"a link to /dev/zero for fty.dat", false, Kind::kLinkToDevZero},
      {"a link to /dev/zero for the newest monthly file", true, Kind::kLinkToDevZero},
      {"a link to a file for the newest monthly file", true, Kind::kLinkToFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataDir data("not-regular");
    DataDir elsewhere("link-target");
    ASSERT_TRUE(make_demo(data.path(), "06/30/91"));
    store::MasterImage master;
    ASSERT_TRUE(load_image(data.path() / "fty.dat", master));
    const std::string name =
        c.monthly ? store::monthly_file_name(master, 0).value_or("?") : std::string("fty.dat");
    const fs::path file = data.path() / name;
    const fs::path target = elsewhere.path() / name;
    fs::copy_file(file, target);
    fs::remove(file);
    switch (c.kind) {
      case Kind::kFifo:
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        break;
      case Kind::kLinkToDevZero:
        fs::create_symlink("/dev/zero", file);
        break;
      case Kind::kLinkToFile:
        fs::create_symlink(target, file);
        break;
    }
    const Bytes target_before = read_file_bytes(target);
    const std::map<std::string, std::string> before = everything_in(data.path());

    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(open_to_the_drive_choice(s));
    if (c.monthly) {
      WAIT_FOR(s, "TODAY'S DATE:");
      s.type("063091");
      s.send_key(keys::kEnter);
      WAIT_FOR(s, "**** MAIN MENU. ****");
      ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "1. AEROBICS"));
      WAIT_FOR(s, "Data Entry Date:");
      s.type("063091");
      s.send_key(keys::kEnter);
    }
    WAIT_FOR(s, name + " is not a regular file.");
    kill(s.pid(), SIGTERM);
    EXPECT_EQ(s.wait_exit(), 143) << s.screen_text();

    EXPECT_EQ(everything_in(data.path()), before) << "something was written";
    EXPECT_EQ(read_file_bytes(target), target_before) << "the link's target changed";
  }
}

}  // namespace
}  // namespace norbix::e2e
