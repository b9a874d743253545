// A roll-over over three months interrupted at every one of its calls (the
// disk fails, the user gives up, the program ends): the roll-over is one
// change, so every file and history/ are wholly as they were or wholly as
// the roll-over writes them, norbix-tool check calls them sound, and the
// program opens the files afterwards without any pop-up and can finish the
// roll-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "answering_rig.h"
#include "demo_months.h"
#include "shell/file_access.h"
#include "shell/select_entry_date.h"
#include "store/images.h"
#include "store/monthly_files.h"
#include "tool/check.h"
#include "tool/data_set.h"
#include "tool/demo.h"

namespace norbix::testing {
namespace {

// The files of the month history, by name.
std::map<std::string, Bytes> history_in(const std::filesystem::path& dir) {
  std::map<std::string, Bytes> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir / "history", ec)) {
    out[e.path().filename().string()] = read_bytes(e.path());
  }
  return out;
}

void put_files(AnsweringRig& rig, const std::map<std::string, Bytes>& files) {
  for (const auto& [name, bytes] : files) rig.put(name, bytes);
}

tool::CheckResult check(const std::filesystem::path& dir) {
  const std::unique_ptr<tool::DataSet> data = tool::load_data_set(dir, build_dir());
  return tool::check_data_set(*data);
}

std::string sentences(const tool::CheckResult& r) {
  std::string out;
  for (const std::string& s : r.sentences) out += "  " + s + "\n";
  return out;
}

// The file of month summary k, as fty.dat names it.
std::string file_of(const Bytes& master, std::size_t k) {
  return store::monthly_file_name(image_of<store::MasterImage>(master), k).value_or("?");
}

// The program as the user left it on 03/28/91: the March file loaded
// for data entry.  Keys: 06/01/91 on the date screen, then UPDATE FILES.
void ready_for_the_roll_over(AnsweringRig& rig) {
  Program& p = *rig.program;
  p.pty = image_of<store::MasterImage>(rig.bytes("fty.dat"));
  p.pte = image_of<store::MonthlyImage>(rig.bytes(file_of(rig.bytes("fty.dat"), 0)));
  p.actfile = 0;
  p.monthly_in_entry = true;
  p.sldatef = "03/28/91";
  rig.term.type("060191");
  rig.term.push({keys::kEnter, keys::kEnter});
}

// The next session on the files left behind: each of the four active
// months is loaded, then 06/01/91 is chosen (rolling over again if fty.dat
// is still on March) and data entry is left.  Returns the boxes shown.
std::vector<std::string> next_session(const std::map<std::string, Bytes>& files,
                                      std::map<std::string, Bytes>& after, bool& ended) {
  AnsweringRig rig;
  put_files(rig, files);
  Program& p = *rig.program;
  ended = false;
  if (read_data_file(p, "fty.dat", p.pty.bytes, kProgramDrive,
                     "Problem is with the Master Data File.") != FileAnswer::kDone) {
    ended = true;
    return rig.boxes;
  }
  p.sldatef = "06/01/91";
  try {
    for (int k = 3; k >= 0; --k) {
      const store::ConstMonthSummary month =
          store::month_summary(std::as_const(p.pty), static_cast<std::size_t>(k));
      char date[32];
      std::snprintf(date, sizeof date, "%02d/01/%02d", month.month(), month.year());
      rig.term.type(date);
      rig.term.push(keys::kEnter);
      EXPECT_EQ(select_entry_date(p, 4, kProgramDrive), EntryDateChoice::kEnterData) << date;
      EXPECT_EQ(p.actfile, k) << date;
    }
    rig.term.type("060191");
    rig.term.push(keys::kEnter);
    // Still on March: the roll-over is asked for again (UPDATE FILES).
    if (store::master_fields(std::as_const(p.pty)).current_month() != 6) {
      rig.term.push(keys::kEnter);
    }
    EXPECT_EQ(select_entry_date(p, 4, kProgramDrive), EntryDateChoice::kEnterData);
    rig.term.push({keys::kEsc, keys::kEnter});
    EXPECT_EQ(select_entry_date(p, 4, kProgramDrive), EntryDateChoice::kLeft);
  } catch (const ProgramEnd&) {
    ended = true;
  } catch (const KeysExhausted&) {
    ended = true;
  }
  after = files_in(rig.dir.path());
  return rig.boxes;
}

