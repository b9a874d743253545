// Imported rows entered through the records' rules: sessions of a day add
// up onto what it holds, the same activity twice changes nothing, a sum
// past its limit refuses the session that passes it, a roll-over only
// when allowed (with the months that leave in the change), and the records
// a value beats.
#include "records/import_entry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "records/aerobic_columns.h"
#include "store/create.h"
#include "store/data_file_names.h"
#include "store/monthly_files.h"

namespace norbix::records {
namespace {

using Values = std::vector<std::optional<std::uint32_t>>;
using Result = RowOutcome::Result;

constexpr std::int64_t kMar8 = 668'390'400;  // 1991-03-08T00:00:00Z

// ANN COOK's files as CREATE DATA FILES leaves them on 03/05/91 (MAR 91
// newest), with RUNNING as aerobic exercise 1, in memory.
class ImportEntryTest : public ::testing::Test {
 protected:
  ImportEntryTest() { files_ = blank_files(); }

  static std::map<std::string, std::vector<std::uint8_t>> blank_files() {
    std::map<std::string, std::vector<std::uint8_t>> files;
    store::NewUser user;
    user.first_name = "ANN";
    user.last_name = "COOK";
    user.birth_date_text = "05/10/60";
    user.start_date_text = "03/05/91";
    auto pty = std::make_unique<store::MasterImage>(store::create_master_image(user).value());
    store::ListEntry running = store::aerobic_list(*pty, 0);
    running.set_personal_no(1);
    running.set_name("RUNNING");
    files[store::kMasterFileName].assign(pty->bytes.begin(), pty->bytes.end());
    for (const char* name : store::kMonthlyFileNames) files[name].assign(store::esize, 0);
    return files;
  }

  void load(ImportEntry& entry) {
    const Status loaded = entry.load(
        [&](const std::string& name, std::span<std::uint8_t> bytes) {
          const auto it = files_.find(name);
          if (it == files_.end()) return false;
          std::copy(it->second.begin(), it->second.end(), bytes.begin());
          return true;
        },
        [&](std::string& text) {
          text = ledger_;
          return true;
        });
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
  }

  // What the day holds for RUNNING once `entry` is made (its change taken
  // as the new files).
  aerobic::Values running_on(const ImportEntry& entry, int day) {
    take(entry.change());
    store::MasterImage pty;
    std::copy(files_[store::kMasterFileName].begin(), files_[store::kMasterFileName].end(),
              pty.bytes.begin());
    store::MonthlyImage month;
    const std::vector<std::uint8_t>& bytes = files_[*store::monthly_file_name(pty, 0)];
    std::copy(bytes.begin(), bytes.end(), month.bytes.begin());
    return aerobic::values(
        store::day_record(std::as_const(month), static_cast<std::size_t>(day - 1)).aerobic(0));
  }

  void take(const FileChange& change) {
    for (const FileChange::DataFile& f : change.data_files) {
      if (f.name == kImportLedgerFileName) {
        ledger_.assign(f.bytes.begin(), f.bytes.end());
      } else {
        files_[f.name] = f.bytes;
      }
    }
  }

