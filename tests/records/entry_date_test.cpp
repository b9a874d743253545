// The entry date and the roll-over without the screen: what a date asks
// for, and the roll-over's all-or-nothing through file callbacks over an
// in-memory directory that can be made to fail.
#include "records/entry_date.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/create.h"
#include "store/monthly_files.h"

namespace norbix::records {
namespace {

using Bytes = std::vector<std::uint8_t>;

// JAN 90 newest, in f1.dat; DEC 89 .. OCT 89 in f2..f4.dat.
store::MasterImage master_jan_90() {
  // The start date makes JAN 90 index 0; every index in these tests counts back from it, so 1 is
  // DEC 89 in f2.dat and 3 is OCT 89 in f4.dat.
  store::NewUser user;
  user.first_name = "ANN";
  user.last_name = "COOK";
  user.birth_date_text = "05/10/60";
  user.start_date_text = "01/05/90";
  return store::create_master_image(user).value();
}

// A data directory in memory.  `fail_save` names the save (by its order,
// from 0) that fails, or throws when `throw_instead`.
struct Directory {
  std::map<std::string, Bytes> files;
  int saves = 0;
  // -1 matches no save, since the count starts at 0 and only rises.
  int fail_save = -1;
  bool throw_instead = false;
  // Calls in the order they were made, those that fail included, so a test can tell "never tried"
  // from "tried and refused".
  std::vector<std::string> log;

  // The callbacks hold `this`, so the Directory must stay in place for as long as they are in use.
  SaveFile saver() {
    return [this](const std::string& name, std::span<const std::uint8_t> bytes) {
      log.push_back("save " + name);
      // The count moves on even when the save fails, so exactly one save is hit. With fail_save =
      // 2 the third save is refused and the fourth goes through, which lets a roll-over write the
      // old files back afterwards.
      if (saves++ == fail_save) {
        if (throw_instead) throw std::runtime_error("the terminal went away");
        // Left before `files` is touched: a failed save keeps the file's earlier bytes.
        return false;
      }
      files[name] = Bytes(bytes.begin(), bytes.end());
      return true;
    };
  }
  LoadFile loader() {
    return [this](const std::string& name, std::span<std::uint8_t> bytes) {
      log.push_back("load " + name);
      const auto it = files.find(name);
      if (it == files.end()) return false;
      // A file shorter than the buffer still counts as loaded and the buffer's tail is left alone,
      // so any zeros found there come from the code under test.
      std::copy_n(it->second.begin(), std::min(it->second.size(), bytes.size()), bytes.begin());
      return true;
    };
  }
};

Bytes month_of(std::uint8_t fill) {
  return Bytes(store::esize, fill);
}

class RollOverTest : public ::testing::Test {
 protected:
  // Memory and directory start out agreeing: fty.dat is the master's bytes, and f1..f4 are filled
  // with 0x10, 0x20, 0x30 and 0x40, so a month put back into the wrong file shows up. `before` is
  // copied last to take in all five files.
  RollOverTest() {
    *pty = master_jan_90();
    dir.files["fty.dat"] = Bytes(pty->bytes.begin(), pty->bytes.end());
    for (int i = 1; i <= 4; ++i) {
      dir.files["f" + std::to_string(i) + ".dat"] = month_of(static_cast<std::uint8_t>(0x10 * i));
    }
    pte->bytes.fill(0x10);  // JAN 90 as loaded
    before = dir.files;
  }

  // Goes n months on from JAN 90: roll(3) asks for month 4 of 90. The year is fixed, so n must not
  // pass 11.
  RollOutcome roll(int n) {
    return roll_over_months(*pty, *pte, 1 + n, 90, n, "03/02/90", dir.loader(), dir.saver());
  }

