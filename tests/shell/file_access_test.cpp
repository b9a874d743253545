/*
 * Runs whole reads, creations and writes of data files against injected faults and checks the
 * answer returned, the boxes the user saw, the bytes on disk and the descriptors left open. A test
 * builds a Rig, prepares files and faults, queues the user's answers and only then makes the call,
 * which takes the keys as its boxes ask for them. FaultyFileSystem logs and fails the program's
 * file operations, while the tests prepare and inspect files directly. When a step fails, the
 * user's choice decides whether it is repeated, passed over or given up.
 */
#include "shell/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/faulty_file_system.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "shell/program.h"
#include "terminal/terminal_headless.h"
#include "text/cp437.h"

namespace norbix {
namespace {

using testing::FaultWhere;
using testing::FaultyFileSystem;
using testing::FsOp;
using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kMessage = "Problem is with the Master Data File.";

// boxes_seen() recognises a box by these titles, so each must stand on one screen row exactly as
// written here, and none may be part of another.
constexpr const char* kOpenReadTitle = "Unable to open or find a file for reading.";
constexpr const char* kOpenWriteTitle = "Unable to open or find a file for writing.";
constexpr const char* kReadTitle = "Error reading file.";
constexpr const char* kWriteTitle = "Error writing to file.";
constexpr const char* kCloseTitle = "Error closing file.";
constexpr const char* kCreateTitle = "Error creating file.";

// One program on a headless terminal over a temporary data directory, with
// every screen the user was shown while a key was awaited.
struct Rig {
  // The program keeps a pointer to files and the callback keeps this Rig's address, so a Rig must
  // stay where it was built. The kit needs the terminal and the program needs the kit, which fixes
  // the order of those members below.
  Rig() : kit(terminal, false), program(kit) {
    program.files = &files;
    program.program_dir = dir.path();
    // These tests do not create this directory, so no file can be found beside the program and
    // only the data directory counts.
    program.executable_dir = dir.path() / "program";
    terminal.on_key_request = [this](HeadlessTerminal& t) {
      // Only the first key of each answer records what was on the screen,
      // so that one pop-up answered with two keys counts once.
      const bool first = !answer_starts.empty() && answer_starts.front();
      // One flag is taken for each key requested, which keeps the queue in step with the
      // terminal's keys. Keys must therefore be queued through answer(): a key pushed straight to
      // the terminal would shift the flags of those after it.
      if (!answer_starts.empty()) answer_starts.pop_front();
      if (!first) return;
      screens.push_back(t.screen());
      // The screen is stored before the lookup, so its count is the 1-based number of the answer.
      // The action runs while the box is still waiting, so what it does to the disk is in place
      // before the program acts on the key.
      const auto action = on_request.find(static_cast<int>(screens.size()));
      if (action != on_request.end()) action->second();
    };
  }

  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

  // One answer of the user: the keys typed at one box.
  void answer(std::initializer_list<Key> ks) {
    bool first = true;
    for (const Key k : ks) {
      terminal.push(k);
      // The first key of an answer gets true and the rest false: choose(2) queues '2' and Enter
      // with the flags true and false, which gives one stored screen.
      answer_starts.push_back(first);
      first = false;
    }
  }
  // Picks item n of a pop-up (its digit, then Enter).
  void choose(int n) { answer({static_cast<Key>('0' + n), keys::kEnter}); }
  void escape() { answer({keys::kEsc}); }
  void press() { answer({'x'}); }

  // Which box each awaited key belonged to: a pop-up's title, or the
  // drive's line of the not-ready box.
  std::vector<std::string> boxes_seen() const {
    static const char* const kKnown[] = {
        kOpenReadTitle,
        kOpenWriteTitle,
        kReadTitle,
        kWriteTitle,
        kCloseTitle,
        kCreateTitle,
        "fty.dat is not a regular file.",
        "f2.dat is 1073741824 bytes; it should be 60264.",
        "Drive A is not ready.",
        "Drive B is not ready.",
    };
    std::vector<std::string> seen;
    for (const ScreenBuffer& s : screens) {
      // A box with none of the known texts still gets an entry, so an unexpected box makes the
      // comparison fail instead of going unnoticed.
      std::string found = "(nothing known)";
      for (const char* text : kKnown) {
        for (int r = 0; r < ScreenBuffer::kRows; ++r) {
          // The search goes row by row, so a text broken over two rows would not be found. If
          // several texts were on one screen, the last of them in kKnown would be reported.
          if (s.row_text(r).find(text) != std::string::npos) found = text;
        }
      }
      seen.push_back(found);
    }
    return seen;
  }

  FileAnswer read(const std::string& name, Bytes& buffer, int drive = kProgramDrive) {
    return read_data_file(program, name, buffer, drive, kMessage);
  }
  FileAnswer ensure(const std::string& name, int drive = kProgramDrive) {
    return ensure_data_file(program, name, drive, kMessage);
  }
  FileAnswer write(const std::string& name, const Bytes& buffer, int drive = kProgramDrive) {
    return write_data_file(program, name, buffer, drive, kMessage);
  }