  std::map<std::string, std::vector<std::uint8_t>> files_;
  std::string ledger_;
};

// THR, DS, NU, TIME, INT, EL, CAL as an activity file gives them.
DayValues session(int day, std::int64_t start, Values values) {
  DayValues row;
  row.kind = EntryKind::kAerobic;
  row.date = {1991, 3, day};
  row.exercise = 1;
  row.values = std::move(values);
  row.activity = ActivityStamp{start, "running"};
  return row;
}

DayValues typed_row(int day, Values values) {
  DayValues row = session(day, 0, std::move(values));
  row.activity.reset();
  return row;
}

constexpr std::nullopt_t no = std::nullopt;

TEST_F(ImportEntryTest, SessionsOfADayAddUpOntoWhatItHolds) {
  const std::int64_t morning = kMar8 + 7 * 3600, evening = kMar8 + 18 * 3600;
  const struct {
    const char* name;
    std::vector<DayValues> rows;
    std::vector<Result> results;
    aerobic::Values day;  // THR, DS, NU, TIME, INT, EL, CAL
  } cases[] = {
      {"two runs: NU counts them, EL by time",
       {session(8, morning, {17, 31, 1, 25, no, 2, no}),
        session(8, evening, {no, 50, 1, 40, no, 5, 400})},
       {Result::kEntered, Result::kEntered},
       {17, 81, 2, 65, 0, 4, 400}},
      {"a run onto a session typed in: INT stays, EL is the run's",
       {typed_row(8, {no, 49, 1, 42, 110, no, 482}),
        session(8, morning, {17, 31, 1, 25, no, 2, no})},
       {Result::kEntered, Result::kEntered},
       {17, 80, 2, 67, 110, 2, 482}},
      {"a day with values but no count holds one session",
       {typed_row(8, {no, 20, no, 20, no, no, no}),
        session(8, morning, {no, 31, 1, 25, no, no, no})},
       {Result::kEntered, Result::kEntered},
       {0, 51, 2, 45, 0, 0, 0}},
      {"the same run again, 40 s apart, from another file: nothing changes",
       {session(8, morning, {17, 31, 1, 25, no, 2, no}),
        session(8, morning + 40, {no, 31, 1, 25, no, no, 300})},
       {Result::kEntered, Result::kAlreadyImported},
       {17, 31, 1, 25, 0, 2, 0}},
      {"a sum past 250 minutes refuses the run that passes it",
       {session(8, morning, {no, 31, 1, 200, no, no, no}),
        session(8, evening, {no, 31, 1, 60, no, no, no})},
       {Result::kEntered, Result::kRefused},
       {0, 31, 1, 200, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ledger_.clear();
    files_ = blank_files();
    ImportEntry entry;
    load(entry);
    std::vector<Result> results;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const FileEntry e = entry.enter({"file" + std::to_string(i), {c.rows[i]}, false}, {});
      ASSERT_EQ(e.rows.size(), 1u);
      results.push_back(e.rows[0].result);
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(running_on(entry, 8), c.day);
  }
}

TEST_F(ImportEntryTest, ARefusedSumNamesTheDayTheRunAndTheLimit) {
  ImportEntry entry;
  load(entry);
  (void)entry.enter({"a.gpx", {session(8, kMar8, {no, no, 1, 200, no, no, no})}, true}, {});
  const FileEntry e =
      entry.enter({"b.gpx", {session(8, kMar8 + 7200, {no, no, 1, 60, no, no, no})}, true}, {});
  ASSERT_FALSE(e.taken);
  const EntryRefusal& r = e.rows.back().refusal;
  EXPECT_EQ(r.why, EntryRefusal::Why::kOutOfRange);
  EXPECT_EQ(r.column, aerobic::kTime);
  EXPECT_EQ(r.on_day, 200u);
  EXPECT_EQ(r.value, 260u);
  EXPECT_EQ(r.largest, 250u);
}

TEST_F(ImportEntryTest, TheLedgerHoldsEachActivityEnteredAndSurvivesItsText) {
  ImportEntry entry;
  load(entry);
  (void)entry.enter({"/x/a.gpx", {session(8, kMar8 + 25200, {no, 31, 1, 25, no, no, no})}, true},
                    {});
  take(entry.change());
  EXPECT_EQ(ledger_, "norbix imports 1\n1991-03-08T07:00:00Z\t1\trunning\t/x/a.gpx\n");

  // The next import reads it back: the same run from a TCX export.
  ImportEntry again;
  load(again);
  const FileEntry e = again.enter(
      {"/x/a.tcx", {session(8, kMar8 + 25200 - 59, {no, 31, 1, 25, no, no, no})}, true}, {});
  ASSERT_EQ(e.rows.size(), 1u);
  EXPECT_EQ(e.rows[0].result, Result::kAlreadyImported);
  EXPECT_EQ(e.rows[0].earlier.file, "/x/a.gpx");
  EXPECT_FALSE(again.changed());
}

TEST_F(ImportEntryTest, ARollOverOnlyWhenAllowedWithTheLeavingMonthInTheChange) {
  // A value in DEC 90 (f4.dat), the month that leaves for APR 91.
  files_["f4.dat"][100] = 7;
  DayValues weight;
  weight.date = {1991, 4, 2};
  weight.values.assign(kPhysicalValues, std::nullopt);
  weight.values[0] = 181;

  ImportEntry refused;
  load(refused);
  const FileEntry no_roll = refused.enter({"w.csv", {weight}, true}, {});
  ASSERT_FALSE(no_roll.taken);
  EXPECT_EQ(no_roll.rows.back().refusal.why, EntryRefusal::Why::kRollOverNeeded);
  ASSERT_TRUE(no_roll.rows.back().roll_over);
  EXPECT_EQ(no_roll.rows.back().roll_over->leaving, (std::vector<std::pair<int, int>>{{12, 90}}));
  EXPECT_FALSE(refused.changed());

  ImportEntry rolled;
  load(rolled);
  EntryOptions options;
  options.roll_over = true;
  const FileEntry yes = rolled.enter({"w.csv", {weight}, true}, options);
  ASSERT_TRUE(yes.taken);
  ASSERT_TRUE(yes.rows[0].roll_over);
  EXPECT_EQ(yes.rows[0].roll_over->kept, std::vector<std::string>{"1990-12"});
  const FileChange change = rolled.change();
  ASSERT_EQ(change.history.size(), 1u);
  EXPECT_EQ(change.history[0].year_month, "1990-12");
  EXPECT_EQ(change.history[0].days->bytes[100], 7);
  std::vector<std::string> names;
  for (const FileChange::DataFile& f : change.data_files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"f4.dat", "fty.dat"}));
  EXPECT_EQ(change.data_files[0].bytes[100], 0);  // DEC 90's file reused for APR 91
}

TEST_F(ImportEntryTest, AValueBeatingAMarkIsTold) {
  ImportEntry entry;
  load(entry);
  (void)entry.enter({"t.csv", {typed_row(6, {no, 83, 1, 40, no, no, no})}, true}, {});
  const FileEntry e =
      entry.enter({"r.gpx", {session(8, kMar8, {no, 101, 1, 38, no, no, no})}, true}, {});
  ASSERT_TRUE(e.taken);
  EXPECT_TRUE(e.rows[0].records.empty());  // told with the day, once settled
  const std::vector<DayTotal> days = entry.settle();
  ASSERT_EQ(days.size(), 1u);
  const RowOutcome& day = days[0].outcome;
  // DS 10.1 beats 8.3; TIME 38 is below the 40 entered; NU 1 beats nothing.
  ASSERT_EQ(day.records.size(), 2u);
  const NewRecord& ds = day.records[0];
  EXPECT_EQ(
      std::tie(ds.column, ds.kind, ds.previous, ds.value),
      std::make_tuple(aerobic::kDs, RecordKind::kHighest, std::uint16_t{83}, std::uint16_t{101}));
  const NewRecord& time = day.records[1];
  EXPECT_EQ(
      std::tie(time.column, time.kind, time.previous, time.value),
      std::make_tuple(aerobic::kTime, RecordKind::kLowest, std::uint16_t{40}, std::uint16_t{38}));
}

// The sessions of one day given to one entry are entered once, as their
// sum: the marks and the records see the total, and the changes run from
// what the day held to it.  A typed row of the day takes the sessions
// before it in first.
TEST_F(ImportEntryTest, TheSessionsOfADayAreEnteredOnceAsTheirSum) {
  const std::int64_t morning = kMar8 + 7 * 3600, evening = kMar8 + 18 * 3600;
  ImportEntry entry;
  load(entry);
  // Marks from 03/06: DS 3.0 to 3.0, TIME 30.
  (void)entry.enter({"t.csv", {typed_row(6, {no, 30, 1, 30, no, no, no})}, true}, {});
  (void)entry.settle();
  // Either run alone would be a new lowest; the day's 4.0 in 30 is none.
  (void)entry.enter({"a.gpx", {session(8, morning, {no, 20, 1, 15, no, no, no})}, true}, {});
  (void)entry.enter({"b.gpx", {session(8, evening, {no, 20, 1, 15, no, no, no})}, true}, {});
  const std::vector<DayTotal> days = entry.settle();
  ASSERT_EQ(days.size(), 1u);
  const RowOutcome& day = days[0].outcome;
  EXPECT_EQ(day.result, Result::kEntered);
  ASSERT_EQ(days[0].sessions.size(), 2u);
  EXPECT_EQ(days[0].sessions[0].file, "a.gpx");
  EXPECT_EQ(days[0].sessions[1].file, "b.gpx");
  std::vector<std::tuple<int, int, int>> changes;
  for (const ValueChange& c : day.changes) changes.emplace_back(c.column, c.before, c.after);
  EXPECT_EQ(changes, (std::vector<std::tuple<int, int, int>>{
                         {aerobic::kDs, 0, 40}, {aerobic::kNu, 0, 2}, {aerobic::kTime, 0, 30}}));
  ASSERT_EQ(day.records.size(), 2u);  // DS 4.0 beats 3.0, NU 2 beats 1
  EXPECT_EQ(std::tie(day.records[0].column, day.records[0].kind, day.records[0].value),
            std::make_tuple(aerobic::kDs, RecordKind::kHighest, std::uint16_t{40}));
  EXPECT_EQ(std::tie(day.records[1].column, day.records[1].kind, day.records[1].value),
            std::make_tuple(aerobic::kNu, RecordKind::kHighest, std::uint16_t{2}));
  EXPECT_TRUE(entry.settle().empty());
  EXPECT_EQ(running_on(entry, 8), (aerobic::Values{0, 40, 2, 30, 0, 0, 0}));

  // A typed row for a day with a session waiting: the session first, then
  // the row's values over it.
  ImportEntry typed;
  load(typed);
  (void)typed.enter({"a.gpx", {session(9, kMar8 + 86400, {no, 20, 1, 15, no, no, no})}, true}, {});
  (void)typed.enter({"t.csv", {typed_row(9, {no, 25, no, no, no, no, no})}, true}, {});
  EXPECT_EQ(typed.settle().size(), 1u);
  EXPECT_EQ(running_on(typed, 9), (aerobic::Values{0, 25, 1, 15, 0, 0, 0}));
}

}  // namespace
}  // namespace norbix::records
