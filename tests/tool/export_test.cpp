// What export makes of a known set of data files: the rows of every table,
// dates from the month summaries, units, empty cells for "nothing
// entered", and the command line around it.
#include "tool/export.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "records/set_recording.h"
#include "store/scale.h"
#include "tool/data_set.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

class ExportTest : public ::testing::Test {
 protected:
  // Month 0 is the newest and list rows count from 0, but days are given as on the calendar. Day
  // records, month summaries and marks are filled separately, so a table's expected rows follow
  // from the block it reads and not from the others.
  ExportTest() {
    // Personal and master numbers differ here, so a table that printed the wrong one would show
    // it. The comma in the second name forces quoting in CSV.
    name(store::aerobic_list(files.pty, 0), 1, 2, "RUNNING");
    name(store::aerobic_list(files.pty, 1), 2, 1, "WALKING, BRISK");
    name(store::bodybuilding_list(files.pty, 0), 1, 1, "BENCH PRESS");

    // MAR 91 (f1.dat), the 5th: a run, a weigh-in and two sets.
    store::DayRecord mar5 = files.day(0, 5);
    // The scale depends on the value: body weight is stored in whole pounds, while girths such as
    // the neck are in tenths of an inch.
    mar5.set_physical(0, 150);   // Body Weight
    mar5.set_physical(2, 155);   // Neck, 15.5 in
    mar5.set_physical(17, 120);  // Systolic BP
    const store::AerobicEntry run = mar5.aerobic(0);
    run.set_thr(20);
    // Distance and intensity are stored in tenths, so 31 is 3.1 miles and 95 is 9.5. Elevation is
    // left unset on purpose, to give an empty cell.
    run.set_ds(31);
    run.set_nu(1);
    run.set_time(30);
    run.set_intensity(95);
    run.set_cal(300);
    const store::BodybuildingEntry bench = mar5.bodybuilding(0);
    bench.set_reps(0, 10);
    bench.set_weight(0, 135);
    // Rest is stored in tenths of a minute: 20 is 2.0 and 25 is 2.5.
    bench.set_rta(0, 20);
    bench.set_reps(1, 8);
    bench.set_weight(1, 145);
    bench.set_rta(1, 25);
    // Has to follow the sets, since it works from them: 2 sets, 10 + 8 = 18 reps, 10 x 135 + 8 x
    // 145 = 2510 weight times reps, and a mean rest of 22 from 20 and 25, exported as 2.2.
    records::update_day_totals(bench);
    // FEB 91 (f2.dat), the 28th: a weigh-in only.
    files.day(1, 28).set_physical(0, 152);

    store::MonthSummary mar = files.month(0);
    mar.set_physical_summary(0, 150);
    const store::AerobicSummary running = mar.aerobic(0);
    // Only the distance gets month figures, so the other quantities in the monthly row show what
    // an unfilled one looks like.
    running.set_ds_count(1);
    running.set_ds_total(31);
    running.set_ds_avg(31);
    const store::BodybuildingSummary lifts = mar.bodybuilding(0);
    // With a single training day the averages equal the totals; these figures match the day's
    // totals above.
    lifts.set_days(1);
    lifts.set_sets_total(2);
    lifts.set_reps_total(18);
    lifts.set_wxr_total(2510);
    lifts.set_sets_avg(2);
    lifts.set_reps_avg(18);
    lifts.set_wxr_avg(2510);
    lifts.set_rta_avg(22);
    files.month(1).set_physical_summary(0, 152);

    // The marks follow the two weigh-ins in date order: 152 on FEB 28 is first and highest, 150 on
    // MAR 5 is last and lowest.
    const store::PhysicalValues first = store::physical_marks(files.pty, store::mark_first);
    first.set_value(0, 152);
    store::physical_marks(files.pty, store::mark_highest).set_value(0, 152);
    store::physical_marks(files.pty, store::mark_lowest).set_value(0, 150);
    store::physical_marks(files.pty, store::mark_last).set_value(0, 150);
    // The highest weight is kept at index 0 whichever set reached it; here it was the second set.
    // The last weight is kept by set, so it goes to index 1.
    store::bodybuilding_marks(files.pty, store::mark_highest, 0).set_weight(0, 145);
    store::bodybuilding_marks(files.pty, store::mark_last, 0).set_weight(1, 145);

    // Parameter 1 is left unset, so the charts table must go from A straight to C.
    const store::ChartDef chart = store::chart_def(files.pty, 3);
    chart.param(0).set_level(1);  // Body Weight, AUTOSCALE
    chart.param(0).set_item(0);
    const store::ChartParam distance = chart.param(2);  // C: RUNNING DS, 10 to 50
    distance.set_level(2);
    distance.set_item(0);
    distance.set_subcategory(1);
    // A fixed limit is stored as a decade and a step, both taken from one scale number. For this
    // distance, scale number 3 is exported as 10 and 7 as 50.
    distance.set_low_decade(store::scale_decade(3));
    distance.set_low_step(store::scale_step(3));
    distance.set_high_decade(store::scale_decade(7));
    distance.set_high_step(store::scale_step(7));
  }

