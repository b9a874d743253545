// The data directory: loads into cleared buffers, crash-safe saves whose
// every failure is reported with its step and error, regular files only,
// temporary files that are unique and cleaned up.  In memory where the
// rules are the records layer's own; on real directories where the kernel
// decides (FIFOs, links, O_EXCL).
#include "records/data_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/faulty_file_system.h"
#include "common/memory_file_system.h"

namespace norbix::records {
namespace {

using testing::FsOp;
using testing::MemoryFileSystem;
using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;
using Bytes = std::vector<std::uint8_t>;

// The prefix of each key in the in-memory tests; those that need the kernel use a TempDir instead.
const std::filesystem::path kDir = "/d";

std::string at(const char* name) {
  return (kDir / name).string();
}

// Lists everything the file system holds, leftovers included, so a comparison with a single name
// also proves that no temporary file stayed.
std::vector<std::string> names_in(const MemoryFileSystem& fs) {
  std::vector<std::string> names;
  for (const auto& [path, bytes] : fs.files) names.push_back(path);
  return names;
}

// ---- loading ----

TEST(DataDirectoryLoad, TheBufferIsClearedSoNothingOfWhatItHeldStays) {
  // Each case loads into a buffer of 6 bytes. A file of 3 bytes gives {7, 8, 9, 0, 0, 0} with a
  // count of 3; one of 8 bytes is cut to its first 6 and still counts as done. A missing file
  // clears the buffer too, so a caller that ignores the outcome sees zeros and not old data.
  const struct {
    const char* what;
    bool there;
    Bytes file;
    FileOutcome outcome;
    Bytes buffer_after;
    std::size_t bytes_read;
  } cases[] = {
      {"a short file", true, {7, 8, 9}, FileOutcome::kDone, {7, 8, 9, 0, 0, 0}, 3},
      {"an empty file", true, {}, FileOutcome::kDone, Bytes(6, 0), 0},
      {"a file of the buffer's size",
       true,
       {1, 2, 3, 4, 5, 6},
       FileOutcome::kDone,
       {1, 2, 3, 4, 5, 6},
       6},
      {"a longer file: its front",
       true,
       {1, 2, 3, 4, 5, 6, 7, 8},
       FileOutcome::kDone,
       {1, 2, 3, 4, 5, 6},
       6},
      {"no file", false, {}, FileOutcome::kMissing, Bytes(6, 0), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    if (c.there) fs.files[at("fty.dat")] = c.file;
    DataDirectory dir(fs, kDir);
    // 0xEE occurs in none of the files above, so a byte the load failed to clear shows up in the
    // comparison.
    Bytes buffer(6, 0xEE);  // another drive's bytes
    // 99 is no case's expected count: the load has to set it on each path, to 0 when the file is
    // missing.
    std::size_t got = 99;
    const FileResult r = dir.load("fty.dat", buffer, &got);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(buffer, c.buffer_after);
    EXPECT_EQ(got, c.bytes_read);
    EXPECT_EQ(fs.open_descriptors(), 0u);
  }
}

TEST(DataDirectoryLoad, AFailedCallIsReportedWithItsStepAndError) {
  const struct {
    FsOp call;
    int error;
    FileStep step;
  } cases[] = {
      {FsOp::kOpen, EACCES, FileStep::kOpen},
      {FsOp::kFstat, EIO, FileStep::kCheck},
      {FsOp::kRead, EIO, FileStep::kRead},
      {FsOp::kClose, EIO, FileStep::kClose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(step_name(c.step));
    MemoryFileSystem fs;
    fs.files[at("f1.dat")] = {1, 2};
    fs.fail(c.call, c.error);
    DataDirectory dir(fs, kDir);
    Bytes buffer(2);
    const FileResult r = dir.load("f1.dat", buffer);
    EXPECT_EQ(r.outcome, FileOutcome::kFailed);
    EXPECT_EQ(r.step, c.step);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(fs.open_descriptors(), 0u);
  }
}

// ---- saving ----

TEST(DataDirectorySave, NewBytesThenTheOldTailAndNoTemporaryLeft) {
  // The image overlays the front of the old file, and whatever lies past the image's length is
  // carried over. With 6 old bytes {1, 1, 1, 1, 9, 9} and an image of 4, bytes 4 and 5 survive and
  // the result is 6 long; with 1 old byte and an image of 3 there is no tail and the result is 3
  // long.
  const struct {
    const char* what;
    Bytes old_file;
    Bytes image;
    Bytes after;
  } cases[] = {
      {"old file longer: its tail is kept", {1, 1, 1, 1, 9, 9}, {2, 2, 2, 2}, {2, 2, 2, 2, 9, 9}},
      {"old file shorter", {1}, {2, 2, 2}, {2, 2, 2}},
      {"old file empty", {}, {3, 3}, {3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    fs.files[at("fty.dat")] = c.old_file;
    DataDirectory dir(fs, kDir);
    EXPECT_TRUE(dir.save("fty.dat", c.image).ok());
    EXPECT_EQ(fs.files[at("fty.dat")], c.after);
    EXPECT_EQ(names_in(fs), std::vector<std::string>{at("fty.dat")});
    EXPECT_EQ(fs.open_descriptors(), 0u);
  }
}

// A save only replaces what exists; making a file is left to create_empty. The empty map at the
// end also shows that no temporary file was begun for it.
TEST(DataDirectorySave, AMissingFileIsNotCreated) {
  MemoryFileSystem fs;
  DataDirectory dir(fs, kDir);
  const FileResult r = dir.save("f2.dat", Bytes{1});
  EXPECT_EQ(r.outcome, FileOutcome::kMissing);
  EXPECT_TRUE(fs.files.empty());
}

TEST(DataDirectorySave, EveryFailureLeavesTheOldFileWholeAndSaysWhere) {
  const struct {
    FsOp call;
    int error;
    FileStep step;
  } cases[] = {
      {FsOp::kOpen, EACCES, FileStep::kOpen},   {FsOp::kFstat, EIO, FileStep::kCheck},
      {FsOp::kWrite, ENOSPC, FileStep::kWrite}, {FsOp::kRead, EIO, FileStep::kCopy},
      {FsOp::kFsync, EIO, FileStep::kFlush},    {FsOp::kRename, EXDEV, FileStep::kRename},
  };
  const Bytes old_file = {1, 1, 1, 7, 7};
  for (const auto& c : cases) {
    SCOPED_TRACE(step_name(c.step));
    MemoryFileSystem fs;
    fs.files[at("fty.dat")] = old_file;
    fs.fail(c.call, c.error);
    DataDirectory dir(fs, kDir);
    const FileResult r = dir.save("fty.dat", Bytes{2, 2, 2});
    EXPECT_EQ(r.outcome, FileOutcome::kFailed);
    EXPECT_EQ(r.step, c.step);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(fs.files[at("fty.dat")], old_file);
    EXPECT_EQ(names_in(fs), std::vector<std::string>{at("fty.dat")}) << "a temporary file stayed";
    EXPECT_EQ(fs.open_descriptors(), 0u);
  }
}

// The directory flush comes after the rename: the new file is in place, and
// that is what the result must not hide.
TEST(DataDirectorySave, AFailedDirectoryFlushIsReportedAfterTheNewFileIsInPlace) {
  MemoryFileSystem fs;
  fs.files[at("fty.dat")] = {1};
  fs.fail(FsOp::kSyncDir, EIO);
  FileSave save(fs);
  ASSERT_TRUE(save.open(kDir / "fty.dat").ok());
  ASSERT_TRUE(save.write_temporary(Bytes{2}).ok());
  const FileResult r = save.finish();
  EXPECT_EQ(r.step, FileStep::kSyncDirectory);
  EXPECT_TRUE(save.renamed());
  EXPECT_EQ(fs.files[at("fty.dat")], Bytes{2});
  // A repeat does only what is left.
  EXPECT_TRUE(save.finish().ok());
}

// A file made whole (the month history's): new or replacing one, and a
// failure at any step leaves what was there and no temporary file.
TEST(SaveWholeFile, MakesOrReplacesAFileAndAFailureLeavesWhatWasThere) {
  MemoryFileSystem fs;
  ASSERT_TRUE(save_whole_file(fs, kDir / "1990-01.dat", Bytes{4, 4}).ok());
  ASSERT_TRUE(save_whole_file(fs, kDir / "1990-01.dat", Bytes{5}).ok());
  EXPECT_EQ(fs.files[at("1990-01.dat")], Bytes{5});
  EXPECT_EQ(names_in(fs), std::vector<std::string>{at("1990-01.dat")});

  const struct {
    FsOp call;
    int error;
    FileStep step;
  } cases[] = {
      {FsOp::kOpen, EACCES, FileStep::kCreateTemporary},
      {FsOp::kWrite, ENOSPC, FileStep::kWrite},
      {FsOp::kFsync, EIO, FileStep::kFlush},
      {FsOp::kClose, EIO, FileStep::kCloseTemporary},
      {FsOp::kRename, EXDEV, FileStep::kRename},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(step_name(c.step));
    for (const bool old_file : {false, true}) {
      MemoryFileSystem failing;
      if (old_file) failing.files[at("1990-01.dat")] = Bytes{1, 1};
      failing.fail(c.call, c.error);
      const FileResult r = save_whole_file(failing, kDir / "1990-01.dat", Bytes{2, 2, 2});
      EXPECT_EQ(r.step, c.step);
      EXPECT_EQ(r.error, c.error);
      if (old_file) {
        EXPECT_EQ(failing.files[at("1990-01.dat")], (Bytes{1, 1}));
        EXPECT_EQ(names_in(failing), std::vector<std::string>{at("1990-01.dat")});
      } else {
        EXPECT_TRUE(names_in(failing).empty()) << "a temporary file stayed";
      }
      EXPECT_EQ(failing.open_descriptors(), 0u);
    }
  }

  // The directory flush comes last: the new file is in place, and said so.
  MemoryFileSystem unsynced;
  unsynced.fail(FsOp::kSyncDir, EIO);
  EXPECT_EQ(save_whole_file(unsynced, kDir / "1990-01.dat", Bytes{3}).step,
            FileStep::kSyncDirectory);
  EXPECT_EQ(unsynced.files[at("1990-01.dat")], Bytes{3});
}

// A file whose reads never end (a device, or a file that grows while it is
// copied) must not fill the disk: the copy stops at the size the file had.
TEST(DataDirectorySave, TheOldTailIsCopiedOnlyUpToTheOldSize) {
  MemoryFileSystem fs;
  fs.files[at("f3.dat")] = Bytes(100, 1);
  // From here on reads of f3.dat do not come to an end; a copy that waits for end of file would go
  // on for ever.
  fs.endless = at("f3.dat");
  DataDirectory dir(fs, kDir);
  ASSERT_TRUE(dir.save("f3.dat", Bytes(10, 2)).ok());
  // The file must come out at 100 bytes: 10 from the image and 90 copied. The copied ones are
  // 0x5A, which is what the endless reads deliver, and not the stored 1s, so the tail really went
  // through them.
  Bytes expected(100, 0x5A);
  std::fill_n(expected.begin(), 10, 2);
  EXPECT_EQ(fs.files[at("f3.dat")], expected);
}

// Names taken by anything (another saver, a crash's leftover) are passed
// over: the temporary file is always a fresh one.
TEST(DataDirectorySave, ATakenTemporaryNameIsPassedOverNeverReused) {
  MemoryFileSystem fs;
  fs.files[at("fty.dat")] = {1};
  const std::string taken = (kDir / temporary_name("fty.dat", ::getpid(), 0)).string();
  // Every name the next few saves of this process could pick.
  std::vector<std::string> leftovers;
  // Takes the even numbers only, 2048 names in all. A save that starts on a taken number can still
  // find a free odd one next to it; with each number taken it would have to give up, as the link
  // test below shows.
  for (unsigned s = 0; s < 4096; s += 2) {
    leftovers.push_back((kDir / temporary_name("fty.dat", ::getpid(), s)).string());
    fs.files[leftovers.back()] = {0xAB};
  }
  DataDirectory dir(fs, kDir);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(dir.save("fty.dat", Bytes{2, 3}).ok());
  EXPECT_EQ(fs.files[at("fty.dat")], (Bytes{2, 3}));
  // A leftover that was removed would also be caught: looking it up would make an empty entry,
  // which differs from {0xAB}.
  for (const std::string& name : leftovers) EXPECT_EQ(fs.files[name], Bytes{0xAB}) << name;
  // The leftovers plus fty.dat itself: the three saves left no temporary file of their own.
  EXPECT_EQ(fs.files.size(), leftovers.size() + 1);
}

// ---- temporary files ----

TEST(TemporaryFiles, OnlyOurNamesBelongToADataFile) {
  // A name is ours when it has a leading dot, a known data file's name, two numbers and ".tmp", or
  // the same without the numbers. A letter or nothing in a number's place rules it out, and so
  // does a file name that is not a data file's, such as notes or f5.dat. This decides what gets
  // deleted, so a doubtful name has no owner.
  const struct {
    const char* name;
    const char* owner;  // "" = none
  } cases[] = {
      {".fty.dat.123.0.tmp", "fty.dat"},
      {".f4.dat.99999.12.tmp", "f4.dat"},
      {".fty.dat.tmp", "fty.dat"},  // the fixed name of earlier versions
      {".fbmlist.dat.1.1.tmp", "fbmlist.dat"},
      {"fty.dat", ""},
      {".fty.dat.x.0.tmp", ""},
      {".fty.dat.1..tmp", ""},
      {".notes.1.2.tmp", ""},
      {".f5.dat.1.2.tmp", ""},
      {"fty.dat.1.2.tmp", ""},
      {".tmp", ""},
      {".norbix.lock", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> owner = temporary_file_owner(c.name);
    if (*c.owner == '\0') {
      EXPECT_FALSE(owner.has_value());
    } else {
      EXPECT_EQ(owner.value_or(""), c.owner);
    }
  }
  // The maker and the reader of the names must agree; if one changes its format alone, leftovers
  // are no longer recognised and pile up.
  EXPECT_EQ(temporary_file_owner(temporary_name("f2.dat", 4242, 7)).value_or(""), "f2.dat");
}

TEST(TemporaryFiles, StaleOnesAreRemovedAndNothingElse) {
  TempDir tmp;
  PosixFileSystem fs;
  // Two of these are temporary files of ours. The others each miss in one way: a data file, a
  // lock, a ".tmp" without the leading dot, a letter where a number belongs.
  for (const char* name : {"fty.dat", ".fty.dat.123.4.tmp", ".f1.dat.tmp", "notes.tmp",
                           ".fty.dat.x.tmp", ".norbix.lock", "f1.dat"}) {
    write_bytes(tmp.path() / name, {1});
  }
  DataDirectory dir(fs, tmp.path());
  // The removed names are expected in name order, although a directory listing promises no order.
  EXPECT_EQ(dir.remove_stale_temporaries(),
            (std::vector<std::string>{".f1.dat.tmp", ".fty.dat.123.4.tmp"}));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
    left.push_back(e.path().filename().string());
  }
  // directory_iterator gives entries in no fixed order, so they are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".fty.dat.x.tmp", ".norbix.lock", "f1.dat", "fty.dat",
                                            "notes.tmp"}));
}

// With O_EXCL the save never opens what is at a temporary name, not even a
// link to another file: it is neither written through nor replaced.
TEST(TemporaryFiles, ALinkAtATemporaryNameIsNeverWrittenThrough) {
  TempDir tmp;
  PosixFileSystem fs;
  write_bytes(tmp.path() / "fty.dat", {1, 1});
  write_bytes(tmp.path() / "victim", {6, 6, 6});
  std::vector<std::filesystem::path> links;
  // All 4096 numbers are taken, odd ones too, so the save finds no free name. It must then end
  // with EEXIST instead of trying for ever.
  for (unsigned s = 0; s < 4096; ++s) {
    links.push_back(tmp.path() / temporary_name("fty.dat", ::getpid(), s));
    std::filesystem::create_symlink(tmp.path() / "victim", links.back());
  }
  DataDirectory dir(fs, tmp.path());
  const FileResult r = dir.save("fty.dat", Bytes{2, 2});
  EXPECT_EQ(r.step, FileStep::kCreateTemporary);
  EXPECT_EQ(r.error, EEXIST);
  EXPECT_EQ(read_bytes(tmp.path() / "victim"), (Bytes{6, 6, 6}));
  EXPECT_EQ(read_bytes(tmp.path() / "fty.dat"), (Bytes{1, 1}));
  // Removing a link leaves its target alone. With the names free again the same DataDirectory
  // saves normally, so the failure left nothing behind in it.
  for (const auto& link : links) std::filesystem::remove(link);
  EXPECT_TRUE(dir.save("fty.dat", Bytes{2, 2}).ok());
  EXPECT_EQ(read_bytes(tmp.path() / "fty.dat"), (Bytes{2, 2}));
}

// ---- what is not a regular file ----

// Each thing in a data file's place, on a real directory: it is neither
// read nor written, nothing blocks, and it is still what it was afterwards.
TEST(NotRegularFiles, AreRefusedWithoutBlockingAndLeftAsTheyWere) {
  enum class Kind { kFifo, kLinkToFile, kLinkToDevZero, kDanglingLink, kDirectory };
  const struct {
    const char* what;
    Kind kind;
  } cases[] = {
      {"a FIFO", Kind::kFifo},
      {"a link to a file", Kind::kLinkToFile},
      {"a link to /dev/zero", Kind::kLinkToDevZero},
      {"a link to nothing", Kind::kDanglingLink},
      {"a directory", Kind::kDirectory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    PosixFileSystem fs;
    const std::filesystem::path file = tmp.path() / "f1.dat";
    const std::filesystem::path target = tmp.path() / "target";
    switch (c.kind) {
      case Kind::kFifo:
        // Opening a FIFO for reading normally waits for a writer, and there is none: a plain open
        // would hang the test here.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        break;
      case Kind::kLinkToFile:
        write_bytes(target, {4, 4});
        std::filesystem::create_symlink(target, file);
        break;
      case Kind::kLinkToDevZero:
        std::filesystem::create_symlink("/dev/zero", file);
        break;
      case Kind::kDanglingLink:
        // The target is not made, so an open that creates files and follows links would bring it
        // into being.
        std::filesystem::create_symlink(target, file);
        break;
      case Kind::kDirectory:
        std::filesystem::create_directory(file);
        break;
    }
    // symlink_status looks at the link itself. status would follow it, and a link replaced by a
    // regular file could then pass for unchanged.
    const std::filesystem::file_status before = std::filesystem::symlink_status(file);
    DataDirectory dir(fs, tmp.path());
    Bytes buffer(8, 0xEE);
    EXPECT_EQ(dir.load("f1.dat", buffer).outcome, FileOutcome::kNotRegular);
    // A refused load clears the buffer as well, just like one that finds no file.
    EXPECT_EQ(buffer, Bytes(8, 0));
    EXPECT_EQ(dir.save("f1.dat", Bytes{9, 9}).outcome, FileOutcome::kNotRegular);
    EXPECT_EQ(dir.create_empty("f1.dat").outcome, FileOutcome::kNotRegular);
    // A rename onto the name would succeed for a link or a FIFO and put a regular file in its
    // place; the unchanged type shows that the save was refused before that.
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), before.type());
    if (c.kind == Kind::kLinkToFile) {
      EXPECT_EQ(read_bytes(target), (Bytes{4, 4}));
    }
    if (c.kind == Kind::kDanglingLink) {
      EXPECT_FALSE(std::filesystem::exists(target));
    }
    EXPECT_TRUE(testing::temporary_files(tmp.path()).empty());
  }
}

// Both calls report success, so a caller can ask for each file without checking first. An existing
// file must not be truncated: {5, 5} stays.
TEST(DataDirectoryCreate, MakesAMissingFileEmptyAndKeepsAnExistingOne) {
  MemoryFileSystem fs;
  fs.files[at("f2.dat")] = {5, 5};
  DataDirectory dir(fs, kDir);
  EXPECT_TRUE(dir.create_empty("f1.dat").ok());
  EXPECT_TRUE(dir.create_empty("f2.dat").ok());
  EXPECT_EQ(fs.files[at("f1.dat")], Bytes{});
  EXPECT_EQ(fs.files[at("f2.dat")], (Bytes{5, 5}));
  EXPECT_EQ(fs.open_descriptors(), 0u);
}

// ---- damaged files ----

TEST(ReadVerdict, OnlyAWholeOrAnEmptyFileIsAnImageToWriteBack) {
  constexpr std::size_t kImage = 60264;
  const struct {
    std::uint64_t file_size;
    std::size_t bytes_read;
    ReadVerdict verdict;
  } cases[] = {
      {kImage, kImage, ReadVerdict::kWhole},
      {kImage + kTailAllowance, kImage, ReadVerdict::kWhole},  // a tail of a few KiB
      {kImage + kTailAllowance + 1, kImage, ReadVerdict::kOversized},
      {1ull << 30, kImage, ReadVerdict::kOversized},  // the sparse gigabyte
      {0, 0, ReadVerdict::kEmpty},                    // made just now
      {1, 1, ReadVerdict::kShort},
      {kImage - 1, kImage - 1, ReadVerdict::kShort},
      {kImage, 100, ReadVerdict::kShort},  // the file was cut while it was read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.file_size) + " / " + std::to_string(c.bytes_read));
    EXPECT_EQ(judge_read(c.file_size, c.bytes_read, kImage), c.verdict);
  }
}

// A file far longer than its image is damaged: the save is refused before a
// temporary file is made, and the old file is left as it is.  A tail of a
// few KiB is still kept.
TEST(DataDirectorySave, AFileFarLongerThanItsImageIsRefusedNotCopied) {
  const struct {
    std::size_t old_size;
    bool saved;
  } cases[] = {{10 + kTailAllowance, true}, {11 + kTailAllowance, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.old_size);
    MemoryFileSystem fs;
    fs.files[at("f2.dat")] = Bytes(c.old_size, 1);
    DataDirectory dir(fs, kDir);
    const FileResult r = dir.save("f2.dat", Bytes(10, 2));
    EXPECT_EQ(r.ok(), c.saved);
    if (!c.saved) {
      EXPECT_EQ(r.outcome, FileOutcome::kOversized);
      EXPECT_EQ(r.size, c.old_size);
      EXPECT_EQ(fs.files[at("f2.dat")], Bytes(c.old_size, 1));
    }
    EXPECT_EQ(names_in(fs), std::vector<std::string>{at("f2.dat")});
  }
}

// The sparse gigabyte on a real file system: refused at once, and nothing
// large is written beside it.
TEST(DataDirectorySave, ASparseGigabyteIsRefusedAndNoHoleIsMadeReal) {
  TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  const std::filesystem::path f2 = tmp.path() / "f2.dat";
  write_bytes(f2, Bytes(100, 3));
  std::filesystem::resize_file(f2, 1ull << 30);
  PosixFileSystem files;
  DataDirectory dir(files, tmp.path());
  Bytes image(60264, 7);
  std::size_t read = 0;
  std::uint64_t size = 0;
  EXPECT_TRUE(dir.load("f2.dat", image, &read, &size).ok());
  EXPECT_EQ(judge_read(size, read, image.size()), ReadVerdict::kOversized);
  const FileResult r = dir.save("f2.dat", image);
  EXPECT_EQ(r.outcome, FileOutcome::kOversized);
  EXPECT_EQ(r.size, 1ull << 30);
  struct ::stat st {};
  ASSERT_EQ(::stat(f2.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 1ll << 30);
  EXPECT_LT(st.st_blocks * 512, 1ll << 20) << "the holes became real";
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

TEST(DamagedFiles, AreKeptAsideUnderADatedNameAndAnEmptyFileTakesTheirPlace) {
  MemoryFileSystem fs;
  fs.files[at("f3.dat")] = {1, 2, 3};
  std::tm when{};
  when.tm_year = 127;
  when.tm_mon = 0;
  when.tm_mday = 5;
  when.tm_hour = 10;
  when.tm_min = 32;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  EXPECT_EQ(damaged_name("f3.dat", t), "f3.dat.2027-01-05T10-32-00.damaged");
  std::string kept;
  ASSERT_TRUE(set_aside_damaged(fs, kDir, "f3.dat", t, &kept).ok());
  EXPECT_EQ(kept, "f3.dat.2027-01-05T10-32-00.damaged");
  // A second one in the same second keeps the first.
  fs.files[at("f3.dat")] = {4};
  ASSERT_TRUE(set_aside_damaged(fs, kDir, "f3.dat", t, &kept).ok());
  EXPECT_EQ(kept, "f3.dat.2027-01-05T10-32-00.1.damaged");
  EXPECT_EQ(fs.files[at("f3.dat")], Bytes{});
  EXPECT_EQ(fs.files[at("f3.dat.2027-01-05T10-32-00.damaged")], (Bytes{1, 2, 3}));
  EXPECT_EQ(fs.files[at("f3.dat.2027-01-05T10-32-00.1.damaged")], Bytes{4});
  EXPECT_FALSE(temporary_file_owner(kept).has_value());
  EXPECT_FALSE(is_data_file_name(kept));
}

// Health data is private whatever the umask: the new file, its temporary
// and a file made empty are 0600, also where the old file was 0644.
TEST(PrivateFiles, SavedAndMadeFilesAreTheOwnersAloneUnderUmask022) {
  TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  const mode_t old_mask = ::umask(022);
  write_bytes(tmp.path() / "fty.dat", Bytes(10, 1));
  ::chmod((tmp.path() / "fty.dat").c_str(), 0644);
  PosixFileSystem files;
  DataDirectory dir(files, tmp.path());
  EXPECT_TRUE(dir.save("fty.dat", Bytes(10, 2)).ok());
  EXPECT_TRUE(dir.create_empty("f1.dat").ok());
  EXPECT_TRUE(save_whole_file(files, tmp.path() / "f2.dat", Bytes(4, 4)).ok());
  ::umask(old_mask);
  for (const char* name : {"fty.dat", "f1.dat", "f2.dat"}) {
    struct ::stat st {};
    ASSERT_EQ(::stat((tmp.path() / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  EXPECT_FALSE(exposed_directory_mode(files, tmp.path()).has_value());  // mkdtemp: 0700
  ::chmod(tmp.path().c_str(), 0755);
  EXPECT_EQ(exposed_directory_mode(files, tmp.path()), 0755u);
}

}  // namespace
}  // namespace norbix::records
