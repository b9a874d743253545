// The change across files: a kill at every file call, or a failure of every
// file call, of a change that replaces monthly files and fty.dat, keeps a
// month in history/ and moves an old log into previous/, and a fresh start
// (recover_transaction, then the usual clean-up of temporaries) that finds
// wholly the old state or wholly the new one.
#include "records/transaction.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/memory_file_system.h"
#include "records/month_history.h"

namespace norbix::records {
namespace {

using testing::MemoryFileSystem;
using Files = std::map<std::string, std::vector<std::uint8_t>>;

const std::filesystem::path kDir = "/d";

std::vector<std::uint8_t> filled(std::size_t size, std::uint8_t value) {
  return std::vector<std::uint8_t>(size, value);
}

std::unique_ptr<store::MonthlyImage> month_of(std::uint8_t value) {
  auto m = std::make_unique<store::MonthlyImage>();
  m->bytes.fill(value);
  return m;
}

std::unique_ptr<store::MasterImage> master_of(std::uint8_t value) {
  auto m = std::make_unique<store::MasterImage>();
  m->bytes.fill(value);
  return m;
}

// What a directory holds after a start: files by full path, and the
// directories.
struct State {
  Files files;
  std::set<std::string> dirs;
  bool operator==(const State&) const = default;
};

// Names, sizes and first bytes, for a failure's message.
void PrintTo(const State& s, std::ostream* out) {
  for (const auto& [path, bytes] : s.files) {
    *out << "\n  " << path << " " << bytes.size() << " bytes";
    if (!bytes.empty()) *out << " of " << int{bytes[0]};
  }
  for (const std::string& d : s.dirs) *out << "\n  " << d << "/";
}

// Directories that hold no file are left out: an abandoned change may
// leave the empty folder it made (history/, previous/<time>/), which holds
// nothing of anybody's log.
State state_of(const MemoryFileSystem& fs) {
  State s{fs.files, {}};
  for (const std::string& d : fs.dirs) {
    for (const auto& [path, bytes] : fs.files) {
      if (path.rfind(d + "/", 0) == 0) {
        s.dirs.insert(d);
        break;
      }
    }
  }
  return s;
}

// A fresh start on what was left: recovery, then the clean-up.
State start_on(const MemoryFileSystem& left, Recovery* recovery = nullptr) {
  MemoryFileSystem fs;
  fs.files = left.files;
  fs.dirs = left.dirs;
  const Recovery r = recover_transaction(fs, kDir);
  if (recovery != nullptr) *recovery = r;
  (void)DataDirectory(fs, kDir).remove_stale_temporaries();
  remove_stale_history_temporaries(fs, kDir);
  return state_of(fs);
}

// The changes tried, each on its own old state.
struct Change {
  const char* name;
  void (*old_state)(MemoryFileSystem&);
  // Stages the change; false when a staging call failed.
  bool (*stage)(Transaction&);
};

void rolled_log(MemoryFileSystem& fs) {
  fs.dirs = {"/d", "/d/history"};
  fs.files["/d/fty.dat"] = filled(3000, 1);
  for (int i = 1; i <= 4; ++i) {
    fs.files["/d/f" + std::to_string(i) + ".dat"] = filled(60264, static_cast<std::uint8_t>(i));
  }
  fs.files["/d/history/1990-09.dat"] = filled(60264, 9);
  fs.files["/d/history/1990-09.fty.dat"] = filled(3000, 9);
}

// A roll-over by three months: three monthly files emptied, fty.dat, and
// the three months that leave kept (one of them already kept with other
// days: a conflict copy).
bool roll_over(Transaction& t) {
  const auto empty = month_of(0);
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat"}) {
    if (!t.stage_data_file(name, empty->bytes).ok()) return false;
  }
  if (!t.stage_data_file("fty.dat", filled(3000, 7)).ok()) return false;
  const auto master = master_of(1);
  for (const auto& [month, value] : {std::pair{"1990-09", std::uint8_t{1}},
                                     {"1990-10", std::uint8_t{2}},
                                     {"1990-11", std::uint8_t{3}}}) {
    if (!t.stage_history_month(month, *month_of(value), *master).ok()) return false;
  }
  return true;
}

// CREATE DATA FILES over a log: the old five files and history/ move into
// previous/, the new files take their names.
bool create_over(Transaction& t) {
  for (const char* name : {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat", "history"}) {
    if (!t.stage_move_to_previous(name, "2027-01-05T10-32-00").ok()) return false;
  }
  if (!t.stage_data_file("fty.dat", filled(3000, 0x42)).ok()) return false;
  for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
    if (!t.stage_data_file(name, month_of(0)->bytes).ok()) return false;
  }
  return true;
}

const Change kChanges[] = {
    {"a roll-over with history", rolled_log, roll_over},
    {"CREATE DATA FILES over a log", rolled_log, create_over},
};

// The new state: the change made with nothing in its way.
State new_state(const Change& c, long* calls = nullptr) {
  MemoryFileSystem fs;
  c.old_state(fs);
  const long before = fs.changing_calls();
  {
    Transaction t(fs, kDir);
    EXPECT_TRUE(c.stage(t)) << c.name;
    EXPECT_TRUE(t.commit().ok()) << c.name;
  }
  if (calls != nullptr) *calls = fs.changing_calls() - before;
  return state_of(fs);
}

State old_state(const Change& c) {
  MemoryFileSystem fs;
  c.old_state(fs);
  return state_of(fs);
}

TEST(TransactionTest, TheNewStateIsWhatWasStaged) {
  const State rolled = new_state(kChanges[0]);
  EXPECT_EQ(rolled.files.at("/d/f1.dat"), filled(60264, 0));
  EXPECT_EQ(rolled.files.at("/d/f4.dat"), filled(60264, 4));
  EXPECT_EQ(rolled.files.at("/d/fty.dat"), filled(3000, 7));
  // history/ is append-only: the month kept before stays, the other days
  // are kept beside it.
  EXPECT_EQ(rolled.files.at("/d/history/1990-09.dat"), filled(60264, 9));
  EXPECT_EQ(rolled.files.at("/d/history/1990-09.dat.conflict-1"), filled(60264, 1));
  const auto kept_master = master_of(1);
  const std::vector<std::uint8_t> master(kept_master->bytes.begin(), kept_master->bytes.end());
  EXPECT_EQ(rolled.files.at("/d/history/1990-09.fty.dat.conflict-1"), master);
  EXPECT_EQ(rolled.files.at("/d/history/1990-11.dat"), filled(60264, 3));
  EXPECT_EQ(rolled.files.count("/d/.norbix.journal"), 0u);
  EXPECT_EQ(rolled.files.size(), 13u) << "no temporary or backup is left";

  const State created = new_state(kChanges[1]);
  EXPECT_EQ(created.files.at("/d/previous/2027-01-05T10-32-00/fty.dat"), filled(3000, 1));
  EXPECT_EQ(created.files.at("/d/previous/2027-01-05T10-32-00/history/1990-09.dat"),
            filled(60264, 9));
  EXPECT_EQ(created.files.at("/d/fty.dat"), filled(3000, 0x42));
  EXPECT_EQ(created.dirs.count("/d/history"), 0u);
  EXPECT_EQ(created.files.size(), 12u);
}

TEST(TransactionTest, AMonthKeptWithTheSameDaysIsLeftAlone) {
  MemoryFileSystem fs;
  rolled_log(fs);
  Transaction t(fs, kDir);
  HistoryKept kept = HistoryKept::kNew;
  ASSERT_TRUE(t.stage_history_month("1990-09", *month_of(9), *master_of(5), &kept).ok());
  EXPECT_EQ(kept, HistoryKept::kSame);
  ASSERT_TRUE(t.stage_history_month("1990-08", *month_of(8), *master_of(5), &kept).ok());
  EXPECT_EQ(kept, HistoryKept::kNew);
  ASSERT_TRUE(t.commit().ok());
  EXPECT_EQ(fs.files.at("/d/history/1990-09.fty.dat"), filled(3000, 9));
  EXPECT_EQ(fs.files.at("/d/history/1990-08.dat"), filled(60264, 8));
}

TEST(TransactionTest, AKillAtAnyFileCallLeavesTheOldOrTheNewStateAfterTheNextStart) {
  for (const Change& c : kChanges) {
    long calls = 0;
    const State after = new_state(c, &calls);
    const State before = old_state(c);
    ASSERT_GT(calls, 20) << c.name;
    int finished = 0, undone = 0;
    for (long k = 0; k <= calls; ++k) {
      MemoryFileSystem fs;
      c.old_state(fs);
      fs.kill_after(k);
      {
        Transaction t(fs, kDir);
        if (c.stage(t)) (void)t.commit();
      }
      Recovery r;
      const State started = start_on(fs, &r);
      if (started == after) {
        ++finished;
      } else {
        ASSERT_EQ(started, before) << c.name << ": a kill at call " << k
                                   << " left neither state; recovery said: " << r.sentence;
        ++undone;
      }
      EXPECT_NE(r.outcome, RecoveryOutcome::kFailed) << r.sentence;
      EXPECT_EQ(r.outcome == RecoveryOutcome::kNothing, r.sentence.empty());
    }
    EXPECT_GT(finished, 0) << c.name;
    EXPECT_GT(undone, 0) << c.name;
  }
}

TEST(TransactionTest, AFailureOfAnyFileCallLeavesTheOldStateOrTheNew) {
  for (const Change& c : kChanges) {
    long calls = 0;
    const State after = new_state(c, &calls);
    const State before = old_state(c);
    for (long k = 1; k <= calls; ++k) {
      for (const int error : {EIO, ENOSPC, EPERM}) {
        MemoryFileSystem fs;
        c.old_state(fs);
        fs.fail_changing_call(k, error);
        bool made = false;
        {
          Transaction t(fs, kDir);
          made = c.stage(t) && t.commit().ok();
          EXPECT_FALSE(t.unresolved()) << c.name << " call " << k;
        }
        // A change not made leaves the old state at once, in the same run;
        // one made may leave a backup or its journal to tidy, which the next
        // start does.
        if (made) {
          EXPECT_EQ(start_on(fs), after) << c.name << ": call " << k << " error " << error;
        } else {
          EXPECT_EQ(state_of(fs), before) << c.name << ": call " << k << " error " << error;
        }
      }
    }
  }
}

TEST(TransactionTest, ATornJournalIsUndoneAndAnEmptyDirectoryNeedsNothing) {
  MemoryFileSystem fs;
  rolled_log(fs);
  const State before = state_of(fs);
  fs.files["/d/.norbix.journal"] = {'n', 'o', 'r', 'b'};
  fs.files["/d/.f1.dat.9.9.tmp"] = filled(10, 0);
  Recovery r;
  EXPECT_EQ(start_on(fs, &r), before);
  EXPECT_EQ(r.outcome, RecoveryOutcome::kUndone);
  EXPECT_NE(r.sentence.find("undone"), std::string::npos);

  MemoryFileSystem empty;
  EXPECT_EQ(recover_transaction(empty, kDir).outcome, RecoveryOutcome::kNothing);
  EXPECT_FALSE(journal_left(empty, kDir));
}

TEST(TransactionTest, AJournalWhoseNewFileIsDamagedIsUndone) {
  // Kill just after the journal is flushed: every new file is still a
  // temporary.  One of them is then damaged (a disk that lost it).
  MemoryFileSystem probe;
  rolled_log(probe);
  long journal_call = 0;
  for (long k = 1;; ++k) {
    MemoryFileSystem fs;
    rolled_log(fs);
    fs.kill_after(k);
    {
      Transaction t(fs, kDir);
      if (roll_over(t)) (void)t.commit();
    }
    if (fs.files.count("/d/.norbix.journal") != 0 &&
        fs.files.at("/d/.norbix.journal").size() > 20 && fs.files.at("/d/f1.dat")[0] == 1) {
      // The journal is whole once its directory flush is done.
      const std::string text(fs.files.at("/d/.norbix.journal").begin(),
                             fs.files.at("/d/.norbix.journal").end());
      if (text.find("\nend ") == std::string::npos) continue;
      journal_call = k;
      for (auto& [path, bytes] : fs.files) {
        if (path.find(".f2.dat.") != std::string::npos) bytes.resize(100);
      }
      Recovery r;
      EXPECT_EQ(start_on(fs, &r), state_of(probe));
      EXPECT_EQ(r.outcome, RecoveryOutcome::kUndone);
      break;
    }
    ASSERT_LT(k, 500);
  }
  EXPECT_GT(journal_call, 0);
}

TEST(TransactionTest, ConflictCopiesAreNamedForTheirMonth) {
  EXPECT_EQ(history_conflict_days_file("1991-02", 2), "1991-02.dat.conflict-2");
  EXPECT_EQ(history_conflict_master_file("1991-02", 1), "1991-02.fty.dat.conflict-1");
  EXPECT_EQ(history_conflict_month_of("1991-02.dat.conflict-2"), "1991-02");
  for (const char* name : {"1991-02.dat", "1991-02.fty.dat.conflict-1", "1991-02.dat.conflict-",
                           "1991-02.dat.conflict-x"}) {
    EXPECT_FALSE(history_conflict_month_of(name)) << name;
  }
  EXPECT_FALSE(history_month_of("1991-02.dat.conflict-2"));
  std::tm t{};
  t.tm_year = 127;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 10;
  t.tm_min = 32;
  EXPECT_EQ(previous_folder_name(t), "2027-01-05T10-32-00");
}

// A staged data file never copies a damaged file's "tail": one far longer
// than the new bytes is refused with its size, and nothing is staged.
TEST(TransactionTest, AFileFarLongerThanItsImageIsRefusedNotCopied) {
  MemoryFileSystem fs;
  fs.dirs = {"/d"};
  fs.files["/d/f2.dat"] = filled(60264 + kTailAllowance + 1, 2);
  const Files before = fs.files;
  {
    Transaction t(fs, kDir);
    const FileResult r = t.stage_data_file("f2.dat", month_of(0)->bytes);
    EXPECT_EQ(r.outcome, FileOutcome::kOversized);
    EXPECT_EQ(r.size, 60264 + kTailAllowance + 1);
  }
  EXPECT_EQ(fs.files, before);
}

}  // namespace
}  // namespace norbix::records