  // The entry is passed by value but refers to the image, so the setters change the fixture's
  // files.
  static void name(store::ListEntry e, int personal, int master, const char* text) {
    e.set_personal_no(static_cast<std::uint16_t>(personal));
    e.set_master_no(static_cast<std::uint16_t>(master));
    e.set_name(text);
  }

  // The CSV of one table of the files as they stand now.
  Lines csv(const std::string& table) {
    // Written anew on every call, so the export sees whatever the test changed since. This also
    // restores a file that a test removed.
    files.write(dir.path());
    const ToolRun r = run_tool({"--dir", dir.path().string(), "export", "--table", table});
    EXPECT_EQ(r.status, 0) << r.err;
    return lines_of(r.out);
  }

  // Each test gets its own directory and images, because googletest constructs the fixture afresh;
  // tests may change them freely.
  TempDir dir;
  DataFiles files;
};

TEST_F(ExportTest, AerobicDaysCarryTheirDateExerciseAndUnits) {
  EXPECT_EQ(csv("aerobic"),
            (Lines{"Date,Exercise No.,Exercise,THR (min),Distance (mi),Times,Time (min),"
                   "Intensity,Elevation (%),Calories",
                   "1991-03-05,1,RUNNING,20,3.1,1,30,9.5,,300"}));
}

// FEB 28 comes first although MAR 91 is month 0, so rows are ordered by date and not by file.
// Values that were not entered keep their commas, which holds value 17, the systolic pressure, in
// its own column.
TEST_F(ExportTest, PhysicalDaysOldestFirstWithEmptyCellsForNothingEntered) {
  const Lines lines = csv("physical");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 77),
            "Date,Body Weight (lb),% Body Fat,Neck (in),Shoulders (in),Bust/Chest (in),Exp");
  EXPECT_EQ(lines[1], "1991-02-28,152,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,");
  EXPECT_EQ(lines[2], "1991-03-05,150,,15.5,,,,,,,,,,,,,,,120,,,,,,,,,,,,,");
}

// No date reaches 29 February 1991, though the month's file has a record
// for it: a date for it would not exist.
TEST_F(ExportTest, DaysNoDateCanReachAreLeftOut) {
  // February 1991 ends on the 28th, so this record is filled but must yield no row. The four lines
  // expected are the header, FEB 28, MAR 5 and MAR 31.
  files.day(1, 29).set_physical(0, 160);
  files.day(0, 31).set_physical(0, 149);  // MAR 31 is a date
  const Lines lines = csv("physical");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, 15), "1991-02-28,152,");
  EXPECT_EQ(lines[3].substr(0, 15), "1991-03-31,149,");
}

// Sets come as reps, weight and rest; those not entered stay as empty cells, so the day totals
// keep their columns at the end of the row.
TEST_F(ExportTest, BodybuildingDaysShowTheSetsAndTheDayTotals) {
  const Lines lines = csv("bodybuilding");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "1991-03-05,1,BENCH PRESS,10,135,2.0,8,145,2.5,,,,,,,,,,,,,2,18,2510,2.2");
}

