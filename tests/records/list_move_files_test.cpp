// The files of a list save that moves values: read, moved and written as
// one change.  A kill at any file call, or a failure of any one, leaves
// after the next start either every file as it was or every file moved,
// with the old ones in previous/; history/ is never touched.
#include "records/list_move_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/memory_file_system.h"
#include "records/list_moves.h"
#include "records/list_sort.h"
#include "records/month_history.h"

namespace norbix::records {
namespace {

using testing::MemoryFileSystem;
using Files = std::map<std::string, std::vector<std::uint8_t>>;

const std::filesystem::path kDir = "/d";

std::tm noon() {
  std::tm t{};
  t.tm_year = 127;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 12;
  return t;
}

// A log of three aerobic exercises, each with a day in f1.dat and f2.dat
// (an empty f3.dat, as one just made, and no f4.dat), month figures and a
// mark, and a month kept in history/.
void old_log(MemoryFileSystem& fs) {
  fs.dirs = {"/d", "/d/history"};
  auto pty = std::make_unique<store::MasterImage>();
  const char* names[] = {"RUNNING", "CYCLING", "SWIMMING"};
  for (std::size_t r = 0; r < 3; ++r) {
    store::aerobic_list(*pty, r).set_personal_no(static_cast<std::uint16_t>(r + 1));
    store::aerobic_list(*pty, r).set_name(names[r]);
    store::month_summary(*pty, 5).aerobic(r).set_cal_total(static_cast<std::uint32_t>(500 + r));
    store::aerobic_marks(*pty, 1, r).set_cal(static_cast<std::uint16_t>(100 + r));
  }
  fs.files["/d/fty.dat"] = {pty->bytes.begin(), pty->bytes.end()};
  for (int f = 1; f <= 2; ++f) {
    auto month = std::make_unique<store::MonthlyImage>();
    for (std::size_t r = 0; r < 3; ++r) {
      store::day_record(*month, 2).aerobic(r).set_cal(static_cast<std::uint16_t>(10 * f + r));
    }
    fs.files["/d/f" + std::to_string(f) + ".dat"] = {month->bytes.begin(), month->bytes.end()};
  }
  fs.files["/d/f3.dat"] = {};
  fs.files["/d/history/1990-09.dat"] = std::vector<std::uint8_t>(60264, 9);
  fs.files["/d/history/1990-09.fty.dat"] = std::vector<std::uint8_t>(50550, 9);
}

// RUNNING renumbered from 1 to 4, as the lists screen saves it; false when
// a step failed.
bool save_renumbered(MemoryFileSystem& fs) {
  ActiveMonths months;
  if (!load_active_months(fs, kDir, months).ok()) return false;
  DataDirectory dir(fs, kDir);
  auto master = std::make_unique<store::MasterImage>();
  if (!dir.load("fty.dat", master->bytes).ok()) return false;

  const std::size_t size = store::aerobic_list_entry_size;
  const auto list = store::aerobic_list_bytes(*master);
  const std::vector<std::uint8_t> before(list.begin(), list.end());
  std::vector<std::uint8_t> work(100 * size, 0);
  std::copy(before.begin(), before.end(), work.begin());
  store::ListEntry{std::span(work).first(size)}.set_personal_no(4);
  const std::vector<std::size_t> order = sort_and_compact(work, size, 15);
  const ListMoves moves = work_out_list_moves(ListKind::kAerobic, before, order, true);

  move_master_values(*master, moves);
  std::copy_n(work.begin(), list.size(), list.begin());
  for (auto& m : months) {
    if (m) move_month_values(*m, moves);
  }
  const std::string folder = free_previous_folder(fs, kDir, noon());
  return make_change(fs, kDir, list_save_change(*master, months, folder)).ok();
}

struct State {
  Files files;
  bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* out) {
  for (const auto& [path, bytes] : s.files) *out << "\n  " << path << " " << bytes.size();
}

// A fresh start on what was left: recovery, then the clean-up.
State start_on(const MemoryFileSystem& left) {
  MemoryFileSystem fs;
  fs.files = left.files;
  fs.dirs = left.dirs;
  const Recovery r = recover_transaction(fs, kDir);
  EXPECT_NE(r.outcome, RecoveryOutcome::kFailed) << r.sentence;
  (void)DataDirectory(fs, kDir).remove_stale_temporaries();
  return State{fs.files};
}

State old_state() {
  MemoryFileSystem fs;
  old_log(fs);
  return State{fs.files};
}

State new_state(long* calls) {
  MemoryFileSystem fs;
  old_log(fs);
  const long before = fs.changing_calls();
  EXPECT_TRUE(save_renumbered(fs));
  *calls = fs.changing_calls() - before;
  return State{fs.files};
}

std::uint16_t day_cal(const State& s, const char* file, std::size_t r) {
  store::MonthlyImage m;
  const std::vector<std::uint8_t>& b = s.files.at(file);
  std::copy_n(b.begin(), std::min(b.size(), m.bytes.size()), m.bytes.begin());
  return store::day_record(m, 2).aerobic(r).cal();
}

TEST(ListMoveFilesTest, TheSaveMovesEveryFileAndKeepsTheOldOnesInPrevious) {
  long calls = 0;
  const State after = new_state(&calls);
  const State before = old_state();
  const std::string kept = "/d/previous/2027-01-05T12-00-00/";
  for (const char* name : {"fty.dat", "f1.dat", "f2.dat"}) {
    EXPECT_EQ(after.files.at(kept + name), before.files.at(std::string("/d/") + name)) << name;
  }
  // An empty or missing monthly file holds nothing to move: it stays as it is.
  EXPECT_EQ(after.files.count("/d/f4.dat"), 0u);
  EXPECT_EQ(after.files.at("/d/f3.dat").size(), 0u);
  EXPECT_EQ(after.files.count(kept + "f3.dat") + after.files.count(kept + "f4.dat"), 0u);
  // CYCLING, SWIMMING, RUNNING.
  for (const char* file : {"/d/f1.dat", "/d/f2.dat"}) {
    const int f = file[4] - '0';
    EXPECT_EQ(day_cal(after, file, 0), 10 * f + 1) << file;
    EXPECT_EQ(day_cal(after, file, 1), 10 * f + 2) << file;
    EXPECT_EQ(day_cal(after, file, 2), 10 * f + 0) << file;
  }
  EXPECT_EQ(after.files.at("/d/history/1990-09.dat"), before.files.at("/d/history/1990-09.dat"));
  EXPECT_EQ(after.files.at("/d/history/1990-09.fty.dat"),
            before.files.at("/d/history/1990-09.fty.dat"));
  EXPECT_EQ(after.files.size(), before.files.size() + 3);

  // A second save in the same second gets a folder of its own.
  MemoryFileSystem fs;
  fs.files = after.files;
  fs.dirs = {"/d", "/d/history", "/d/previous", "/d/previous/2027-01-05T12-00-00"};
  EXPECT_EQ(free_previous_folder(fs, kDir, noon()), "2027-01-05T12-00-00-2");
}

TEST(ListMoveFilesTest, AKillAtAnyFileCallLeavesTheOldOrTheNewFilesAfterTheNextStart) {
  long calls = 0;
  const State after = new_state(&calls);
  const State before = old_state();
  ASSERT_GT(calls, 10);
  int finished = 0, undone = 0;
  for (long k = 0; k <= calls; ++k) {
    MemoryFileSystem fs;
    old_log(fs);
    fs.kill_after(k);
    (void)save_renumbered(fs);
    const State started = start_on(fs);
    if (started == after) {
      ++finished;
    } else {
      ASSERT_EQ(started, before) << "a kill at call " << k << " left neither state";
      ++undone;
    }
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(undone, 0);
}

TEST(ListMoveFilesTest, AFailureOfAnyFileCallLeavesTheOldFilesOrTheNew) {
  long calls = 0;
  const State after = new_state(&calls);
  const State before = old_state();
  for (long k = 1; k <= calls; ++k) {
    for (const int error : {EIO, ENOSPC}) {
      MemoryFileSystem fs;
      old_log(fs);
      fs.fail_changing_call(k, error);
      if (save_renumbered(fs)) {
        EXPECT_EQ(start_on(fs), after) << "call " << k << " error " << error;
      } else {
        // Not made: the old files at once, in the same run.
        EXPECT_EQ(State{fs.files}, before) << "call " << k << " error " << error;
      }
    }
  }
}

TEST(ListMoveFilesTest, AMonthlyFileThatFailsOrIsNotWholeIsNamedAndStopsTheSave) {
  struct Case {
    const char* what;
    void (*damage)(MemoryFileSystem&);
    const char* file;
    ReadVerdict verdict;
    int error;
  };
  const Case cases[] = {
      {"a read that fails", [](MemoryFileSystem& fs) { fs.fail(testing::FsOp::kRead, EIO); },
       "f1.dat", ReadVerdict::kWhole, EIO},
      {"a file cut short", [](MemoryFileSystem& fs) { fs.files["/d/f2.dat"].resize(5000); },
       "f2.dat", ReadVerdict::kShort, 0},
      {"a file far too long",
       [](MemoryFileSystem& fs) { fs.files["/d/f2.dat"].resize(4 * store::esize); }, "f2.dat",
       ReadVerdict::kOversized, 0},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    old_log(fs);
    c.damage(fs);
    const State before{fs.files};
    ActiveMonths months;
    const MonthsRead read = load_active_months(fs, kDir, months);
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_EQ(read.file, c.file) << c.what;
    EXPECT_EQ(read.verdict, c.verdict) << c.what;
    EXPECT_EQ(read.result.error, c.error) << c.what;
    c.damage(fs);
    EXPECT_FALSE(save_renumbered(fs)) << c.what;
    EXPECT_EQ(State{fs.files}, before) << c.what << ": nothing is written";
  }
}

}  // namespace
}  // namespace norbix::records