  // The names in the data directory (to see that no temporary is left).
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    // directory_iterator gives the names in no particular order; sorting makes the list
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  FaultyFileSystem files;
  HeadlessTerminal terminal;
  Kit kit;
  Program program;
  std::vector<ScreenBuffer> screens;  // one per answer, as the user saw it
  std::deque<bool> answer_starts;
  std::map<int, std::function<void()>> on_request;  // 1-based answer -> action
};

using Seen = std::vector<std::string>;

// ---- reading ----

TEST(FileAccessRead, ExistingFileIsReadWholeWithoutAnyPopUp) {
  Rig rig;
  write_bytes(rig.file("fty.dat"), {1, 2, 3, 4});
  Bytes buffer(4, 0);
  EXPECT_EQ(rig.read("fty.dat", buffer), FileAnswer::kDone);
  EXPECT_EQ(buffer, (Bytes{1, 2, 3, 4}));
  EXPECT_TRUE(rig.screens.empty());
  EXPECT_EQ(rig.files.open_descriptors(), 0u);
}

// What the buffer held (another drive's master, another month) must never
// pass for the rest of a short file.
TEST(FileAccessRead, ShortFileFillsTheFrontOfTheBufferAndZerosTheRest) {
  Rig rig;
  write_bytes(rig.file("f1.dat"), {7, 8, 9});
  // The 0xEE filling makes stale bytes visible. Three bytes come from the file, and the other
  // three must become 0, not stay 0xEE.
  Bytes buffer(6, 0xEE);
  EXPECT_EQ(rig.read("f1.dat", buffer), FileAnswer::kDone);
  EXPECT_EQ(buffer, (Bytes{7, 8, 9, 0, 0, 0}));
  EXPECT_TRUE(rig.screens.empty());
}

TEST(FileAccessRead, ShortCountsFromTheSystemAreReadOn) {
  Rig rig;
  write_bytes(rig.file("f2.dat"), {1, 2, 3, 4, 5});
  // With two reads cut to 2 bytes each, the five bytes arrive as 2 + 2 + 1. A reader that took the
  // first short count for the end of the file would return {1, 2, 0, 0, 0}.
  rig.files.shorten(FsOp::kRead, 2, {.file = "", .times = 2});
  Bytes buffer(5, 0);
  EXPECT_EQ(rig.read("f2.dat", buffer), FileAnswer::kDone);
  EXPECT_EQ(buffer, (Bytes{1, 2, 3, 4, 5}));
}

TEST(FileAccessRead, MissingFilePopUpShowsTitleItemsAndMessageInItsColours) {
  Rig rig;
  rig.escape();
  Bytes buffer(4, 0);
  rig.read("fty.dat", buffer);
  ASSERT_EQ(rig.screens.size(), 1u);
  const ScreenBuffer& s = rig.screens[0];
  // The box's border is at screen row 8, column 15: title, then the items.
  EXPECT_NE(s.row_text(9).find(kOpenReadTitle), std::string::npos);
  EXPECT_NE(s.row_text(10).find("1. TRY AGAIN"), std::string::npos);
  EXPECT_NE(s.row_text(11).find("2. OPEN NEW FILE"), std::string::npos);
  EXPECT_NE(s.row_text(12).find("3. REASSIGN?"), std::string::npos);
  EXPECT_NE(s.row_text(14).find(kMessage), std::string::npos);
  EXPECT_NE(s.row_text(15).find("User check disk,then retry."), std::string::npos);
  // A temporary directory too long for the box where it was asked for
  // widens it, and it moves left to stay on the screen.
  const std::string note = "No such file or directory: " + rig.file("fty.dat").string();
  // The box is as wide as the note plus 4 columns for borders and margins, with the note capped at
  // 76. On 80 columns a note of 61 still allows column 15 (80 - 65), one of 70 moves the box to
  // column 6 (80 - 74), and the cap puts it at column 0.
  const int left = std::min(15, ScreenBuffer::kCols - (std::min(cp437::width(note), 76) + 4));
  EXPECT_EQ(s.row_text(8, left, 1), "╔");
  EXPECT_EQ(s.attr_at(9, left + 2), 0x60);   // colour 8
  EXPECT_EQ(s.attr_at(10, left + 2), 0x06);  // colour 16: the highlighted first item
}

TEST(FileAccessRead, MissingFileWithOpenNewFileOrEscIsCreatedEmptyAndBufferCleared) {
  // In this pop-up Esc counts as OPEN NEW FILE, not as giving up, so both cases share all the
  // checks.
  const std::vector<std::pair<const char*, std::function<void(Rig&)>>> cases = {
      {"2. OPEN NEW FILE", [](Rig& r) { r.choose(2); }},
      {"Esc", [](Rig& r) { r.escape(); }},
  };
  for (const auto& [label, answer] : cases) {
    SCOPED_TRACE(label);
    Rig rig;
    answer(rig);
    Bytes buffer(4, 0x5A);
    EXPECT_EQ(rig.read("fty.dat", buffer), FileAnswer::kDone);
    EXPECT_EQ(rig.boxes_seen(), Seen{kOpenReadTitle});
    EXPECT_EQ(buffer, Bytes(4, 0));
    ASSERT_TRUE(std::filesystem::exists(rig.file("fty.dat")));
    // The size must be 0: the new file is not filled with the cleared buffer. The zeros reach the
    // caller without any bytes in the file, and no second pop-up follows.
    EXPECT_EQ(std::filesystem::file_size(rig.file("fty.dat")), 0u);
  }
}

TEST(FileAccessRead, MissingFileWithReassignGivesUpAndCreatesNothing) {
  Rig rig;
  rig.choose(3);
  Bytes buffer(4, 0);
  EXPECT_EQ(rig.read("fty.dat", buffer), FileAnswer::kGaveUp);
  EXPECT_FALSE(std::filesystem::exists(rig.file("fty.dat")));
}

TEST(FileAccessRead, TryAgainReadsTheFileOnceItIsThere) {
  Rig rig;
  rig.choose(1);
  // The file appears while the pop-up is waiting, so the first open has already failed and only a
  // fresh open after TRY AGAIN can find it.
  rig.on_request[1] = [&] { write_bytes(rig.file("fty.dat"), {4, 3}); };
  Bytes buffer(2, 0);
  EXPECT_EQ(rig.read("fty.dat", buffer), FileAnswer::kDone);
  EXPECT_EQ(rig.boxes_seen(), Seen{kOpenReadTitle});
  EXPECT_EQ(buffer, (Bytes{4, 3}));
}

TEST(FileAccessRead, CreateOnlyNeitherReadsNorTruncatesAnExistingFile) {
  Rig rig;
  write_bytes(rig.file("f3.dat"), {1, 2, 3});
  EXPECT_EQ(rig.ensure("f3.dat"), FileAnswer::kDone);
  EXPECT_EQ(read_bytes(rig.file("f3.dat")), (Bytes{1, 2, 3}));
  // An unchanged file would not prove that it was left unread, so the log of file operations is
  // checked as well.
  EXPECT_FALSE(rig.files.logged("read f3.dat"));
  EXPECT_TRUE(rig.screens.empty());
}

TEST(FileAccessRead, CreateOnlyCreatesAMissingFileEmpty) {
  Rig rig;
  EXPECT_EQ(rig.ensure("f4.dat"), FileAnswer::kDone);
  EXPECT_EQ(std::filesystem::file_size(rig.file("f4.dat")), 0u);
  EXPECT_TRUE(rig.screens.empty());
}

TEST(FileAccessRead, CreateFailureOffersTryAgainAndReassign) {
  {
    SCOPED_TRACE("2. REASSIGN? gives up");
    Rig rig;
    // A fault given without a count strikes one call. That is why TRY AGAIN in the next block
    // succeeds without anything being repaired.
    rig.files.fail(FsOp::kOpen, ENOSPC);
    // The same digit means different things in different pop-ups: REASSIGN? is 2 here but 3 when a
    // file to read is missing. Check the title before changing a choice.
    rig.choose(2);
    EXPECT_EQ(rig.ensure("f1.dat"), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.boxes_seen(), Seen{kCreateTitle});
  }
  {
    SCOPED_TRACE("1. TRY AGAIN creates it");
    Rig rig;
    rig.files.fail(FsOp::kOpen, EACCES);
    rig.choose(1);
    EXPECT_EQ(rig.ensure("f1.dat"), FileAnswer::kDone);
    EXPECT_TRUE(std::filesystem::exists(rig.file("f1.dat")));
  }
  {
    SCOPED_TRACE("Esc goes on to a read of no file, whose pop-up follows");
    Rig rig;
    rig.files.fail(FsOp::kOpen, EIO);
    rig.escape();
    // Esc on the creation pop-up does not end the call, so a second answer must be queued; here it
    // is 3. ABORT of the read pop-up, and that is what gives kGaveUp.
    rig.choose(3);
    EXPECT_EQ(rig.ensure("f1.dat"), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.boxes_seen(), (Seen{kCreateTitle, kReadTitle}));
  }
}

TEST(FileAccessRead, ReadFailureChoices) {
  struct Case {
    const char* label;
    std::function<void(Rig&)> answer;
    FileAnswer result;
    // The buffer starts as zeros and the failing read delivers nothing, so going on returns kDone
    // with {0, 0, 0}. kDone therefore does not prove that the file's bytes were read.
    Bytes buffer;  // after the call
  };
  const std::vector<Case> cases = {
      {"1. TRY AGAIN reads it from the start",
       [](Rig& r) { r.choose(1); },
       FileAnswer::kDone,
       {1, 2, 3}},
      {"2. CONTINUE goes on with the buffer as it is",
       [](Rig& r) { r.choose(2); },
       FileAnswer::kDone,
       {0, 0, 0}},
      {"Esc goes on likewise", [](Rig& r) { r.escape(); }, FileAnswer::kDone, {0, 0, 0}},
      {"3. ABORT gives up", [](Rig& r) { r.choose(3); }, FileAnswer::kGaveUp, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig;
    write_bytes(rig.file("fty.dat"), {1, 2, 3});
    rig.files.fail(FsOp::kRead, EIO);
    c.answer(rig);
    Bytes buffer(3, 0);
    EXPECT_EQ(rig.read("fty.dat", buffer), c.result);
    EXPECT_EQ(buffer, c.buffer);
    EXPECT_EQ(rig.boxes_seen(), Seen{kReadTitle});
    // Also after 3. ABORT the file is closed, without a close pop-up.
    EXPECT_EQ(rig.files.open_descriptors(), 0u);
    EXPECT_TRUE(rig.program.deferred_stderr.empty());
  }
}

TEST(FileAccessRead, FailedRewindIsReportedAndTheReadRepeatedAllTheSame) {
  Rig rig;
  write_bytes(rig.file("fty.dat"), {1, 2, 3});
  rig.files.fail(FsOp::kRead, EIO);
  // The rewind belongs to TRY AGAIN, so this fault strikes only after the first read has failed.
  // That read took no bytes, so the position is still at the start and the repeated read gets {1,
  // 2, 3} even without a rewind.
  rig.files.fail(FsOp::kRewind, ESPIPE);
  rig.choose(1);
  Bytes buffer(3, 0);
  EXPECT_EQ(rig.read("fty.dat", buffer), FileAnswer::kDone);
  EXPECT_EQ(buffer, (Bytes{1, 2, 3}));
  // The failure of the rewind goes to deferred_stderr instead of a pop-up, which is why one answer
  // is enough. The expected text takes the system's reason from strerror(), since its wording
  // depends on the C library.
  EXPECT_EQ(rig.program.deferred_stderr,
            std::string("-Rewind- to beginning of file failed.: ") + std::strerror(ESPIPE) + "\n");
}

TEST(FileAccessRead, CloseFailureChoices) {
  // Only CONTINUE reports kDoneNotClosed; Esc also goes on but answers kDone. A change that treats
  // the two keys alike would break one of these rows.
  const std::vector<std::tuple<const char*, int, FileAnswer>> cases = {
      // label, key (0 = Esc), result
      {"1. TRY AGAIN: the file is closed by then", 1, FileAnswer::kDone},
      {"2. CONTINUE: read but not closed", 2, FileAnswer::kDoneNotClosed},
      {"3. ABORT", 3, FileAnswer::kGaveUp},
      {"Esc", 0, FileAnswer::kDone},
  };
  for (const auto& [label, key, result] : cases) {
    SCOPED_TRACE(label);
    Rig rig;
    write_bytes(rig.file("fty.dat"), {9});
    rig.files.fail(FsOp::kClose, EIO);
    if (key == 0) {
      rig.escape();
    } else {
      rig.choose(key);
    }
    Bytes buffer(1, 0);
    EXPECT_EQ(rig.read("fty.dat", buffer), result);
    // The bytes were read before the close failed, so the buffer holds them even when the answer
    // is kGaveUp. A caller must go by the answer, not by the buffer.
    EXPECT_EQ(buffer, Bytes{9});
    EXPECT_EQ(rig.boxes_seen(), Seen{kCloseTitle});
    EXPECT_EQ(rig.files.open_descriptors(), 0u);
  }
}

// ---- names and drives that are refused ----

TEST(FileAccess, NamesOutsideTheSevenAndUnknownDrivesAreRefusedWithoutTouchingAnyFile) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"../fty.dat", kProgramDrive},
      {"FTY.DAT", kProgramDrive},
      {"f5.dat", kProgramDrive},
      {"", kProgramDrive},
      {"/etc/passwd", kProgramDrive},
      {"fty.dat/", kProgramDrive},
      {"fty.dat", 0},
      {"fty.dat", 5},
      {"fty.dat", -1},
  };
  for (const auto& [name, drive] : cases) {
    SCOPED_TRACE(name + " on drive " + std::to_string(drive));
    Rig rig;
    Bytes buffer(4, 0);
    EXPECT_EQ(rig.read(name, buffer, drive), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.ensure(name, drive), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.write(name, buffer, drive), FileAnswer::kGaveUp);
    // The empty log shows that the refusal comes before any file operation, and the empty screens
    // that the user is not asked: there is nothing to retry with such a name or drive.
    EXPECT_TRUE(rig.files.log().empty());
    EXPECT_TRUE(rig.screens.empty());
    EXPECT_TRUE(rig.listing().empty());
  }
}