// February holds just a weigh-in, so it has a row in the physical table and none in the two
// exercise tables. Months are written without a day.
TEST_F(ExportTest, MonthSummariesOnlyWhereSomethingWasEntered) {
  EXPECT_EQ(csv("monthly_bodybuilding"),
            (Lines{"Month,Exercise No.,Exercise,Days,Sets Total,Reps Total,Weight x Reps Total,"
                   "Sets Average,Reps Average,Weight x Reps Average,Rest Average (min)",
                   "1991-03,1,BENCH PRESS,1,2,18,2510,2,18,2510,2.2"}));
  const Lines aerobic = csv("monthly_aerobic");
  ASSERT_EQ(aerobic.size(), 2u);
  // Days are counts (0 shown); totals and averages are empty when 0.
  EXPECT_EQ(aerobic[1], "1991-03,1,RUNNING,0,,,1,3.1,3.1,0,,,0,,,0,,,0,,,0,,");
  const Lines physical = csv("monthly_physical");
  ASSERT_EQ(physical.size(), 3u);
  EXPECT_EQ(physical[1].substr(0, 12), "1991-02,152,");
  EXPECT_EQ(physical[2].substr(0, 12), "1991-03,150,");
}

// The neck entered on MAR 5 has no row, because the table reads the stored marks and does not work
// them out from the days. Highest stands at set 1 and last at set 2, which leaves the two bench
// rows with one figure each.
TEST_F(ExportTest, MarksKeepFirstHighestLowestOncePerQuantityAndLastPerSet) {
  EXPECT_EQ(csv("marks"),
            (Lines{"Group,Exercise No.,Exercise,Quantity,Set,First,Highest,Lowest,Last",
                   "Physical,,,Body Weight (lb),,152,152,150,150",
                   "Bodybuilding,1,BENCH PRESS,Weight (lb),1,,145,,",
                   "Bodybuilding,1,BENCH PRESS,Weight (lb),2,,,,145"}));
}

// Rows without an exercise and parameters without a setting are left out. A physical parameter has
// no exercise number, and an autoscaled one has no limits.
TEST_F(ExportTest, ListsAndChartsNameWhatTheyHold) {
  EXPECT_EQ(csv("lists"),
            (Lines{"List,Position,Personal No.,Master No.,Exercise", "Aerobic,1,1,2,RUNNING",
                   "Aerobic,2,2,1,\"WALKING, BRISK\"", "Bodybuilding,1,1,1,BENCH PRESS"}));
  EXPECT_EQ(csv("charts"),
            (Lines{"Chart,Parameter,Kind,Exercise No.,Item,Subcategory,Scale,Low Limit,High Limit",
                   "3,A,Physical,,Body Weight,,auto,,",
                   "3,C,Aerobic,1,RUNNING,Distance Covered,fixed,10,50"}));
}

TEST_F(ExportTest, UserDatesBecomeIsoDates) {
  EXPECT_EQ(csv("user"),
            (Lines{"Name,First Name,Middle Initial,Last Name,Birth Date,Start Date,"
                   "Last Saved,Newest Month,Preload",
                   "JANE Q DOE,JANE,Q,DOE,1960-07-04,1991-03-05,1991-03-05,1991-03,no"}));
}

// After a roll-over the files change months: a day is dated by the month
// the master file gives its file, whatever the file is called.
TEST_F(ExportTest, DaysAreDatedByTheMonthTheMasterFileGivesTheirFile) {
  const store::MasterFields f = store::master_fields(files.pty);
  // Both names are changed, so that no file is named for two months, which would drop all days.
  // f1.dat with the MAR 5 entries now stands in slot 2, JAN 91, and f3.dat, which has no entries,
  // becomes MAR 91.
  f.set_monthly_file_name(0, "f3.dat");
  f.set_monthly_file_name(2, "f1.dat");
  const Lines lines = csv("physical");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(0, 15), "1991-01-05,150,");  // f1.dat now holds JAN 91
  EXPECT_EQ(lines[2].substr(0, 15), "1991-02-28,152,");
}

// Whichever daily table is asked for tells of the month it leaves out; the
// whole export tells it once.
TEST_F(ExportTest, AMonthlyFileThatCannotBeReadIsLeftOutWithANote) {
  files.write(dir.path());
  // Removed after writing, and the runs below call the tool directly, because csv() would write
  // the file back.
  std::filesystem::remove(dir.path() / "f2.dat");
  const std::string note =
      "norbix-tool: export: f2.dat (FEB 91) cannot be read (it is missing), so its days are "
      "left out.\n";
  for (const char* table : {"physical", "aerobic", "bodybuilding"}) {
    const ToolRun r = run_tool({"--dir", dir.path().string(), "export", "--table", table});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines_of(r.out).size(), 2u) << table;  // the header and MAR 5 only
    EXPECT_EQ(r.err, note) << table;
  }
  const std::string out = (dir.path() / "export").string();
  // Both forms of the whole export read the daily files for several tables, yet the exact
  // comparison with one note fails if it is repeated.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", "--output", out},
        std::vector<std::string>{"export", "--format", "json"}}) {
    std::vector<std::string> all = {"--dir", dir.path().string()};
    all.insert(all.end(), args.begin(), args.end());
    const ToolRun r = run_tool(all);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, note) << args[1];
  }
}