TEST(RolloverInterruptedTest, AtEveryCallTheFilesStayWholeOpenCleanlyAndCheckHonestly) {
  TempDir demo_dir;
  const std::filesystem::path demo = demo_dir.path() / "demo";
  ASSERT_NO_FATAL_FAILURE(write_demo_months(demo));
  const std::map<std::string, Bytes> before = files_in(demo);
  {
    const tool::CheckResult r = check(demo);
    ASSERT_TRUE(r.sound()) << "the demo data is not sound to begin with:\n" << sentences(r);
  }

  // The clean roll-over: the calls it makes, and the files it leaves.
  std::vector<std::string> log;
  std::map<std::string, Bytes> rolled;
  std::map<std::string, Bytes> rolled_history;
  {
    AnsweringRig rig;
    put_files(rig, before);
    ready_for_the_roll_over(rig);
    ASSERT_EQ(select_entry_date(*rig.program, 4, kProgramDrive), EntryDateChoice::kEnterData);
    ASSERT_TRUE(rig.boxes.empty());
    log = rig.files.log();
    rolled = files_in(rig.dir.path());
    rolled_history = history_in(rig.dir.path());
    const tool::CheckResult r = check(rig.dir.path());
    EXPECT_TRUE(r.sound()) << sentences(r);
  }
  // Every month of the demo has days; the files of the three oldest are
  // emptied for the new months.
  std::vector<std::string> oldest;
  for (std::size_t k = 1; k <= 3; ++k) oldest.push_back(file_of(before.at("fty.dat"), k));
  for (const std::string& name : oldest) {
    ASSERT_NE(before.at(name), rolled.at(name)) << name;
    ASSERT_EQ(rolled.at(name), Bytes(store::esize, 0)) << name;
  }
  // Each of them is kept in the month history, with fty.dat as it was.
  ASSERT_EQ(rolled_history.size(), 2 * oldest.size());
  for (const auto& entry : rolled_history) {
    const std::string& name = entry.first;
    const Bytes& bytes = entry.second;
    const bool master = name.find(".fty.dat") != std::string::npos;
    EXPECT_TRUE(master ? bytes == before.at("fty.dat")
                       : std::find_if(oldest.begin(), oldest.end(),
                                      [&](const std::string& f) {
                                        return before.at(f) == bytes;
                                      }) != oldest.end())
        << name;
  }

  int tried = 0, whole = 0, honest = 0, reopened = 0;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const std::string& call = log[i];
    // The call, by kind and file, after as many like it as came before.
    const std::size_t space = call.find(' ');
    const std::string op_name = call.substr(0, space);
    const std::string file = call.substr(space + 1);
    static const std::map<std::string, FsOp> kOps = {
        {"open", FsOp::kOpen},     {"read", FsOp::kRead},       {"write", FsOp::kWrite},
        {"fsync", FsOp::kFsync},   {"close", FsOp::kClose},     {"rename", FsOp::kRename},
        {"unlink", FsOp::kUnlink}, {"syncdir", FsOp::kSyncDir}, {"mkdir", FsOp::kMkdir},
    };
    const FsOp op = kOps.at(op_name);
    int skip = 0;
    for (std::size_t j = 0; j < i; ++j) skip += log[j] == call ? 1 : 0;
    SCOPED_TRACE(call + " (call " + std::to_string(i) + ") fails and the user gives up");

    AnsweringRig rig;
    put_files(rig, before);
    rig.answer = Answer::kGiveUp;
    rig.files.fail(op, EIO, {op == FsOp::kSyncDir ? "" : file, skip, 1});
    ready_for_the_roll_over(rig);
    bool ended = false;
    try {
      (void)select_entry_date(*rig.program, 4, kProgramDrive);
    } catch (const ProgramEnd&) {
      ended = true;
    }
    ++tried;
    const std::map<std::string, Bytes> left = files_in(rig.dir.path());
    // The month history holds no file, or whole ones.
    for (const auto& [name, bytes] : history_in(rig.dir.path())) {
      EXPECT_TRUE(rolled_history.count(name) == 1 && rolled_history.at(name) == bytes)
          << "history/" << name << " is not whole";
    }
    if (!ended) {
      // A failure that loses nothing (closing a copy read only).
      EXPECT_TRUE(rig.boxes.empty());
      EXPECT_EQ(left, rolled);
      continue;
    }

    // Whole: the roll-over is one change, so every file is as it was, or
    // every file as the roll-over writes it, history/ with them.
    const bool old_state = left == before;
    const bool new_state = left == rolled;
    EXPECT_TRUE(old_state || new_state) << "the files are neither the old state nor the new";
    whole += old_state || new_state ? 1 : 0;
    const std::map<std::string, Bytes> no_history;
    EXPECT_EQ(history_in(rig.dir.path()), new_state ? rolled_history : no_history);
    for (const std::string& name : rig.listing()) {
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
    }
    EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / ".norbix.journal"));

    // Honest: either state is sound.
    const tool::CheckResult r = check(rig.dir.path());
    EXPECT_TRUE(r.sound()) << "the check says:\n" << sentences(r);
    honest += r.sound() ? 1 : 0;

    // Opened afterwards: every month loads, and the roll-over can be done
    // again, with no pop-up and no error box; then all is sound.
    std::map<std::string, Bytes> after;
    bool next_ended = false;
    const std::vector<std::string> boxes = next_session(left, after, next_ended);
    EXPECT_FALSE(next_ended);
    EXPECT_TRUE(boxes.empty()) << "first: " << (boxes.empty() ? "" : boxes.front());
    {
      AnsweringRig final_files;
      put_files(final_files, after);
      const tool::CheckResult again = check(final_files.dir.path());
      EXPECT_TRUE(again.sound()) << "after the next session:\n" << sentences(again);
    }
    reopened += !next_ended && boxes.empty() ? 1 : 0;
  }
  note_counts("interrupted roll-over: " + std::to_string(tried) + " calls made to fail, " +
              std::to_string(whole) + " times all files old or all new, " + std::to_string(honest) +
              " checks honest, " + std::to_string(reopened) + " next sessions without a pop-up");
}

}  // namespace
}  // namespace norbix::testing