// ---- writing ----

TEST(FileAccessWrite, ReplacesTheFrontAndKeepsTheBytesBeyondTheCount) {
  Rig rig;
  write_bytes(rig.file("fty.dat"), {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(rig.write("fty.dat", {9, 8, 7}), FileAnswer::kDone);
  // Three new bytes go over a file of six, so bytes 4, 5 and 6 must be carried over from the old
  // file. A save that wrote only its own buffer to the new file would cut them off.
  EXPECT_EQ(read_bytes(rig.file("fty.dat")), (Bytes{9, 8, 7, 4, 5, 6}));
  EXPECT_TRUE(rig.screens.empty());
  EXPECT_EQ(rig.listing(), std::vector<std::string>{"fty.dat"});
  EXPECT_EQ(rig.files.open_descriptors(), 0u);
}

TEST(FileAccessWrite, GrowsAShorterFileToTheCount) {
  Rig rig;
  // The file has to exist, even if empty, because a write does not create a missing one.
  write_bytes(rig.file("f1.dat"), {});
  Bytes image(60264, 0);
  // Only the last byte differs from zero, so a file that stops one byte short, or one that was
  // merely extended with zeros, does not compare equal.
  image[60263] = 0x42;
  EXPECT_EQ(rig.write("f1.dat", image), FileAnswer::kDone);
  EXPECT_EQ(read_bytes(rig.file("f1.dat")), image);
}

TEST(FileAccessWrite, SaveIsFlushedAndRenamedOverTheOldFile) {
  Rig rig;
  write_bytes(rig.file("fty.dat"), {1});
  ASSERT_EQ(rig.write("fty.dat", {2}), FileAnswer::kDone);
  const std::vector<std::string>& log = rig.files.log();
  const auto at = [&](const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) - log.begin();
  };
  // The new bytes must be on the disk before the rename gives them the old name; otherwise a crash
  // could leave fty.dat incomplete. Flushing the directory afterwards makes the rename itself
  // last.
  EXPECT_LT(at("write .fty.dat.tmp"), at("fsync .fty.dat.tmp"));
  EXPECT_LT(at("fsync .fty.dat.tmp"), at("rename fty.dat"));
  EXPECT_LT(at("rename fty.dat"), at("syncdir " + rig.dir.path().filename().string()));
  EXPECT_FALSE(rig.files.logged("write fty.dat"));  // the old file itself is never written
}

TEST(FileAccessWrite, KeepsThePermissionsOfTheOldFile) {
  Rig rig;
  write_bytes(rig.file("fty.dat"), {1});
  std::filesystem::permissions(rig.file("fty.dat"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
  ASSERT_EQ(rig.write("fty.dat", {2}), FileAnswer::kDone);
  // The word struct is needed because stat is also the name of the function called on the next
  // line.
  struct ::stat st {};
  ASSERT_EQ(::stat(rig.file("fty.dat").c_str(), &st), 0);
  // The rename puts another file under the old name, and that file brings its own mode, so the old
  // mode has to be carried over. The mask 0777 drops the bits for the file type.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileAccessWrite, MissingFileGivesTheOpenPopUpAndIsNeverCreated) {
  {
    SCOPED_TRACE("2. ABORT");
    Rig rig;
    rig.choose(2);
    EXPECT_EQ(rig.write("f2.dat", {1, 2}), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.boxes_seen(), Seen{kOpenWriteTitle});
    EXPECT_TRUE(rig.listing().empty());
  }
  {
    SCOPED_TRACE("Esc: the write of no file fails next");
    Rig rig;
    rig.escape();
    // After Esc the save goes on without an open file, and the write step then fails with its own
    // pop-up. Giving up there is choice 3, while in the pop-up for opening it is choice 2.
    rig.choose(3);
    EXPECT_EQ(rig.write("f2.dat", {1, 2}), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.boxes_seen(), (Seen{kOpenWriteTitle, kWriteTitle}));
    EXPECT_TRUE(rig.listing().empty());
  }
  {
    SCOPED_TRACE("1. TRY AGAIN once the file is there");
    Rig rig;
    rig.choose(1);
    // The file that appears is one byte longer than the new contents, so the retried save also has
    // to keep its tail: {1, 2} over {0, 0, 0} gives {1, 2, 0}.
    rig.on_request[1] = [&] { write_bytes(rig.file("f2.dat"), {0, 0, 0}); };
    EXPECT_EQ(rig.write("f2.dat", {1, 2}), FileAnswer::kDone);
    EXPECT_EQ(read_bytes(rig.file("f2.dat")), (Bytes{1, 2, 0}));
  }
}

TEST(FileAccessWrite, ReadOnlyFileGivesTheOpenPopUp) {
  // Permission bits do not hold root back, so no pop-up would come.
  if (::geteuid() == 0) GTEST_SKIP() << "skipped: root may write a read-only file";
  Rig rig;
  write_bytes(rig.file("fty.dat"), {1});
  // A rename needs write permission on the directory, not on the file it replaces. The save must
  // therefore find out by itself that the old file is read-only, or it would replace it without
  // asking.
  std::filesystem::permissions(rig.file("fty.dat"), std::filesystem::perms::owner_read);
  rig.choose(2);
  EXPECT_EQ(rig.write("fty.dat", {2}), FileAnswer::kGaveUp);
  EXPECT_EQ(rig.boxes_seen(), Seen{kOpenWriteTitle});
  EXPECT_EQ(read_bytes(rig.file("fty.dat")), Bytes{1});
}

// A save that fails half way leaves the old file byte for byte and no
// temporary file, whether the user gives up or goes on.
TEST(FileAccessWrite, FailureHalfWayLeavesTheOldFileWhole) {
  struct Fault {
    const char* label;
    std::function<void(FaultyFileSystem&)> inject;
  };
  // Each entry breaks a different step on the way to the rename. A write that takes 0 bytes
  // reports no error, yet it must count as a failure, because repeating it could go on for ever.
  const std::vector<Fault> faults = {
      {"temporary file cannot be made",
       [](FaultyFileSystem& f) { f.fail(FsOp::kOpen, EACCES, {.file = ".fty.dat.tmp"}); }},
      {"write fails", [](FaultyFileSystem& f) { f.fail(FsOp::kWrite, EIO); }},
      {"disk fills after part of the bytes",
       [](FaultyFileSystem& f) {
         // The two faults act in turn: the first write takes 1000 of the 47550 bytes, and the next
         // one finds the disk full. The temporary file is then partly written and must be removed.
         f.shorten(FsOp::kWrite, 1000);
         f.fail(FsOp::kWrite, ENOSPC);
       }},
      {"write takes nothing", [](FaultyFileSystem& f) { f.shorten(FsOp::kWrite, 0); }},
      {"old file's tail cannot be read",
       [](FaultyFileSystem& f) { f.fail(FsOp::kRead, EIO, {.file = "fty.dat"}); }},
      {"flush fails", [](FaultyFileSystem& f) { f.fail(FsOp::kFsync, EIO); }},
      {"temporary file fails to close",
       [](FaultyFileSystem& f) { f.fail(FsOp::kClose, EIO, {.file = ".fty.dat.tmp"}); }},
  };
  Bytes old(50550);
  // Neighbouring bytes differ in this pattern, so lost, shifted or overwritten bytes show up in
  // the comparison with the old contents.
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7);
  // Shorter than the old file, so that its tail is copied, but within the
  // few KiB a tail may have.
  const Bytes fresh(old.size() - 3000, 0xAB);
  for (const Fault& fault : faults) {
    for (const int choice : {2, 3}) {
      SCOPED_TRACE(std::string(fault.label) + (choice == 2 ? ", 2. CONTINUE" : ", 3. ABORT"));
      Rig rig;
      write_bytes(rig.file("fty.dat"), old);
      fault.inject(rig.files);
      rig.choose(choice);
      // CONTINUE answers kDone although nothing was saved. write_data_file() cannot tell the
      // caller the difference; save_data_file() can, with SaveAnswer::kPassed.
      EXPECT_EQ(rig.write("fty.dat", fresh), choice == 2 ? FileAnswer::kDone : FileAnswer::kGaveUp);
      // A failed close of the temporary file also comes up as a write error, not as a close error,
      // because the new contents are not yet known to be stored.
      EXPECT_EQ(rig.boxes_seen(), Seen{kWriteTitle});
      EXPECT_TRUE(read_bytes(rig.file("fty.dat")) == old);
      EXPECT_EQ(rig.listing(), std::vector<std::string>{"fty.dat"});
      EXPECT_EQ(rig.files.open_descriptors(), 0u);
    }
  }
}

// A file far longer than the image (a sparse gigabyte) is damaged: the
// save says how long it is and how long it should be, and neither copies
// it nor replaces it.  TRY AGAIN looks again; ABORT and Esc give up.
TEST(FileAccessWrite, AFileFarLongerThanItsImageIsRefusedWithBothSizes) {
  // 0 stands for Esc. It gives up here, whereas on the write pop-up it goes on.
  for (const int choice : {2, 0, 1}) {
    SCOPED_TRACE(choice);
    Rig rig;
    write_bytes(rig.file("f2.dat"), Bytes(10, 1));
    // 1 << 30 is the 1073741824 of the expected title, and 60264 is the size of the image below.
    // Growing the file this way does not write the added bytes one by one.
    std::filesystem::resize_file(rig.file("f2.dat"), 1ull << 30);
    if (choice == 1) {
      rig.choose(1);
      // The file is cut to the length of the image while the pop-up waits. The retry must measure
      // it again; keeping the first size would refuse it a second time.
      rig.on_request[1] = [&] { std::filesystem::resize_file(rig.file("f2.dat"), 60264); };
    } else if (choice == 2) {
      rig.choose(2);
    } else {
      rig.escape();
    }
    const Bytes image(60264, 7);
    EXPECT_EQ(rig.write("f2.dat", image), choice == 1 ? FileAnswer::kDone : FileAnswer::kGaveUp);
    EXPECT_EQ(rig.boxes_seen(), Seen{"f2.dat is 1073741824 bytes; it should be 60264."});
    EXPECT_EQ(rig.listing(), std::vector<std::string>{"f2.dat"});
    if (choice == 1) {
      EXPECT_TRUE(read_bytes(rig.file("f2.dat")) == image);
    } else {
      EXPECT_EQ(std::filesystem::file_size(rig.file("f2.dat")), 1ull << 30);
    }
  }
}

TEST(FileAccessWrite, TryAgainAfterAFailedWriteSavesTheWholeNewContents) {
  Rig rig;
  write_bytes(rig.file("fty.dat"), Bytes(10, 1));
  // The first attempt stores 4 of the 8 bytes and then fails. The retry must start over with all
  // 8, not append to the 4, and then add the last 2 bytes of the old file.
  rig.files.shorten(FsOp::kWrite, 4);
  rig.files.fail(FsOp::kWrite, ENOSPC);
  rig.choose(1);
  EXPECT_EQ(rig.write("fty.dat", Bytes(8, 2)), FileAnswer::kDone);
  EXPECT_EQ(rig.boxes_seen(), Seen{kWriteTitle});
  EXPECT_EQ(read_bytes(rig.file("fty.dat")), (Bytes{2, 2, 2, 2, 2, 2, 2, 2, 1, 1}));
  EXPECT_EQ(rig.listing(), std::vector<std::string>{"fty.dat"});
}

TEST(FileAccessWrite, ShortWritesAreWrittenOn) {
  Rig rig;
  write_bytes(rig.file("f3.dat"), {});
  // Writes cut to 3 bytes send the seven out as 3 + 3 + 1, so the save has to go on from where
  // each short write stopped.
  rig.files.shorten(FsOp::kWrite, 3, {.file = "", .times = -1});
  EXPECT_EQ(rig.write("f3.dat", {1, 2, 3, 4, 5, 6, 7}), FileAnswer::kDone);
  EXPECT_EQ(read_bytes(rig.file("f3.dat")), (Bytes{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(rig.screens.empty());
}

TEST(FileAccessWrite, CloseFailureChoices) {
  // Going on past the failed close still puts the new contents in place:
  // a result that lets the caller go on must not leave the old file.
  struct Case {
    const char* label;
    int key;  // 0 = Esc
    FileAnswer result;
    Bytes after;
  };
  // The user is asked before the rename, which is why ABORT can still leave {1, 1}. The other
  // three choices go on to the rename and give {2, 2}, whatever answer they return.
  const std::vector<Case> cases = {{"2. CONTINUE", 2, FileAnswer::kDoneNotClosed, {2, 2}},
                                   {"3. ABORT", 3, FileAnswer::kGaveUp, {1, 1}},
                                   {"Esc", 0, FileAnswer::kDone, {2, 2}},
                                   {"1. TRY AGAIN", 1, FileAnswer::kDone, {2, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig;
    write_bytes(rig.file("fty.dat"), {1, 1});
    // The old file's descriptors fail to close (the new contents are safe
    // on the disk by then); a failed close has released the descriptor, so
    // a repeat succeeds.
    rig.files.fail(FsOp::kClose, EIO, {.file = "fty.dat", .times = -1});
    if (c.key == 0) {
      rig.escape();
    } else {
      rig.choose(c.key);
    }
    EXPECT_EQ(rig.write("fty.dat", {2, 2}), c.result);
    EXPECT_EQ(rig.boxes_seen(), Seen{kCloseTitle});
    EXPECT_EQ(read_bytes(rig.file("fty.dat")), c.after);
    EXPECT_EQ(rig.listing(), std::vector<std::string>{"fty.dat"});
  }
}

// A rename that fails is a save that failed: the write pop-up, and going on
// there is not reported as saved.
TEST(FileAccessWrite, FailedRenameKeepsTheOldFileUnlessTriedAgain) {
  struct Case {
    const char* label;
    int key;  // 0 = Esc
    FileAnswer result;
    // The two result columns belong to two functions run on the same fault. For CONTINUE and Esc,
    // result is kDone while answer is kPassed: the caller may go on, but the old bytes {1, 1} are
    // still in the file.
    SaveAnswer answer;
    Bytes after;
  };
  const std::vector<Case> cases = {
      {"1. TRY AGAIN puts the new file in place", 1, FileAnswer::kDone, SaveAnswer::kSaved, {2, 2}},
      {"2. CONTINUE", 2, FileAnswer::kDone, SaveAnswer::kPassed, {1, 1}},
      {"3. ABORT", 3, FileAnswer::kGaveUp, SaveAnswer::kGaveUp, {1, 1}},
      {"Esc", 0, FileAnswer::kDone, SaveAnswer::kPassed, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each function gets its own Rig, because the fault and the queued keys are used up by one
    // call.
    for (const bool typed : {false, true}) {
      Rig rig;
      write_bytes(rig.file("fty.dat"), {1, 1});
      rig.files.fail(FsOp::kRename, EIO);
      if (c.key == 0) {
        rig.escape();
      } else {
        rig.choose(c.key);
      }
      const Bytes bytes = {2, 2};
      if (typed) {
        EXPECT_EQ(save_data_file(rig.program, "fty.dat", bytes, kProgramDrive, kMessage), c.answer);
      } else {
        EXPECT_EQ(rig.write("fty.dat", bytes), c.result);
      }
      EXPECT_EQ(rig.boxes_seen(), Seen{kWriteTitle});
      EXPECT_EQ(read_bytes(rig.file("fty.dat")), c.after);
      EXPECT_EQ(rig.listing(), std::vector<std::string>{"fty.dat"});
    }
  }
}

// Each pop-up says why on a line of its own below its fixed texts: the
// system's reason and the file's path.
TEST(FileAccess, PopUpsEndWithTheReasonAndThePath) {
  const struct {
    const char* label;
    std::function<void(Rig&)> set_up;
    bool write;
    const char* title;
    const char* reason;  // "" = the path alone
  } cases[] = {
      {"no file to read", [](Rig&) {}, false, kOpenReadTitle, "No such file or directory: "},
      {"a refused open",
       [](Rig& r) {
         write_bytes(r.file("fty.dat"), {1});
         r.files.fail(FsOp::kOpen, EACCES, {.file = "fty.dat"});
       },
       false, kOpenReadTitle, "Permission denied: "},
      {"a full disk",
       [](Rig& r) {
         write_bytes(r.file("fty.dat"), {1});
         r.files.fail(FsOp::kWrite, ENOSPC);
       },
       true, kWriteTitle, "No space left on device: "},
      {"a FIFO", [](Rig& r) { ::mkfifo(r.file("fty.dat").c_str(), 0600); }, false,
       "fty.dat is not a regular file.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig;
    c.set_up(rig);
    // Only the first screen is examined, so the answer just has to bring the call to an end.
    // Choice 3 is ABORT on the write pop-up; choice 2 ends the others.
    rig.choose(c.write ? 3 : 2);  // give up (ABORT) / OPEN NEW FILE or ABORT
    Bytes buffer(1, 0);
    if (c.write) {
      rig.write("fty.dat", {2});
    } else {
      rig.read("fty.dat", buffer);
    }
    ASSERT_FALSE(rig.screens.empty());
    const ScreenBuffer& s = rig.screens[0];
    EXPECT_NE(s.row_text(9).find(c.title), std::string::npos) << s.row_text(9);
    // The reason is kept whole and the path gets the columns that remain, losing its front if it
    // is too long. The expected note must be shortened in the same way, since the length of the
    // temporary directory's name varies between systems.
    const std::string note =
        c.reason + cp437::fit_end(rig.file("fty.dat").string(),
                                  kPopupLineWidth - cp437::width(c.reason));
    int note_row = -1;
    int message_row = -1;
    for (int r = 0; r < ScreenBuffer::kRows; ++r) {
      if (s.row_text(r).find(note) != std::string::npos) note_row = r;
      if (s.row_text(r).find(kMessage) != std::string::npos) message_row = r;
    }
    EXPECT_GT(message_row, 9);
    EXPECT_EQ(note_row, message_row + 2) << "below the message and the help line";
  }
}

// A path too long for the pop-up keeps the reason and its end, where the
// file's name is; the box stays whole on the screen.
TEST(FileAccess, ALongPathKeepsTheReasonAndTheFileName) {
  Rig rig;
  // The name of 90 letters makes the path too long for its line wherever the temporary directory
  // is.
  const std::filesystem::path deep = rig.dir.path() / std::string(90, 'd');
  ASSERT_TRUE(std::filesystem::create_directory(deep));
  rig.program.program_dir = deep;
  rig.escape();
  Bytes buffer(1, 0);
  EXPECT_EQ(rig.read("fty.dat", buffer), FileAnswer::kDone);
  ASSERT_FALSE(rig.screens.empty());
  const ScreenBuffer& s = rig.screens[0];
  int note_row = -1;
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    if (s.row_text(r).find("No such file or directory: ...") != std::string::npos) note_row = r;
  }
  ASSERT_GE(note_row, 0);
  EXPECT_EQ(s.row_text(note_row, 0, 2), "║ ");
  // The row has 80 columns: 2 for the left edge, 76 for the note and 2 for the right edge. The
  // reason takes 27 of the 76, which leaves 49 for the path: "..." and its last 46 characters, 38
  // of them the letter d before "/fty.dat".
  EXPECT_EQ(s.row_text(note_row, 60, 20), "dddddddddd/fty.dat ║");
}

// ---- what is no regular file, and the master lists ----

// A FIFO in the file's place is never opened for good (that would hang):
// its own pop-up names the file, TRY AGAIN looks again, and nothing is
// read or written while it is there.
TEST(FileAccess, AFileThatIsNotRegularHasItsOwnPopUpAndIsLeftAlone) {
  const struct {
    const char* label;
    bool write;
    int key;  // 0 = Esc
    FileAnswer result;
  } cases[] = {
      {"reading, 2. ABORT", false, 2, FileAnswer::kGaveUp},
      {"reading, Esc", false, 0, FileAnswer::kGaveUp},
      {"reading, TRY AGAIN once it is a file", false, 1, FileAnswer::kDone},
      {"writing, 2. ABORT", true, 2, FileAnswer::kGaveUp},
      {"writing, TRY AGAIN once it is a file", true, 1, FileAnswer::kDone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig;
    // Opening a FIFO normally waits until another process opens the other end, so a missed check
    // would show as a test that never finishes.
    ASSERT_EQ(::mkfifo(rig.file("fty.dat").c_str(), 0600), 0);
    if (c.key == 0) {
      rig.escape();
    } else {
      rig.choose(c.key);
    }
    rig.on_request[1] = [&] {
      // The action is set for all cases, but only TRY AGAIN may find a regular file; for the other
      // keys the FIFO must still be there at the end.
      if (c.key != 1) return;
      std::filesystem::remove(rig.file("fty.dat"));
      write_bytes(rig.file("fty.dat"), {7, 7});
    };
    Bytes buffer(2, 0xEE);
    const FileAnswer result = c.write ? rig.write("fty.dat", {3, 3}) : rig.read("fty.dat", buffer);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(rig.boxes_seen(), Seen{"fty.dat is not a regular file."});
    // The caller's message names the file's role, as in the other pop-ups.
    bool message_shown = false;
    for (int r = 0; r < ScreenBuffer::kRows; ++r) {
      message_shown =
          message_shown || rig.screens[0].row_text(r).find(kMessage) != std::string::npos;
    }
    EXPECT_TRUE(message_shown);
    const Bytes read_back = c.write ? Bytes{3, 3} : Bytes{7, 7};
    if (c.key == 1) {
      EXPECT_EQ(read_bytes(rig.file("fty.dat")), read_back);
      EXPECT_EQ(buffer, c.write ? Bytes(2, 0xEE) : read_back);
    } else {
      EXPECT_TRUE(std::filesystem::is_fifo(rig.file("fty.dat")));
      // A read that is given up here still clears the buffer, so the 0xEE filling turns into
      // zeros. A write case does not pass this buffer at all, so it keeps 0xEE.
      EXPECT_EQ(buffer, c.write ? Bytes(2, 0xEE) : Bytes(2, 0));
    }
    EXPECT_EQ(rig.listing(), std::vector<std::string>{"fty.dat"});
  }
}

// The master lists come with the program: never created, never written.
TEST(FileAccess, MasterListsAreOnlyRead) {
  for (const char* name : {"famlist.dat", "fbmlist.dat"}) {
    SCOPED_TRACE(name);
    Rig rig;
    Bytes buffer(4, 1);
    // Unlike a missing data file, which brings up a pop-up when written, a master list is refused
    // by its name alone: nothing is logged and nobody is asked.
    EXPECT_EQ(rig.write(name, buffer), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.ensure(name), FileAnswer::kGaveUp);
    EXPECT_TRUE(rig.files.log().empty());
    EXPECT_TRUE(rig.screens.empty());
    EXPECT_FALSE(std::filesystem::exists(rig.file(name)));
  }
}

// A pop-up the kit cannot open must not become an endless silent retry.
TEST(FileAccess, RefusedPopUpCountsAsGivingUp) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"missing file", kProgramDrive},
      {"drive not ready, so its box is refused too", 1},
  };
  for (const auto& [label, drive] : cases) {
    SCOPED_TRACE(label);
    Rig rig;
    // Drive 1 is the first entry of drive_dirs. Its directory is not created, so the second case
    // would need the not-ready box before any other pop-up.
    rig.program.drive_dirs[0] = rig.dir.path() / "a";
    // This takes every window the kit can give, so no box can open and no key needs to be queued.
    while (rig.kit.window_open(1, 1, 1, 0) >= 0) {
    }
    Bytes buffer(2, 0);
    EXPECT_EQ(rig.read("fty.dat", buffer, drive), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.write("fty.dat", buffer, drive), FileAnswer::kGaveUp);
    // Esc on the pop-up for a missing file would create that file. A refused pop-up must not be
    // taken for Esc, so the directory has to stay empty.
    EXPECT_TRUE(rig.listing().empty());
    EXPECT_FALSE(rig.program.crit_error_flag);
  }
}

// ---- the drive that is not ready ----

TEST(DriveNotReady, BoxNamesTheDriveAndTheReadGoesThroughOnceTheDiskIsThere) {
  Rig rig;
  const std::filesystem::path drive_a = rig.dir.path() / "a";
  rig.program.drive_dirs[0] = drive_a;  // named, but not there yet
  rig.press();
  // The directory and the file appear while the box is waiting. After the key the drive is looked
  // at again, and the read goes on without a pop-up of its own.
  rig.on_request[1] = [&] {
    std::filesystem::create_directory(drive_a);
    write_bytes(drive_a / "fty.dat", {5, 6});
  };
  Bytes buffer(2, 0);
  EXPECT_EQ(rig.read("fty.dat", buffer, 1), FileAnswer::kDone);
  EXPECT_EQ(buffer, (Bytes{5, 6}));
  EXPECT_EQ(rig.boxes_seen(), Seen{"Drive A is not ready."});
  // The flag must be down again when the call returns, or the next operation would start with an
  // error that is already settled.
  EXPECT_FALSE(rig.program.crit_error_flag);

  // The box: 6 x 43 inside at screen row 10, column 18, colour 8, with a
  // double border of colour 16.
  const ScreenBuffer& s = rig.screens[0];
  // The line character takes several bytes in UTF-8, so it is appended 43 times as a string;
  // std::string(43, c) repeats a single byte. The two corners bring the width to the 45 columns
  // read here.
  EXPECT_EQ(
      s.row_text(9, 17, 45), "╔" + [] {
        std::string line;
        for (int i = 0; i < 43; ++i) line += "═";
        return line;
      }() + "╗");
  EXPECT_EQ(s.row_text(10, 18, 43), std::string(43, ' '));
  // The lines stand at column 3 of the inside.
  const std::string margin = "   ";
  // Each row compared is the margin of 3 columns plus 40 columns of text, which fills the 43
  // inside the border.
  EXPECT_EQ(s.row_text(11, 18, 43), margin + "          Drive A is not ready.        " + " ");
  EXPECT_EQ(s.row_text(12, 18, 43), margin + "      Please insert a valid diskette    ");
  EXPECT_EQ(s.row_text(13, 18, 43), margin + "       or correct the Disk problem,     ");
  EXPECT_EQ(s.row_text(14, 18, 43), margin + "      then hit any key to continue:     ");
  EXPECT_EQ(s.row_text(15, 18, 43), std::string(43, ' '));
  EXPECT_EQ(s.row_text(16, 17, 1), "╚");
  EXPECT_EQ(s.attr_at(11, 18), 0x60);
  EXPECT_EQ(s.attr_at(9, 17), 0x06);
  // Closed again afterwards.
  EXPECT_EQ(rig.kit.compose().row_text(11, 18, 43), std::string(43, ' '));
}

TEST(DriveNotReady, StillNotReadyAfterTheBoxTheStepsPopUpFollows) {
  // A letter without a directory and a directory that does not exist must behave the same,
  // although only the second gives a path to look for.
  const std::vector<std::pair<const char*, std::filesystem::path>> cases = {
      {"letter names nothing", {}},
      {"directory missing", "/nonexistent-norbix-drive"},
  };
  for (const auto& [label, where] : cases) {
    SCOPED_TRACE(label);
    Rig rig;
    rig.program.drive_dirs[1] = where;
    rig.press();    // the box
    rig.choose(3);  // 3. REASSIGN?
    Bytes buffer(2, 0);
    EXPECT_EQ(rig.read("fty.dat", buffer, 2), FileAnswer::kGaveUp);
    EXPECT_EQ(rig.boxes_seen(), (Seen{"Drive B is not ready.", kOpenReadTitle}));
    EXPECT_FALSE(rig.program.crit_error_flag);
    // The drive never becomes ready, so no file operation may be attempted; the pop-up for opening
    // follows from the drive's state alone.
    EXPECT_TRUE(rig.files.log().empty());
  }
}

TEST(DriveNotReady, TryAgainAsksForTheDiskAgainAndTheWriteGoesThrough) {
  Rig rig;
  const std::filesystem::path drive_b = rig.dir.path() / "b";
  rig.program.drive_dirs[1] = drive_b;
  rig.press();    // the box
  rig.choose(1);  // open-for-writing pop-up: 1. TRY AGAIN
  rig.press();    // the box again; the disk is there now
  // Answers are counted over all boxes: 1 is the first not-ready box, 2 the pop-up for opening, 3
  // the second not-ready box. The disk must arrive at the third, because arriving earlier would
  // make that box disappear.
  rig.on_request[3] = [&] {
    std::filesystem::create_directory(drive_b);
    write_bytes(drive_b / "f4.dat", {0, 0});
  };
  EXPECT_EQ(rig.write("f4.dat", {3, 4}, 2), FileAnswer::kDone);
  EXPECT_EQ(rig.boxes_seen(),
            (Seen{"Drive B is not ready.", kOpenWriteTitle, "Drive B is not ready."}));
  EXPECT_EQ(read_bytes(drive_b / "f4.dat"), (Bytes{3, 4}));
}

TEST(DriveNotReady, HandlerSetsTheFlagAndKeepsTheCurrentWindow) {
  Rig rig;
  // A window is opened first so that there is a current one to come back to. The box becomes
  // current while it is shown, and closing it must restore this one.
  const WindowId main_window = rig.kit.window_open(23, 78, 1, 1);
  rig.press();
  rig.program.crit_error_flag = true;
  critical_error_handler(rig.program, 3);
  // The handler leaves the flag up for its caller, while the complete reads above return with it
  // down.
  EXPECT_TRUE(rig.program.crit_error_flag);
  EXPECT_EQ(rig.kit.current_window(), main_window);
  EXPECT_EQ(rig.terminal.keys_left(), 0u);
  ASSERT_EQ(rig.screens.size(), 1u);
  EXPECT_EQ(rig.screens[0].row_text(11, 18, 43), "             Drive C is not ready.         ");
}

}  // namespace
}  // namespace norbix