// With one file named for two months there is no telling which month its days belong to. The
// export still succeeds but gives the header alone, leaving out even the days of files named once.
TEST_F(ExportTest, DamagedMonthlyFileNamesLeaveOutEveryDay) {
  store::master_fields(files.pty).set_monthly_file_name(1, "f1.dat");  // two months, one file
  EXPECT_EQ(csv("aerobic").size(), 1u);
}

TEST_F(ExportTest, EveryTableToADirectoryAndAllAsOneJsonDocument) {
  files.write(dir.path());
  const std::filesystem::path out = dir.path() / "export";
  const ToolRun r = run_tool({"--dir", dir.path().string(), "export", "--output", out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // Taking the names from the program makes a newly added table part of this test without a change
  // here.
  for (const std::string& table : export_table_names()) {
    EXPECT_TRUE(std::filesystem::exists(out / (table + ".csv"))) << table;
  }
  EXPECT_EQ(read_text(out / "aerobic.csv"),
            "Date,Exercise No.,Exercise,THR (min),Distance (mi),Times,Time (min),Intensity,"
            "Elevation (%),Calories\n1991-03-05,1,RUNNING,20,3.1,1,30,9.5,,300\n");

  const ToolRun json = run_tool({"--dir", dir.path().string(), "export", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Lines lines = lines_of(json.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "{");
  EXPECT_EQ(lines[1].substr(0, 53),
            "  \"user\": {\"Name\": \"JANE Q DOE\", \"First Name\": \"JANE\"");
  // JSON leaves out the key of an empty value, so Elevation is absent where CSV has an empty cell,
  // and numbers stand unquoted. As the only row of its table, the line ends without a comma.
  EXPECT_NE(
      std::find(lines.begin(), lines.end(),
                "    {\"Date\": \"1991-03-05\", \"Exercise No.\": 1, \"Exercise\": \"RUNNING\", "
                "\"THR (min)\": 20, \"Distance (mi)\": 3.1, \"Times\": 1, \"Time (min)\": 30, "
                "\"Intensity\": 9.5, \"Calories\": 300}"),
      lines.end())
      << json.out;
  EXPECT_EQ(lines.back(), "}");
}

// Usage errors end with status 2. The cases aimed at fty.dat and f2.dat show that an output path
// naming a data file is refused for JSON and CSV alike.
TEST(ExportCommandTest, UsageErrorsAndTheDataFilesNeverOverwritten) {
  TempDir dir;
  DataFiles().write(dir.path());
  const std::vector<std::uint8_t> master = read_bytes(dir.path() / "fty.dat");
  const std::string d = dir.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"export"}, "CSV of every table needs --output DIR"},
      {{"export", "--table", "weights"}, "there is no table 'weights'"},
      {{"export", "--format", "xml"}, "--format is csv or json"},
      {{"export", "--format", "json", "--table", "user"}, "--table is for CSV"},
      {{"export", "--format", "json", "--output", d + "/fty.dat"}, "will not write over"},
      {{"export", "--table", "user", "--output", d + "/f2.dat"}, "will not write over"},
      {{"export", "--colour", "red"}, "unknown option --colour"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--dir", d};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Compared with the bytes read before the first case, so damage by any of the refused commands
  // would show.
  EXPECT_EQ(read_bytes(dir.path() / "fty.dat"), master);
}

// A missing master file fails the export with status 1, whereas a missing monthly file just costs
// its days and a note.
TEST(ExportCommandTest, AMissingMasterFileFails) {
  TempDir dir;
  const ToolRun r = run_tool({"--dir", dir.path().string(), "export", "--format", "json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "norbix-tool: export: " + (dir.path() / "fty.dat").string() +
                       " cannot be read: it is missing.\n");
}

}  // namespace
}  // namespace norbix::tool::testing
