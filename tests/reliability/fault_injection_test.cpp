// Every system call of a save, a read and the entry screens' saving made to
// fail (EIO, ENOSPC, EACCES, ENOENT) or come up short, one at a time: the
// right pop-up appears, 1. TRY AGAIN succeeds once the fault is gone, giving
// up is reported as a failure, and every data file is at every moment its
// old content or its new one, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "answering_rig.h"
#include "shell/error_box.h"
#include "shell/file_access.h"
#include "shell/select_entry_date.h"
#include "store/create.h"
#include "store/images.h"

namespace norbix::testing {
namespace {

constexpr int kErrors[] = {EIO, ENOSPC, EACCES, ENOENT};

const char* error_name(int e) {
  switch (e) {
    case EIO:
      return "EIO";
    case ENOSPC:
      return "ENOSPC";
    case EACCES:
      return "EACCES";
    case ENOENT:
      return "ENOENT";
  }
  return "?";
}

// One call of a clean run, as the file system's log names it ("syncdir"
// for the directory, whatever its name).
struct Call {
  FsOp op;
  std::string file;
};

const std::map<std::string, FsOp>& ops_by_name() {
  static const std::map<std::string, FsOp> ops = {
      {"open", FsOp::kOpen},     {"read", FsOp::kRead},     {"write", FsOp::kWrite},
      {"fsync", FsOp::kFsync},   {"rewind", FsOp::kRewind}, {"close", FsOp::kClose},
      {"rename", FsOp::kRename}, {"unlink", FsOp::kUnlink}, {"syncdir", FsOp::kSyncDir},
  };
  return ops;
}

std::vector<Call> calls_of(const std::vector<std::string>& log) {
  std::vector<Call> calls;
  for (const std::string& entry : log) {
    const std::size_t space = entry.find(' ');
    calls.push_back({ops_by_name().at(entry.substr(0, space)), entry.substr(space + 1)});
  }
  return calls;
}

std::vector<std::string> normalised(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& e : log) out.push_back(e.rfind("syncdir ", 0) == 0 ? "syncdir" : e);
  return out;
}

// The fault that hits call i of a run like the clean one: the same kind of
// call on the same file, after as many of them as came before it.
FaultWhere where_of(const std::vector<Call>& calls, std::size_t i) {
  int before = 0;
  for (std::size_t j = 0; j < i; ++j) {
    if (calls[j].op == calls[i].op && calls[j].file == calls[i].file) ++before;
  }
  // The directory's name is the temporary directory's; any directory will do.
  return FaultWhere{calls[i].op == FsOp::kSyncDir ? "" : calls[i].file, before, 1};
}

Bytes filled(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
  return b;
}

// ---- one whole-file save ----

// The calls of a save of fty.dat over an old file 10 bytes longer than the
// image, with the pop-up a failure of each brings, and what giving up there
// leaves: the old file, or (once it is renamed in place) the new one.
struct SaveStep {
  const char* call;
  const char* box;  // null: a failure there changes nothing
  bool new_after_giving_up;
};

const std::vector<SaveStep> kSaveSteps = {
    {"open fty.dat", kOpenWriteBox, false},
    {"open .fty.dat.tmp", kWriteBox, false},
    {"write .fty.dat.tmp", kWriteBox, false},
    // The old file's bytes beyond the image are copied over.
    {"open fty.dat", kWriteBox, false},
    {"read fty.dat", kWriteBox, false},
    {"read fty.dat", kWriteBox, false},
    {"read fty.dat", kWriteBox, false},
    {"read fty.dat", kWriteBox, false},
    // The copy stops at the old file's size, without reading on to its end.
    {"write .fty.dat.tmp", kWriteBox, false},
    // That copy was opened for reading only: a failing close loses nothing.
    {"close fty.dat", nullptr, false},
    {"fsync .fty.dat.tmp", kWriteBox, false},
    {"close .fty.dat.tmp", kWriteBox, false},
    {"close fty.dat", kCloseBox, false},
    // A rename that fails is a save that failed.
    {"rename fty.dat", kWriteBox, false},
    {"syncdir", kCloseBox, true},
};

constexpr const char* kMasterMessage = "Problem is with the Master Data File.";

struct SaveRun {
  std::optional<FileAnswer> result;
  std::vector<std::string> boxes;
  int torn_seen = 0;  // moments a box was up and the file was neither version
  Bytes after;
  std::vector<std::string> listing;
  std::vector<std::string> log;
};

SaveRun save_once(const Bytes& old_file, const Bytes& image, const Bytes& new_file, Answer answer,
                  const std::function<void(FaultyFileSystem&)>& fault) {
  AnsweringRig rig;
  rig.put("fty.dat", old_file);
  rig.answer = answer;
  SaveRun run;
  rig.while_shown = [&] {
    const Bytes now = rig.bytes("fty.dat");
    if (now != old_file && now != new_file) ++run.torn_seen;
  };
  fault(rig.files);
  run.result = write_data_file(*rig.program, "fty.dat", image, kProgramDrive, kMasterMessage);
  run.boxes = rig.boxes;
  run.after = rig.bytes("fty.dat");
  run.listing = rig.listing();
  run.log = normalised(rig.files.log());
  return run;
}

TEST(FaultInjectionTest, EveryCallOfASaveFailingOrComingUpShort) {
  const Bytes image = filled(store::tysize, 3);
  Bytes old_file = filled(store::tysize + 10, 101);
  Bytes new_file = image;
  new_file.insert(new_file.end(), old_file.end() - 10, old_file.end());

  const SaveRun clean = save_once(old_file, image, new_file, Answer::kTryAgain, [](auto&) {});
  ASSERT_EQ(clean.result, FileAnswer::kDone);
  ASSERT_EQ(clean.after, new_file);
  std::vector<std::string> expected_calls;
  for (const SaveStep& s : kSaveSteps) expected_calls.push_back(s.call);
  ASSERT_EQ(clean.log, expected_calls) << "the save makes other calls now: update the table";
  std::vector<std::string> raw_log;
  {
    AnsweringRig probe;
    probe.put("fty.dat", old_file);
    (void)write_data_file(*probe.program, "fty.dat", image, kProgramDrive, kMasterMessage);
    raw_log = probe.files.log();
  }
  const std::vector<Call> calls = calls_of(raw_log);

  int tried = 0, torn = 0;
  for (std::size_t i = 0; i < kSaveSteps.size(); ++i) {
    const SaveStep& step = kSaveSteps[i];
    const FaultWhere where = where_of(calls, i);
    for (const int error : kErrors) {
      for (const Answer answer : {Answer::kTryAgain, Answer::kGiveUp}) {
        SCOPED_TRACE(std::string(step.call) + " #" + std::to_string(i) + " fails with " +
                     error_name(error) +
                     (answer == Answer::kTryAgain ? ", then TRY AGAIN" : ", then giving up"));
        const SaveRun run = save_once(old_file, image, new_file, answer, [&](FaultyFileSystem& f) {
          f.fail(calls[i].op, error, where);
        });
        ++tried;
        torn += run.torn_seen;
        EXPECT_EQ(run.torn_seen, 0);
        EXPECT_EQ(run.boxes,
                  step.box ? std::vector<std::string>{step.box} : std::vector<std::string>{});
        if (answer == Answer::kTryAgain || step.box == nullptr) {
          EXPECT_EQ(run.result, FileAnswer::kDone);
          EXPECT_TRUE(run.after == new_file) << "the new contents are not in place";
        } else {
          EXPECT_EQ(run.result, FileAnswer::kGaveUp);
          EXPECT_TRUE(run.after == (step.new_after_giving_up ? new_file : old_file))
              << "the file is not the version it should be";
        }
        // No temporary file is ever left behind.
        EXPECT_EQ(run.listing, std::vector<std::string>{"fty.dat"});
      }
    }
  }

  // Short counts are no failure: the rest is read or written on.
  for (std::size_t i = 0; i < kSaveSteps.size(); ++i) {
    if (calls[i].op != FsOp::kRead && calls[i].op != FsOp::kWrite) continue;
    for (const std::ptrdiff_t count :
         {std::ptrdiff_t{0}, std::ptrdiff_t{1}, std::ptrdiff_t{4093}}) {
      // A write that takes nothing at all is a full disk; a read that
      // gives nothing is the end of the file.
      const bool is_failure = count == 0 && calls[i].op == FsOp::kWrite;
      if (count == 0 && !is_failure) continue;
      SCOPED_TRACE(std::string(kSaveSteps[i].call) + " #" + std::to_string(i) + " takes " +
                   std::to_string(count) + " bytes");
      const SaveRun run = save_once(
          old_file, image, new_file, Answer::kTryAgain,
          [&](FaultyFileSystem& f) { f.shorten(calls[i].op, count, where_of(calls, i)); });
      ++tried;
      EXPECT_EQ(run.result, FileAnswer::kDone);
      EXPECT_TRUE(run.after == new_file);
      EXPECT_EQ(run.boxes,
                is_failure ? std::vector<std::string>{kWriteBox} : std::vector<std::string>{});
      EXPECT_EQ(run.torn_seen, 0);
    }
  }
  note_counts("fault injection, one save: " + std::to_string(tried) + " faults tried at " +
              std::to_string(kSaveSteps.size()) +
              " calls; files found torn: " + std::to_string(torn));
}

// ---- one whole-file read ----

TEST(FaultInjectionTest, EveryCallOfAReadFailingOrComingUpShort) {
  const Bytes file = filled(store::tysize, 55);
  struct ReadStep {
    const char* call;
    const char* box;
  };
  const std::vector<ReadStep> steps = {
      {"open fty.dat", kOpenReadBox}, {"read fty.dat", kReadBox}, {"close fty.dat", kCloseBox}};
  const std::vector<Call> calls = {
      {FsOp::kOpen, "fty.dat"}, {FsOp::kRead, "fty.dat"}, {FsOp::kClose, "fty.dat"}};

  auto read_once = [&](Answer answer, const std::function<void(FaultyFileSystem&)>& fault,
                       std::vector<std::string>& boxes, Bytes& buffer) {
    AnsweringRig rig;
    rig.put("fty.dat", file);
    rig.answer = answer;
    fault(rig.files);
    buffer.assign(store::tysize, 0xEE);
    const FileAnswer r =
        read_data_file(*rig.program, "fty.dat", buffer, kProgramDrive, kMasterMessage);
    boxes = rig.boxes;
    EXPECT_EQ(rig.bytes("fty.dat"), file) << "a read changed the file";
    EXPECT_EQ(rig.listing(), std::vector<std::string>{"fty.dat"});
    return r;
  };

  {
    std::vector<std::string> boxes;
    Bytes buffer;
    AnsweringRig probe;
    probe.put("fty.dat", file);
    Bytes b(store::tysize);
    (void)read_data_file(*probe.program, "fty.dat", b, kProgramDrive, kMasterMessage);
    ASSERT_EQ(probe.files.log(),
              (std::vector<std::string>{"open fty.dat", "read fty.dat", "close fty.dat"}));
  }

  int tried = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const int error : kErrors) {
      for (const Answer answer : {Answer::kTryAgain, Answer::kGiveUp}) {
        SCOPED_TRACE(std::string(steps[i].call) + " fails with " + error_name(error) +
                     (answer == Answer::kTryAgain ? ", then TRY AGAIN" : ", then giving up"));
        std::vector<std::string> boxes;
        Bytes buffer;
        const FileAnswer r = read_once(
            answer, [&](FaultyFileSystem& f) { f.fail(calls[i].op, error, where_of(calls, i)); },
            boxes, buffer);
        ++tried;
        EXPECT_EQ(boxes, std::vector<std::string>{steps[i].box});
        if (answer == Answer::kTryAgain) {
          EXPECT_EQ(r, FileAnswer::kDone);
          EXPECT_TRUE(buffer == file) << "the buffer is not the file";
        } else {
          EXPECT_EQ(r, FileAnswer::kGaveUp);
        }
      }
    }
  }
  for (const std::ptrdiff_t count : {std::ptrdiff_t{1}, std::ptrdiff_t{4093}}) {
    SCOPED_TRACE("the read takes " + std::to_string(count) + " bytes");
    std::vector<std::string> boxes;
    Bytes buffer;
    const FileAnswer r = read_once(
        Answer::kTryAgain, [&](FaultyFileSystem& f) { f.shorten(FsOp::kRead, count); }, boxes,
        buffer);
    ++tried;
    EXPECT_EQ(r, FileAnswer::kDone);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(buffer == file);
  }
  note_counts("fault injection, one read: " + std::to_string(tried) + " faults tried at " +
              std::to_string(steps.size()) + " calls");
}