  std::unique_ptr<store::MasterImage> pty = std::make_unique<store::MasterImage>();
  std::unique_ptr<store::MonthlyImage> pte = std::make_unique<store::MonthlyImage>();
  Directory dir;
  std::map<std::string, Bytes> before;
};

TEST(PlanEntryDateTest, WhatEachDateAsksFor) {
  const store::MasterImage pty = master_jan_90();
  struct Case {
    const char* what;
    // `actfile` is the index of the month in memory, or kNoMonth.
    int actfile, month, year;
    DateChoice choice;
    // `k` is the index of the month to work on, compared only where the choice is to load a month
    // or stay on it.
    int k, months;
    std::vector<std::string> emptied;
  };
  // Four months are held, so 10/89 (3 back) is the last that loads and 9/89 is too old. Going
  // forward, each new month takes the oldest file: 4/90 is 3 on and empties f4, f3, f2, while 5/90
  // is 4 on and is refused.
  const Case cases[] = {
      {"the newest month, already loaded", 0, 1, 90, DateChoice::kSameMonth, 0, 0, {}},
      {"two months back, nothing loaded", kNoMonth, 11, 89, DateChoice::kLoadMonth, 2, 0, {}},
      {"the oldest active month", 0, 10, 89, DateChoice::kLoadMonth, 3, 0, {}},
      {"before the oldest", 0, 9, 89, DateChoice::kBeforeOldest, 0, 0, {}},
      {"25 months back", 0, 12, 87, DateChoice::kBeforeOldest, 0, 0, {}},
      {"one month on", 0, 2, 90, DateChoice::kRollOver, 0, 1, {"f4.dat"}},
      {"three months on", 0, 4, 90, DateChoice::kRollOver, 0, 3, {"f4.dat", "f3.dat", "f2.dat"}},
      {"four months on", 0, 5, 90, DateChoice::kTooFarAhead, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DatePlan plan = plan_entry_date(pty, c.actfile, c.month, c.year);
    EXPECT_EQ(plan.choice, c.choice);
    if (c.choice == DateChoice::kLoadMonth || c.choice == DateChoice::kSameMonth) {
      EXPECT_EQ(plan.month, c.k);
    }
    EXPECT_EQ(plan.months, c.months);
    EXPECT_EQ(plan.emptied, c.emptied);
  }
}

TEST(LoadMonthTest, AShortFileLeavesEmptyDaysAndADamagedListReadsNothing) {
  store::MasterImage pty = master_jan_90();
  Directory dir;
  // Index 2 is f3.dat. Its 100 bytes fill positions 0 to 99; from 100 on, the 0xAA put in below
  // must have become 0.
  dir.files["f3.dat"] = Bytes(100, 0x33);
  auto pte = std::make_unique<store::MonthlyImage>();
  pte->bytes.fill(0xAA);  // another month's days
  ASSERT_EQ(load_month(pty, 2, *pte, dir.loader()), LoadResult::kLoaded);
  EXPECT_EQ(pte->bytes[99], 0x33);
  EXPECT_EQ(pte->bytes[100], 0);
  EXPECT_EQ(pte->bytes[store::esize - 1], 0);

  // Index 2 has this name already. The load is refused before the loader is called, yet the image
  // is still cleared, so no other month's days stay in it.
  store::master_fields(pty).set_monthly_file_name(1, "f3.dat");  // two months on one file
  dir.log.clear();
  pte->bytes.fill(0xAA);
  EXPECT_EQ(load_month(pty, 2, *pte, dir.loader()), LoadResult::kNamesInvalid);
  EXPECT_TRUE(dir.log.empty());
  EXPECT_EQ(pte->bytes[0], 0);
}

TEST(SaveEntryFilesTest, NoMasterAfterAMonthlyFileThatFailed) {
  store::MasterImage pty = master_jan_90();
  const auto pte = std::make_unique<store::MonthlyImage>();
  Directory dir;
  // Save 0 is the monthly file; the log then shows that fty.dat was not even tried.
  dir.fail_save = 0;
  EXPECT_EQ(save_entry_files(pty, *pte, 0, "01/20/90", dir.saver()), SaveResult::kMonthlyFailed);
  EXPECT_EQ(dir.log, (std::vector<std::string>{"save f1.dat"}));
  dir.fail_save = -1;
  EXPECT_EQ(save_entry_files(pty, *pte, 0, "01/20/90", dir.saver()), SaveResult::kSaved);
  EXPECT_EQ(store::master_fields(std::as_const(pty)).last_saved_date(), "01/20/90");
  // A month with no monthly file is never a path.
  EXPECT_EQ(save_entry_files(pty, *pte, kNoMonth, "01/20/90", dir.saver()),
            SaveResult::kMonthlyFailed);
}

TEST_F(RollOverTest, DoneTheOldestFilesAreEmptiedThenTheMasterIsWritten) {
  const RollOutcome r = roll(3);
  ASSERT_EQ(r.result, RollResult::kRolled);
  // All the files to be emptied are read before the first save, so their old bytes are at hand if
  // a later step fails. The master goes last, after the files it will describe as new are empty.
  EXPECT_EQ(dir.log,
            (std::vector<std::string>{"load f4.dat", "load f3.dat", "load f2.dat", "save f4.dat",
                                      "save f3.dat", "save f2.dat", "save fty.dat"}));
  for (const char* name : {"f2.dat", "f3.dat", "f4.dat"}) EXPECT_EQ(dir.files[name], month_of(0));
  // JAN 90 keeps its file and only moves in the list, from index 0 to 3.
  EXPECT_EQ(dir.files["f1.dat"], before["f1.dat"]);
  EXPECT_EQ(dir.files["fty.dat"], Bytes(pty->bytes.begin(), pty->bytes.end()));
  const store::ConstMasterFields m = store::master_fields(std::as_const(*pty));
  EXPECT_EQ(m.current_month(), 4);
  EXPECT_EQ(m.last_saved_date(), "03/02/90");
  EXPECT_EQ(store::month_summary(std::as_const(*pty), 0).month_name(), "APR");
  EXPECT_EQ(store::month_summary(std::as_const(*pty), 3).month_name(), "JAN");
  EXPECT_EQ(pte->bytes, store::MonthlyImage{}.bytes);
}

TEST_F(RollOverTest, AFailureAtAnySaveLeavesEveryFileAndBothImagesAsTheyWere) {
  const store::MasterImage old_pty = *pty;
  const store::MonthlyImage old_pte = *pte;
  // Saves 0..2 empty f4, f3, f2; save 3 is fty.dat.
  for (int failing = 0; failing <= 3; ++failing) {
    for (const bool throws : {false, true}) {
      SCOPED_TRACE("save " + std::to_string(failing) + (throws ? " throws" : " fails"));
      dir.files = before;
      // `fail_save` counts from the start of a run, so the counter must go back to 0 for each of
      // the eight.
      dir.saves = 0;
      dir.fail_save = failing;
      dir.throw_instead = throws;
      *pty = old_pty;
      *pte = old_pte;
      // The exception reaches the caller, but the checks below still apply: files and images must
      // be put back on that path too.
      if (throws) {
        EXPECT_THROW(roll(3), std::runtime_error);
      } else {
        const RollOutcome r = roll(3);
        EXPECT_EQ(r.result, failing == 3 ? RollResult::kMasterFailed : RollResult::kEmptyingFailed);
        EXPECT_TRUE(r.restored);
        EXPECT_FALSE(r.stands);
      }
      // With failing = 2, f4.dat and f3.dat were already empty when f2.dat was refused, so both
      // had to be written back.
      EXPECT_EQ(dir.files, before);
      EXPECT_EQ(pty->bytes, old_pty.bytes);
      EXPECT_EQ(pte->bytes, old_pte.bytes);
    }
  }
}

TEST_F(RollOverTest, AMasterSaveThatFailedAfterItsRenameKeepsTheRollOver) {
  // The save reports failure, but the new fty.dat is in place.
  const SaveFile fails_after_landing = [this](const std::string& name,
                                              std::span<const std::uint8_t> bytes) {
    // Stores first and reports afterwards, the reverse of Directory's saver, so only reading
    // fty.dat back can show that the new master landed.
    dir.files[name] = Bytes(bytes.begin(), bytes.end());
    return name != "fty.dat";
  };
  const RollOutcome r =
      roll_over_months(*pty, *pte, 2, 90, 1, "02/01/90", dir.loader(), fails_after_landing);
  EXPECT_EQ(r.result, RollResult::kMasterFailed);
  EXPECT_TRUE(r.stands);
  // f4.dat stays empty: the new master on disk already counts it as FEB 90, and OCT 89's days
  // under it would be taken for February's.
  EXPECT_EQ(dir.files["f4.dat"], month_of(0));
  EXPECT_EQ(dir.files["fty.dat"], Bytes(pty->bytes.begin(), pty->bytes.end()));
  EXPECT_EQ(store::master_fields(std::as_const(*pty)).current_month(), 2);
}

TEST_F(RollOverTest, NothingIsReadOrWrittenWithADamagedNameListOrAnUnreadableFile) {
  // Rolling one month empties only index 3, yet a bad name at index 2 stops it: the whole list is
  // checked, not just the files in use.
  store::master_fields(*pty).set_monthly_file_name(2, "../f9.dat");
  EXPECT_EQ(roll(1).result, RollResult::kNamesInvalid);
  EXPECT_TRUE(dir.log.empty());

  *pty = master_jan_90();
  dir.files.erase("f3.dat");
  const RollOutcome r = roll(2);
  EXPECT_EQ(r.result, RollResult::kBackupFailed);
  EXPECT_EQ(r.file, "f3.dat");
  // rfind with position 0 gives 0 only when the text starts with "save"; for "load f3.dat" it
  // gives npos.
  for (const std::string& call : dir.log) EXPECT_NE(call.rfind("save", 0), 0u) << call;
}

}  // namespace
}  // namespace norbix::records

// The months that leave, handed to the history before anything is emptied:
// oldest first, each with its days and fty.dat as they were.
namespace norbix::records {
namespace {

// Holds copies, because the roll-over goes on to change the images it passes by reference.
struct Kept {
  std::string month;
  Bytes days;
  Bytes master;
  std::size_t saves_before;  // saves made when it was handed over
};

TEST_F(RollOverTest, TheMonthsThatLeaveAreKeptFirstOldestFirst) {
  dir.files["f3.dat"] = month_of(0);  // NOV 89 holds no value: nothing to keep
  std::vector<Kept> kept;
  const KeepMonth keep = [&](const std::string& month, const store::MonthlyImage& days,
                             const store::MasterImage& master) {
    kept.push_back({month, Bytes(days.bytes.begin(), days.bytes.end()),
                    Bytes(master.bytes.begin(), master.bytes.end()),
                    static_cast<std::size_t>(dir.saves)});
    return true;
  };
  // Taken before the call, as the roll-over rewrites *pty.
  const Bytes master_before(pty->bytes.begin(), pty->bytes.end());
  const RollOutcome r =
      roll_over_months(*pty, *pte, 4, 90, 3, "04/02/90", dir.loader(), dir.saver(), keep);
  ASSERT_EQ(r.result, RollResult::kRolled);
  // Three months leave (OCT, NOV and DEC 89), but the blank NOV is skipped.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].month, "1989-10");
  EXPECT_EQ(kept[0].days, before.at("f4.dat"));
  EXPECT_EQ(kept[1].month, "1989-12");
  EXPECT_EQ(kept[1].days, before.at("f2.dat"));
  for (const Kept& k : kept) {
    EXPECT_EQ(k.master, master_before) << k.month;
    // Zero for the second month too: both are handed over before the first file is emptied, not
    // each just ahead of its own.
    EXPECT_EQ(k.saves_before, 0u) << k.month;
  }
}

TEST_F(RollOverTest, AHistoryTheCallerGivesUpOnStopsTheRollOverBeforeAnySave) {
  const KeepMonth refuse = [](const std::string&, const store::MonthlyImage&,
                              const store::MasterImage&) { return false; };
  const RollOutcome r =
      roll_over_months(*pty, *pte, 2, 90, 1, "02/02/90", dir.loader(), dir.saver(), refuse);
  EXPECT_EQ(r.result, RollResult::kHistoryFailed);
  // The file named is the history's, after the month that leaves, and not f4.dat, where that
  // month's days are.
  EXPECT_EQ(r.file, "1989-10.dat");
  EXPECT_EQ(dir.saves, 0);
  EXPECT_EQ(dir.files, before);
}

}  // namespace
}  // namespace norbix::records
