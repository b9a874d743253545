// The check finds each kind of fault in files made to have it, says it in
// one plain sentence, and passes files as the program leaves them.
#include "tool/check.h"

#include <gtest/gtest.h>

#include <functional>

#include "records/aerobic_columns.h"
#include "records/aerobic_recording.h"
#include "records/month_history.h"
#include "records/physical_recording.h"
#include "records/set_recording.h"
#include "store/scale.h"
#include "tool/data_set.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

namespace fs = std::filesystem;

// Works in both directions: a smaller size cuts the end off, and a larger one adds zero bytes.
void resize(const fs::path& path, std::uintmax_t size) {
  fs::resize_file(path, size);
}

// Positions count from 0 here but from 1 in the sentences, so position 0 is told as entry 1. The
// entry returned writes through to the bytes of f, which therefore has to outlive it.
store::ListEntry aerobic(DataFiles& f, int r) {
  return store::aerobic_list(f.pty, static_cast<std::size_t>(r));
}
store::ListEntry lifting(DataFiles& f, int s) {
  return store::bodybuilding_list(f.pty, static_cast<std::size_t>(s));
}
// A number of 0 marks an entry as empty, so passing 0 with a name makes an entry that is unused
// but not blank.
void name(store::ListEntry e, int number, const char* text) {
  e.set_personal_no(static_cast<std::uint16_t>(number));
  e.set_name(text);
}
// Parameters count from 0, so param(1) is the one the sentences call B, while the chart number is
// used as it stands. Level 1 makes the slot a physical value; at level 0 it would be unassigned
// and its other bytes would not be checked.
store::ChartParam slot_4b(DataFiles& f) {
  const store::ChartParam p = store::chart_def(f.pty, 4).param(1);
  p.set_level(1);
  return p;
}
// Takes each limit as one rung of the scale ladder and stores it as the decade and step it falls
// in. In the sentences expected below rung 6 reads as 40, rung 7 as 50 and rung 35 as 2500000.
// Nothing here compares low with high, so a test can store a pair in the wrong order.
void set_scale(store::ChartParam p, int low, int high) {
  p.set_low_decade(store::scale_decade(low));
  p.set_low_step(store::scale_step(low));
  p.set_high_decade(store::scale_decade(high));
  p.set_high_step(store::scale_step(high));
}

// One row of the table: how to spoil a set of new files, and the full list of sentences that must
// come of it, in order. Either function may be left empty. Wrong values go in through in_memory; a
// wrong size, a missing file or a stray one can only be made on_disk.
struct Fault {
  const char* what;
  std::function<void(DataFiles&)> in_memory;     // before the files are written
  std::function<void(const fs::path&)> on_disk;  // after
  Lines sentences;
};

// Takes the files through the disk, as the tool does: write, spoil, load, check. Each call has a
// directory of its own, so no fault is carried over to the next, and the result is complete before
// the directory goes away.
CheckResult check(const DataFiles& files,
                  const std::function<void(const fs::path&)>& on_disk = {}) {
  TempDir dir;
  files.write(dir.path());
  // An empty std::function throws when called, hence the test before the call.
  if (on_disk) on_disk(dir.path());
  return check_data_set(*load_data_set(dir.path(), {}));
}

TEST(CheckTest, NewlyCreatedFilesAreSound) {
  const CheckResult r = check(DataFiles());
  EXPECT_TRUE(r.sound());
  EXPECT_EQ(r.sentences, Lines{});
}