// ---- leaving data entry: the monthly file, then the master file ----

// A user with a day of data in the March file, leaving data entry (Esc,
// Enter): f1.dat and then fty.dat are saved.
struct LeaveRun {
  bool ended = false;  // the program ended through an error box
  std::optional<EntryDateChoice> result;
  std::vector<std::string> boxes;
  int mixed_seen = 0;  // moments the pair of files was no state ever saved
  Bytes monthly, master;
  std::vector<std::string> log;
  std::vector<std::string> listing;
};

store::MasterImage leaving_master() {
  store::NewUser user;
  user.first_name = "ANN";
  user.last_name = "COOK";
  user.birth_date_text = "05/10/60";
  user.start_date_text = "03/05/91";
  return store::create_master_image(user).value();
}

LeaveRun leave_once(Answer answer, const std::function<void(FaultyFileSystem&)>& fault,
                    const std::function<bool(const Bytes&, const Bytes&)>& allowed) {
  AnsweringRig rig;
  const store::MasterImage on_disk = leaving_master();
  rig.put("fty.dat", Bytes(on_disk.bytes.begin(), on_disk.bytes.end()));
  rig.put("f1.dat", Bytes(store::esize, 0));
  Program& p = *rig.program;
  p.pty = on_disk;
  // What data entry changed: a value of the day, and the master's marks.
  store::day_record(p.pte, 4).aerobic(0).set_thr(30);
  store::aerobic_marks(p.pty, 3, 0).set_thr(30);
  p.actfile = 0;
  p.sldatef = "03/05/91";
  p.monthly_in_entry = true;
  rig.answer = answer;
  LeaveRun run;
  rig.while_shown = [&] {
    if (!allowed(rig.bytes("f1.dat"), rig.bytes("fty.dat"))) ++run.mixed_seen;
  };
  fault(rig.files);
  rig.term.push({keys::kEsc, keys::kEnter});
  try {
    run.result = select_entry_date(p, 4, kProgramDrive);
  } catch (const ProgramEnd&) {
    run.ended = true;
  }
  run.boxes = rig.boxes;
  run.monthly = rig.bytes("f1.dat");
  run.master = rig.bytes("fty.dat");
  run.log = rig.files.log();
  run.listing = rig.listing();
  return run;
}