// Each row must give its own sentences and no others. A row therefore also sets whatever else
// would disagree with the value it spoils; a second sentence would make the comparison fail.
TEST(CheckTest, FindsEachKindOfFault) {
  const Fault faults[] = {
      // ---- the files ----
      {"short master file",
       {},
       [](const fs::path& d) { resize(d / "fty.dat", 50500); },
       {"fty.dat has 50500 bytes; a master data file has 50550."}},
      {"long monthly file",
       {},
       [](const fs::path& d) { resize(d / "f2.dat", 60300); },
       {"f2.dat has 60300 bytes; a monthly data file has 60264."}},
      {"missing monthly file",
       {},
       [](const fs::path& d) { fs::remove(d / "f3.dat"); },
       {"f3.dat cannot be read: it is missing."}},
      {"short master list",
       {},
       [](const fs::path& d) { resize(d / "famlist.dat", 3100); },
       {"famlist.dat has 3100 bytes; the master aerobic list has 3200."}},
      // ---- monthly file names ----
      {"a name outside the four",
       [](DataFiles& f) { store::master_fields(f.pty).set_monthly_file_name(2, "f9.dat"); },
       {},
       {"Monthly file name 2 in fty.dat is \"f9.dat\"; only f1.dat, f2.dat, f3.dat and f4.dat are "
        "used."}},
      {"a path as a name",
       [](DataFiles& f) { store::master_fields(f.pty).set_monthly_file_name(1, "../f2.dat"); },
       {},
       {"Monthly file name 1 in fty.dat is \"../f2.dat\"; only f1.dat, f2.dat, f3.dat and f4.dat "
        "are used."}},
      {"two months on one file",
       [](DataFiles& f) { store::master_fields(f.pty).set_monthly_file_name(3, "f1.dat"); },
       {},
       {"Month summaries 0 and 3 both name f1.dat as the file of their days."}},
      // ---- month headers ----
      {"a month that does not follow",
       [](DataFiles& f) {
         // Name and length are changed along with the month, so the header agrees with itself and
         // only its place is wrong. The summaries run from the newest back: MAR 91, FEB 91, JAN
         // 91, DEC 90. A NOV 91 in place 2 breaks the step from 1 to 2 and also the one from 2 to
         // 3, which gives two sentences.
         f.month(2).set_month(11);
         f.month(2).set_month_name("NOV");
         f.month(2).set_days_in_month(30);
       },
       {},
       {"Month summary 2 holds NOV 91, but the month before month summary 1 (FEB 91) is JAN 91.",
        "Month summary 3 holds DEC 90, but the month before month summary 2 (NOV 91) is OCT 91."}},
      {"a wrong month name",
       [](DataFiles& f) { f.month(1).set_month_name("MAR"); },
       {},
       {"Month summary 1 (FEB 91) is named \"MAR\" instead of \"FEB\"."}},
      {"wrong days",
       [](DataFiles& f) { f.month(0).set_days_in_month(30); },
       {},
       {"Month summary 0 (MAR 91) says it has 30 days; MAR has 31."}},
      {"an unused summary that is not empty",
       [](DataFiles& f) {
         const auto bytes = f.month(10).bytes();
         // The fill also covers the month byte, so the month has to be put back to 0 afterwards;
         // otherwise the summary would not count as unused.
         std::fill(bytes.begin(), bytes.end(), std::uint8_t{0xFF});
         f.month(10).set_month(0);
       },
       {},
       {"Month summary 10 holds no month (month 0), but its other bytes are not all zero as an "
        "unused summary's are."}},
      {"month 13",
       [](DataFiles& f) { f.month(1).set_month(13); },
       {},
       {"Month summary 1 names month 13; months are 1 to 12."}},
      {"a three-digit year",
       [](DataFiles& f) { f.month(2).set_year(123); },
       {},
       {"Month summary 2 has the year 123; years are kept as two digits (0 to 99)."}},
      {"an active month without a header",
       [](DataFiles& f) { f.month(3).set_month(0); },
       {},
       {"Month summary 3 holds no month; the four newest summaries always do."}},
      {"a header after an empty summary",
       [](DataFiles& f) {
         // New files fill summaries 0 to 3 only, so a month in 5 leaves a gap at 4. The header
         // itself is made complete, which leaves the gap as the one fault.
         f.month(5).set_month(10);
         f.month(5).set_year(90);
         f.month(5).set_month_name("OCT");
         f.month(5).set_days_in_month(31);
       },
       {},
       {"Month summary 5 holds OCT 90, but month summary 4, a newer one, holds no month."}},
      {"current month not the newest",
       [](DataFiles& f) { store::master_fields(f.pty).set_current_month(4); },
       {},
       {"fty.dat gives 4/91 as the newest month (current_month/current_year), but month summary 0 "
        "holds MAR 91."}},
      // ---- summaries against the days ----
      {"a physical average",
       [](DataFiles& f) { f.day(0, 5).set_physical(0, 150); },
       {},
       {"MAR 91 (f1.dat): the month average of Body Weight is 0, but the daily values give 150."}},
      {"a girth average in tenths",
       [](DataFiles& f) {
         // Girths are kept in tenths: 345 is 34.5. With a single day entered the average is that
         // day's value, and the summary is set half an inch too low on purpose.
         f.day(1, 2).set_physical(6, 345);
         f.month(1).set_physical_summary(6, 340);
       },
       {},
       {"FEB 91 (f2.dat): the month average of Waist/Ab is 34.0, but the daily values give 34.5."}},
      {"aerobic figures",
       [](DataFiles& f) {
         // The name is what lets the sentence say RUNNING (no. 1). The day's calories are entered
         // without working out the month again, so the summary still says 0 days.
         name(aerobic(f, 0), 1, "RUNNING");
         f.day(0, 5).aerobic(0).set_cal(300);
       },
       {},
       {"MAR 91 (f1.dat): the Calories figures of RUNNING (no. 1) are days 0, total 0, average 0; "
        "the daily values give days 1, total 300, average 300."}},
      {"a bodybuilding summary",
       [](DataFiles& f) {
         name(lifting(f, 0), 1, "BENCH PRESS");
         // Month 3 is DEC 90, whose days are in f4.dat.
         const store::BodybuildingEntry e = f.day(3, 10).bodybuilding(0);
         e.set_reps(0, 10);
         e.set_weight(0, 135);
         // Rest is kept in tenths, so 20 is told as 2.0.
         e.set_rta(0, 20);
         // Brings the totals of the day in line with its sets: 1 set, 10 reps, 10 x 135 = 1350.
         // Without this the day totals would be told as a second fault beside the month summary.
         records::update_day_totals(e);
       },
       {},
       {"DEC 90 (f4.dat): the month summary of BENCH PRESS (no. 1) is days 0, sets 0, reps 0, "
        "weight x reps 0 (a day: sets 0, reps 0, weight x reps 0, rest 0.0); the daily values give "
        "days 1, sets 1, reps 10, weight x reps 1350 (a day: sets 1, reps 10, weight x reps 1350, "
        "rest 2.0)."}},
      {"day totals of a lift",
       [](DataFiles& f) {
         // The totals of the day are left at 0 here, against the 1350 that the sets give. No month
         // sentence is expected: the month summary is 0 too, as the stored day totals are. The
         // lift has no name, so it is told by its position, which is 3 for index 2.
         const store::BodybuildingEntry e = f.day(0, 5).bodybuilding(2);
         e.set_reps(0, 10);
         e.set_weight(0, 135);
       },
       {},
       {"1991-03-05 (f1.dat): the day totals of the bodybuilding exercise at position 3 are sets "
        "0, "
        "reps 0, weight x reps 0, rest 0.0; its six sets give sets 1, reps 10, weight x reps 1350, "
        "rest 0.0."}},
      {"values past the month's end",
       [](DataFiles& f) { f.day(1, 30).set_physical(0, 150); },
       {},
       {"f2.dat holds values on day 30, but FEB 91 has 28 days."}},
      // The summary counts 29 days for every February, but the date check
      // lets the 29th be chosen only in a year that divides by 4.
      {"values on 29 February of 1991",
       [](DataFiles& f) {
         f.day(1, 29).set_physical(0, 150);
         // The average is made to agree with the value on the 29th, so that the day itself is the
         // only thing left to tell.
         f.month(1).set_physical_summary(0, 150);
       },
       {},
       {"f2.dat holds values on day 29, but FEB 91 has 28 days."}},
      // ---- chart definitions ----
      {"a level above 3",
       [](DataFiles& f) { slot_4b(f).set_level(7); },
       {},
       {"Chart 4, parameter B, has the level 7; levels run from 0 (none) to 3 (bodybuilding)."}},
      {"a physical item past 30",
       [](DataFiles& f) { slot_4b(f).set_item(31); },
       {},
       {"Chart 4, parameter B, names physical value 31; they run from 0 to 30."}},
      {"an aerobic item and subcategory past their lists",
       [](DataFiles& f) {
         const store::ChartParam p = slot_4b(f);
         // The level has to be changed from the 1 that slot_4b sets, because it decides which list
         // the item is measured against: 15 would be a valid physical value but is past the
         // aerobic positions 0 to 14. Item and subcategory are each told in a sentence of their
         // own.
         p.set_level(2);
         p.set_item(15);
         p.set_subcategory(7);
       },
       {},
       {"Chart 4, parameter B, names aerobic list position 15; they run from 0 to 14.",
        "Chart 4, parameter B, has the subcategory 7; the aerobic subcategories run from 0 to 6."}},
      {"a scale decade past the ladder",
       [](DataFiles& f) { slot_4b(f).set_high_decade(6); },
       {},
       {"Chart 4, parameter B, stores its high scale limit as decade 6, step 0; both run from 0 "
        "to 5."}},
      {"the top rung as the low limit",
       [](DataFiles& f) { set_scale(slot_4b(f), 35, 35); },
       {},
       {"Chart 4, parameter B, has 2500000 as its low scale limit; the low limit goes up to "
        "1500000."}},
      {"a high limit not above the low one",
       [](DataFiles& f) { set_scale(slot_4b(f), 7, 6); },
       {},
       {"Chart 4, parameter B, has the high scale limit 40, which is not above its low limit 50."}},
      // ---- lists ----
      {"a personal number past the list",
       [](DataFiles& f) { name(aerobic(f, 0), 16, "RUNNING"); },
       {},
       {"Entry 1 of the aerobic list (RUNNING, no. 16) has a personal number above 15; the aerobic "
        "list numbers 1 to 15."}},
      {"numbers out of order",
       [](DataFiles& f) {
         // Both numbers are within 1 to 15 and no entry is skipped, so only their order is wrong.
         name(aerobic(f, 0), 2, "RUNNING");
         name(aerobic(f, 1), 1, "WALKING");
       },
       {},
       {"Entry 2 of the aerobic list (WALKING, no. 1) comes after no. 2; the list is kept in "
        "number "
        "order."}},
      {"a used entry after an empty one",
       [](DataFiles& f) { name(lifting(f, 1), 1, "SQUAT"); },
       {},
       {"Entry 2 of the bodybuilding list (SQUAT, no. 1) comes after an empty entry; the list "
        "keeps "
        "its used entries first."}},
      {"an empty entry that is not zero",
       [](DataFiles& f) {
         name(aerobic(f, 0), 1, "RUNNING");
         // Entry 2 between them is all zero and is not told. Entry 3 has the number 0 too, but the
         // letters of its name remain.
         name(aerobic(f, 2), 0, "OLD");
       },
       {},
       {"Entry 3 of the aerobic list has no personal number, but its bytes are not all zero as an "
        "empty entry's are."}},
      {"a name without its NUL",
       [](DataFiles& f) {
         const store::ListEntry e = aerobic(f, 0);
         e.set_personal_no(1);
         // Fills bytes 4 to 28 directly, since the fault is a name field with no room left for its
         // closing NUL.
         for (std::size_t i = 4; i < 29; ++i) e.bytes()[i] = 'A';
       },
       {},
       {"The name of entry 1 of the aerobic list fills its field without the NUL byte that ends "
        "it."}},
      // ---- marks ----
      {"marks of 65535",
       [](DataFiles& f) {
         // The marks are set in another order than they are told: the sentences go by kind of
         // mark, first, highest and then last. Index 4 of the bodybuilding marks is told as
         // position 5, as no name was given to that exercise.
         store::physical_marks(f.pty, store::mark_highest).set_value(0, 0xFFFF);
         name(aerobic(f, 0), 1, "RUNNING");
         store::aerobic_marks(f.pty, store::mark_first, 0).set_cal(0xFFFF);
         store::bodybuilding_marks(f.pty, 3, 4).set_weight(5, 0xFFFF);
       },
       {},
       {"The first mark of Calories of RUNNING (no. 1) is 65535, which no entry gives.",
        "The highest mark of Body Weight is 65535, which no entry gives.",
        "The last mark of the weight of the bodybuilding exercise at position 5 is 65535, which "
        "no entry gives."}},
      // ---- temporary files ----
      {"temporary files left by saves",
       {},
       [](const fs::path& d) {
         // Only the first two names count as left by a save: a leading dot, then the name of a
         // data file, then .tmp at the end. The other three each lack one of these: no data file
         // is called notes, f1.dat.tmp has no dot in front, and .bak is another ending. The
         // sentences come in order of name, so .f2 is told before .fty.
         for (const char* n :
              {".fty.dat.tmp", ".f2.dat.Xy12Ab.tmp", ".notes.tmp", "f1.dat.tmp", ".fty.dat.bak"}) {
           write_bytes(d / n, reinterpret_cast<const std::uint8_t*>("x"), 1);
         }
       },
       {".f2.dat.Xy12Ab.tmp in the data directory is a temporary file that an interrupted save "
        "left behind; norbix never reads it, and it can be removed.",
        ".fty.dat.tmp in the data directory is a temporary file that an interrupted save left "
        "behind; norbix never reads it, and it can be removed."}},
      {"a control byte in a name",
       [](DataFiles& f) { name(aerobic(f, 0), 1, "RUN\x07"); },
       {},
       {"The name of entry 1 of the aerobic list holds the byte 0x07, which is no printable "
        "character."}},
      {"a master number past the master lists",
       [](DataFiles& f) {
         // Gives the entry a valid personal number, so that the master number, one past the 100
         // entries of the lists, is the only fault.
         name(aerobic(f, 0), 1, "RUNNING");
         aerobic(f, 0).set_master_no(101);
       },
       {},
       {"Entry 1 of the aerobic list has the master number 101; the master lists have 100 "
        "entries."}},
  };
  for (const Fault& fault : faults) {
    // New files for each row, so no row sees the changes of an earlier one.
    DataFiles files;
    if (fault.in_memory) fault.in_memory(files);
    const CheckResult r = check(files, fault.on_disk);
    EXPECT_EQ(r.sentences, fault.sentences) << fault.what;
    // Here each problem has its own sentence, so the counts agree. They part when one place has
    // many faults, as a later test shows.
    EXPECT_EQ(r.problems, static_cast<int>(fault.sentences.size())) << fault.what;
  }
}