TEST(FaultInjectionTest, LeavingDataEntryWithAFaultAtEveryCall) {
  const store::MasterImage on_disk = leaving_master();
  const Bytes old_master(on_disk.bytes.begin(), on_disk.bytes.end());
  const Bytes old_monthly(store::esize, 0);
  auto any = [](const Bytes&, const Bytes&) { return true; };

  const LeaveRun clean = leave_once(
      Answer::kTryAgain, [](auto&) {}, any);
  ASSERT_FALSE(clean.ended);
  ASSERT_EQ(clean.result, EntryDateChoice::kLeft);
  ASSERT_TRUE(clean.boxes.empty());
  const Bytes new_monthly = clean.monthly;
  const Bytes new_master = clean.master;
  ASSERT_NE(new_monthly, old_monthly);
  ASSERT_NE(new_master, old_master);
  // The two files are one change: both old or both new, never a master
  // file whose figures count days its monthly file lacks, nor the reverse.
  auto allowed = [&](const Bytes& monthly, const Bytes& master) {
    return (monthly == old_monthly && master == old_master) ||
           (monthly == new_monthly && master == new_master);
  };
  const std::vector<Call> calls = calls_of(clean.log);

  int tried = 0, mixed = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    for (const int error : kErrors) {
      for (const Answer answer : {Answer::kTryAgain, Answer::kGiveUp}) {
        SCOPED_TRACE(clean.log[i] + " #" + std::to_string(i) + " fails with " + error_name(error) +
                     (answer == Answer::kTryAgain ? ", then TRY AGAIN" : ", then giving up"));
        const LeaveRun run = leave_once(
            answer, [&](FaultyFileSystem& f) { f.fail(calls[i].op, error, where_of(calls, i)); },
            allowed);
        ++tried;
        mixed += run.mixed_seen;
        EXPECT_EQ(run.mixed_seen, 0);
        EXPECT_TRUE(allowed(run.monthly, run.master)) << "the files are in no saved state";
        EXPECT_LE(run.boxes.size(), 2u);
        if (run.boxes.empty()) {
          // A failure that changes nothing (closing a copy read only).
          EXPECT_EQ(run.result, EntryDateChoice::kLeft);
          EXPECT_TRUE(run.monthly == new_monthly && run.master == new_master);
        } else if (answer == Answer::kTryAgain) {
          EXPECT_FALSE(run.ended);
          EXPECT_EQ(run.result, EntryDateChoice::kLeft);
          EXPECT_EQ(run.boxes.size(), 1u);
          EXPECT_TRUE(run.monthly == new_monthly && run.master == new_master)
              << "TRY AGAIN did not save both files";
        } else {
          // Giving up is the fatal writing box: 25 for a call on the master
          // file, 20 for any other (the monthly file, the journal).
          EXPECT_TRUE(run.ended);
          ASSERT_EQ(run.boxes.size(), 2u);
          const bool master_step = clean.log[i].find("fty.dat") != std::string::npos;
          EXPECT_EQ(run.boxes[1], master_step ? "Error code 25" : "Error code 20");
        }
        // Only a backup that could not be removed stays, a temporary that
        // the next start's clean-up removes.
        for (const std::string& name : run.listing) {
          if (calls[i].op == FsOp::kUnlink && records::temporary_file_owner(name)) continue;
          EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
        }
      }
    }
  }
  note_counts("fault injection, leaving data entry (f1.dat, fty.dat): " + std::to_string(tried) +
              " faults tried at " + std::to_string(calls.size()) +
              " calls; file pairs found in no saved state: " + std::to_string(mixed));
}

}  // namespace
}  // namespace norbix::testing