// Body weight (measurement 0) of day `d` of MAR 91 (f1.dat), with the
// month's average worked out again, so that only the marks can disagree.
void weigh_in(DataFiles& f, int d, int pounds) {
  f.day(0, d).set_physical(0, static_cast<std::uint16_t>(pounds));
  // The figure is worked out again after each weighing; with the old average left in place the
  // month would be told as a problem beside the marks.
  records::physical_month_figure(f.month(0), f.monthly[0], 0);
}
// Sets both marks, because one alone would be compared with whatever the other holds, and a
// highest below its lowest is a problem in itself.
void weight_marks(DataFiles& f, int highest, int lowest) {
  store::physical_marks(f.pty, store::mark_highest)
      .set_value(0, static_cast<std::uint16_t>(highest));
  store::physical_marks(f.pty, store::mark_lowest).set_value(0, static_cast<std::uint16_t>(lowest));
}

// The month history and the marks against the days: what is wrong counts,
// what the user can make on purpose is a remark.
TEST(CheckTest, HistoryDirectoryAndMarksAgainstTheDays) {
  const struct {
    const char* what;
    std::function<void(DataFiles&)> in_memory;
    std::function<void(const fs::path&)> on_disk;
    // Problems, which the count includes, are kept apart from remarks, which it leaves out.
    Lines sentences;
    Lines remarks;
  } cases[] = {
      {"marks that cover every day",
       [](DataFiles& f) {
         // Both days lie on the marks themselves, 180 and 175, which is still within them.
         weigh_in(f, 2, 180);
         weigh_in(f, 3, 175);
         weight_marks(f, 180, 175);
       },
       {},
       {},
       {}},
      {"a highest below its lowest",
       [](DataFiles& f) { weight_marks(f, 150, 170); },
       {},
       {"The highest mark of Body Weight (lb) (150) is below its lowest (170), which no entry "
        "leaves."},
       {}},
      {"a highest below a day, a lowest above one",
       [](DataFiles& f) {
         // Each day passes one mark: 190 is above the highest of 180, and 160 is below the lowest
         // of 170. The marks are in the right order between themselves, so this gives two remarks
         // and no problem.
         weigh_in(f, 2, 190);
         weigh_in(f, 3, 160);
         weight_marks(f, 180, 170);
       },
       {},
       {},
       {"The highest mark of Body Weight (lb) is 180, but MAR 91 day 2 holds 190; Alt+H in the "
        "entry "
        "screen sets it so on purpose, else it is out of date.",
        "The lowest mark of Body Weight (lb) is 170, but MAR 91 day 3 holds 160; Alt+L in the "
        "entry "
        "screen sets it so on purpose, else it is out of date."}},
      {"an aerobic highest below a day",
       [](DataFiles& f) {
         name(aerobic(f, 0), 1, "RUNNING");
         // Distances are kept in tenths: 101 is 10.1 miles, and the mark of 83 below it is 8.3.
         aerobic::set_value(f.day(0, 4).aerobic(0), aerobic::kDs, 101);
         // Keeps the month figures of the distance in step with the day, so that no sentence about
         // the month joins the remark.
         records::aerobic_month_figures(f.month(0), f.monthly[0], 0, aerobic::kDs);
         aerobic::set_value(store::aerobic_marks(f.pty, store::mark_highest, 0), aerobic::kDs, 83);
       },
       {},
       {},
       {"The highest mark of Distance (mi) of RUNNING (no. 1) is 8.3, but MAR 91 day 4 holds "
        "10.1; Alt+H in the entry screen sets it so on purpose, else it is out of date."}},
      {"history is a file",
       {},
       [](const fs::path& d) {
         // A plain file takes the place of the directory, so the name exists but cannot hold any
         // months.
         write_bytes(d / "history", reinterpret_cast<const std::uint8_t*>("x"), 1);
       },
       {"history in the data directory is not a directory, so no month that leaves the four "
        "active ones can be kept; move it away and norbix makes the directory again."},
       {}},
      {"a temporary file in history/",
       {},
       [](const fs::path& d) {
         // The directory has to exist before the file can be written into it. As among the data
         // files, the name has a leading dot and ends in .tmp.
         fs::create_directory(d / "history");
         write_bytes(d / "history" / ".1991-02.dat.77.0.tmp",
                     reinterpret_cast<const std::uint8_t*>("x"), 1);
       },
       {"history/.1991-02.dat.77.0.tmp is a temporary file that an interrupted save left "
        "behind; norbix never reads it, and it can be removed."},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFiles files;
    if (c.in_memory) c.in_memory(files);
    TempDir dir;
    files.write(dir.path());
    if (c.on_disk) c.on_disk(dir.path());
    const std::unique_ptr<DataSet> data = load_data_set(dir.path(), {});
    // Has to come between loading and checking. The helper check() above leaves this step out,
    // which is why these rows do not use it.
    load_history(*data);
    const CheckResult r = check_data_set(*data);
    EXPECT_EQ(r.sentences, c.sentences);
    EXPECT_EQ(r.problems, static_cast<int>(c.sentences.size()));
    // Compared separately from the problems, so a finding that moves from one list to the other
    // makes the row fail.
    EXPECT_EQ(r.remarks, c.remarks);
  }
}

TEST(CheckTest, AMasterListOfTheDirectoryIsCheckedToo) {
  DataFiles files;
  const CheckResult r = check(files, [](const fs::path& d) {
    store::AerobicMasterList list;
    // Entry 1 stays empty and is not told as a fault; index 1 is the entry told as 2.
    store::master_list_entry(list, 1).set_name("RUNNING");
    store::master_list_entry(list, 1).set_personal_no(20);
    // Runs after the new files are written, so it replaces the list that was written with them.
    write_bytes(d / "famlist.dat", list.bytes.data(), list.bytes.size());
  });
  EXPECT_EQ(r.sentences, (Lines{"Entry 2 of famlist.dat carries the personal number 20; at most 15 "
                                "can be given."}));
}

TEST(CheckTest, EdgesThatAreNotFaults) {
  DataFiles files;
  // An unassigned slot may keep any other bytes; the first entry keeps its
  // name without a number when no entry has one.
  const store::ChartParam unassigned = store::chart_def(files.pty, 9).param(3);
  // The level is left at 0. In a slot with level 1 both values would be faults: items end at 30
  // and decades at 5.
  unassigned.set_item(200);
  unassigned.set_high_decade(9);
  // Allowed for the first entry only while no entry has a number; compare the row with OLD in
  // entry 3 above.
  name(aerobic(files, 0), 0, "LEFT OVER");
  // A month with consistent figures.
  files.day(0, 1).set_physical(0, 150);
  files.day(0, 2).set_physical(0, 161);
  // The daily values give (150 + 161) / 2 = 155.5. The stored 155 has to pass, so the average
  // drops its fraction.
  files.month(0).set_physical_summary(0, 155);
  EXPECT_EQ(check(files).sentences, Lines{});
}

TEST(CheckTest, OneGroupOfChecksTellsOnlyItsOwn) {
  DataFiles files;
  // Two faults from two groups, one in the marks and one in the months. Each group asked for alone
  // must tell its own, the charts must find nothing, and the check without a group must count
  // both.
  store::physical_marks(files.pty, store::mark_highest).set_value(0, 0xFFFF);
  files.month(1).set_month_name("MAR");
  TempDir dir;
  files.write(dir.path());
  const std::unique_ptr<DataSet> data = load_data_set(dir.path(), {});
  EXPECT_EQ(check_data_set(*data, CheckPart::kMarks).sentences,
            Lines{"The highest mark of Body Weight is 65535, which no entry gives."});
  EXPECT_EQ(check_data_set(*data, CheckPart::kMonths).sentences,
            Lines{"Month summary 1 (FEB 91) is named \"MAR\" instead of \"FEB\"."});
  EXPECT_TRUE(check_data_set(*data, CheckPart::kCharts).sound());
  EXPECT_EQ(check_data_set(*data).problems, 2);
}

TEST(CheckTest, ManyFaultsOfOneKindInOnePlaceAreCounted) {
  DataFiles files;
  // Twelve measurements are entered on one day while their month averages stay at 0, which gives
  // twelve faults of one kind in one month.
  for (int i = 0; i < 12; ++i) files.day(0, 3).set_physical(static_cast<std::size_t>(i), 100);
  const CheckResult r = check(files);
  EXPECT_EQ(r.problems, 12);
  // Ten sentences are written out and one more counts the rest, 12 - 10 = 2, while problems still
  // holds the full number.
  ASSERT_EQ(r.sentences.size(), 11u);
  EXPECT_EQ(
      r.sentences[0],
      "MAR 91 (f1.dat): the month average of Body Weight is 0, but the daily values give 100.");
  EXPECT_EQ(r.sentences[10], "... and 2 more problems like these in MAR 91 (f1.dat).");
}

TEST(CheckTest, WithoutAMasterFileOnlyTheFilesAreTold) {
  TempDir dir;
  DataFiles().write(dir.path());
  // The months, charts, lists and marks are all reached through the master file, so without it the
  // missing file is the one thing to tell.
  fs::remove(dir.path() / "fty.dat");
  EXPECT_EQ(check_data_set(*load_data_set(dir.path(), {})).sentences,
            (Lines{"fty.dat cannot be read: it is missing."}));
}

TEST(CheckCommandTest, ExitStatusSaysWhetherAllIsSound) {
  TempDir dir;
  const std::string d = dir.path().string();
  DataFiles files;
  files.write(dir.path());
  // --dir follows the command here and comes before it in the next run; both orders are accepted.
  ToolRun r = run_tool({"check", "--dir", d});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "All data files in " + d + " are sound.\n");

  files.month(1).set_month_name("MAR");
  // Writes over the files in the same directory, so the second run differs from the first by the
  // month name alone.
  files.write(dir.path());
  r = run_tool({"--dir", d, "check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "Month summary 1 (FEB 91) is named \"MAR\" instead of \"FEB\".\n1 problem found in " +
                d + ".\n");

  // An operand too many is a wrong command line, with status 2 and its message on the error
  // output, even though the data also has a fault that would give 1.
  r = run_tool({"--dir", d, "check", "now"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "norbix-tool: check takes no operand 'now' (try norbix-tool --help)\n");
}

// Where the program looks for the master lists: the data directory, else
// the directory of the programs.
TEST(CheckCommandTest, MasterListsBesideTheProgramsCount) {
  TempDir data;
  TempDir programs;
  DataFiles().write(data.path());
  // The lists are moved, not copied, so the data directory no longer has them and they can only be
  // found beside the programs.
  fs::rename(data.path() / "famlist.dat", programs.path() / "famlist.dat");
  fs::rename(data.path() / "fbmlist.dat", programs.path() / "fbmlist.dat");
  EXPECT_EQ(run_tool({"--dir", data.path().string(), "check"}, programs.path()).status, 0);
  // The same data without the directory of the programs: now the lists are missing, which shows
  // that it was that directory that made the first run pass.
  const ToolRun alone = run_tool({"--dir", data.path().string(), "check"});
  EXPECT_EQ(alone.status, 1);
  EXPECT_NE(alone.out.find("famlist.dat (" + (data.path() / "famlist.dat").string() +
                           ") cannot be read: it is missing."),
            std::string::npos)
      << alone.out;
}

}  // namespace
}  // namespace norbix::tool::testing
