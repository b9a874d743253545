// Demo data: reproducible for a seed, made through the program's entry
// rules (so the check finds it sound), with something for every statistics
// window and chart to show.
#include "tool/demo.h"

#include <gtest/gtest.h>

#include <memory>

#include "chart_picture/picture_state.h"
#include "records/aerobic_columns.h"
#include "tool/chart_command.h"
#include "tool/check.h"
#include "tool/data_set.h"
#include "tool/demo_training.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

namespace fs = std::filesystem;

// Runs the demo command as a user would and judges the result by its exit status and messages, by
// the raw bytes of the files and by loading them back into a DataSet. Tests of single runs make
// their own temporary directory and call demo() with the options they need. The year tests instead
// share one data set, made before the first of them and only read afterwards, so they can run in
// any order. The last test leaves the command out and pins the random number generator itself.
const char* const kDataFiles[] = {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat"};

// Places the directory straight after the command word and the options behind it. The status is
// not checked here, because several callers expect a refusal.
ToolRun demo(const fs::path& dir, std::vector<std::string> options) {
  std::vector<std::string> args = {"demo", dir.string()};
  args.insert(args.end(), options.begin(), options.end());
  return run_tool(args, programs());
}

// The runs go to different directories, so equal bytes also show that the path leaves no trace in
// the files. The subdirectory d does not exist beforehand; demo has to create it.
TEST(DemoTest, TheSameSeedGivesTheSameFiles) {
  TempDir one, two, other;
  ASSERT_EQ(demo(one.path() / "d", {"--seed", "42", "--months", "3", "--end", "03/20/91"}).status,
            0);
  ASSERT_EQ(demo(two.path() / "d", {"--seed", "42", "--months", "3", "--end", "03/20/91"}).status,
            0);
  ASSERT_EQ(demo(other.path() / "d", {"--seed", "43", "--months", "3", "--end", "03/20/91"}).status,
            0);
  for (const char* name : kDataFiles) {
    EXPECT_EQ(read_bytes(one.path() / "d" / name), read_bytes(two.path() / "d" / name)) << name;
  }
  // One differing file is enough to show that the seed matters, so the monthly files are not
  // compared.
  EXPECT_NE(read_bytes(one.path() / "d" / "fty.dat"), read_bytes(other.path() / "d" / "fty.dat"));
}

// Two months ending 03/10/91 begin on the first of the earlier month: 28 days of February and 10
// of March make the 38 days in the message. The range crosses one month end, so exactly one
// roll-over is exercised.
TEST(DemoTest, MonthsAreEnteredDayByDayWithTheRollOvers) {
  TempDir dir;
  const ToolRun r = demo(dir.path(), {"--seed", "7", "--months", "2", "--end", "03/10/91"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Demo data for ALEX J MORGAN in " + dir.path().string() +
                       ": 38 days from 02/01/91 to 03/10/91 (seed 7).\n");

  const std::unique_ptr<DataSet> data = load_data_set(dir.path(), programs());
  const store::ConstMasterFields f = store::master_fields(data->pty);
  EXPECT_EQ(f.full_name(), "ALEX J MORGAN");
  // The personal lists carry the numbers of the master lists beside the
  // programs.
  EXPECT_EQ(store::aerobic_list(data->pty, 0).name(), "RUNNING");
  // Row 0 has master number 2, so a number merely derived from the row would fail here.
  EXPECT_EQ(store::aerobic_list(data->pty, 0).master_no(), 2);
  EXPECT_EQ(store::bodybuilding_list(data->pty, 7).name(), "STANDING CALF RAISE");
  EXPECT_EQ(store::bodybuilding_list(data->pty, 7).master_no(), 8);
  EXPECT_EQ(f.start_date_text(), "02/01/91");
  EXPECT_EQ(f.last_saved_date(), "03/10/91");
  EXPECT_EQ(f.current_month(), 3);
  EXPECT_EQ(f.current_year(), 91);
  // Created with FEB 91 in f1.dat; the roll-over to MAR 91 took the file of
  // the oldest month, NOV 90.
  EXPECT_EQ(f.monthly_file_name(0), "f4.dat");
  // The roll-over moves the names one slot along: f1.dat goes from slot 0, the newest month, to
  // slot 1, while f4.dat comes round to slot 0.
  EXPECT_EQ(f.monthly_file_name(1), "f1.dat");
  EXPECT_EQ(store::month_summary(data->pty, 0).month_name(), "MAR");
  EXPECT_EQ(store::month_summary(data->pty, 1).month_name(), "FEB");
  // Days after the end date are empty; the end date has its weigh-in or
  // something else.
  const store::MonthlyImage& march = *month_days(*data, 0);
  // Day records count from 0, so d = 10 is March 11, the first day after the end date, and d = 30
  // is March 31.
  for (std::size_t d = 10; d < 31; ++d) {
    const auto bytes = store::day_record(march, d).bytes();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }))
        << "day " << d + 1;
  }
  // Checked twice: on the data set in memory, then through the command line, whose exit status
  // must agree.
  EXPECT_TRUE(check_data_set(*data).sound());
  EXPECT_EQ(run_tool({"--dir", dir.path().string(), "check"}, programs()).status, 0);
}

// Shares one generated data set among its tests, since making it for each would repeat the same
// work. Tests must not change it, or a later one would see the change.
class DemoYearTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = std::make_unique<TempDir>();
    ASSERT_EQ(demo(dir->path(), {"--end", "12/15/24"}).status, 0);
    data = load_data_set(dir->path(), programs());
  }
  static void TearDownTestSuite() {
    // Released in the reverse order of creation: the loaded data goes before the directory it came
    // from.
    data.reset();
    dir.reset();
  }
  // Static because googletest builds a new fixture object for each test, while these must outlive
  // them all and be reachable from the static set-up.
  static inline std::unique_ptr<TempDir> dir;
  static inline std::unique_ptr<DataSet> data;
};

TEST_F(DemoYearTest, TheFilesAreSound) {
  const CheckResult r = check_data_set(*data);
  EXPECT_TRUE(r.sound()) << (r.sentences.empty() ? "" : r.sentences.front());
}

// Zero means nothing entered, so a nonzero value shows the entry rules filled that mark. The block
// loop includes mark_last, and summary 0 is the newest month.
TEST_F(DemoYearTest, EveryPhysicalValueHasMarksAndAMonthAverage) {
  for (std::size_t i = 0; i < store::physical_count; ++i) {
    for (std::size_t block = store::mark_first; block <= store::mark_last; ++block) {
      EXPECT_NE(store::physical_marks(data->pty, block).value(i), 0) << i << " block " << block;
    }
    EXPECT_NE(store::month_summary(data->pty, 0).physical_summary(i), 0) << i;
  }
}

// Row r of the personal list is taken to be exercise r of the demo's own table, so the loops rely
// on both having the same order.
TEST_F(DemoYearTest, EveryExerciseHasMarksAndFiguresInTheNewestMonthAndTheYear) {
  for (std::size_t r = 0; r < demo::kAerobicExercises.size(); ++r) {
    const auto first = aerobic::values(store::aerobic_marks(data->pty, store::mark_first, r));
    EXPECT_NE(first[aerobic::kCal], 0) << r;
    EXPECT_NE(first[aerobic::kTime], 0) << r;
    int months = 0;
    for (std::size_t k = 0; k < store::month_summary_count; ++k) {
      // The comparison adds 1 for a month with calorie entries and 0 for one without.
      // SetUpTestSuite passes no --months, so the 12 expected below also pins the default length.
      months += store::month_summary(data->pty, k).aerobic(r).cal_count() != 0;
    }
    EXPECT_EQ(months, 12) << r;
  }
  for (std::size_t s = 0; s < demo::kBodybuildingExercises.size(); ++s) {
    const store::ConstBodybuildingEntry first =
        store::bodybuilding_marks(data->pty, store::mark_first, s);
    EXPECT_NE(first.reps(0), 0) << s;
    EXPECT_NE(first.weight(0), 0) << s;
    EXPECT_NE(first.rta(0), 0) << s;
    EXPECT_NE(store::month_summary(data->pty, 0).bodybuilding(s).days(), 0) << s;
  }
}

// Each demo chart, in each period and as both pies, has points to draw.
TEST_F(DemoYearTest, EveryChartHasSomethingToShow) {
  // Charts are numbered from 1, hence the inclusive upper bound. The period loop relies on the
  // period constants being consecutive.
  for (int n = 1; n <= static_cast<int>(demo::demo_charts().size()); ++n) {
    for (int period = records::kMonthlyAvg; period <= records::k60Days; ++period) {
      ChartOptions o;
      o.chart = n;
      o.period_kind = period;
      o.today = "12/15/24";
      auto state = std::make_unique<charts::PictureState>();
      prepare_chart_state(*data, o, *state);
      // Without this the loop over the series could run zero times and the test would pass on an
      // empty chart.
      ASSERT_GT(state->series_count, 0) << n;
      for (int s = 0; s < state->series_count; ++s) {
        const auto& points = state->series_values[static_cast<std::size_t>(s)];
        // Only the first period_count values belong to the chart, so the search stops there.
        EXPECT_TRUE(std::any_of(points.begin(), points.begin() + state->period_count,
                                [](double v) { return v > 0; }))
            << "chart " << n << " period " << period << " series " << s;
      }
    }
  }
  for (int quantity = 0; quantity <= 1; ++quantity) {
    for (int period = 0; period <= 1; ++period) {
      ChartOptions o;
      o.pie = true;
      o.pie_quantity = quantity;
      o.pie_period = period;
      o.today = "12/15/24";
      auto state = std::make_unique<charts::PictureState>();
      prepare_chart_state(*data, o, *state);
      EXPECT_GE(state->series_count, 4) << quantity << " " << period;
      for (int s = 0; s < state->series_count; ++s) {
        EXPECT_GT(state->pie_values[static_cast<std::size_t>(s)], 0)
            << quantity << " " << period << " " << s;
      }
    }
  }
}

// A single one-byte file makes the directory count as occupied. That fty.dat is absent afterwards
// shows the refusal came before the master file was written.
TEST(DemoCommandTest, WritesOnlyIntoAnEmptyDirectory) {
  TempDir dir;
  write_bytes(dir.path() / "notes.txt", reinterpret_cast<const std::uint8_t*>("x"), 1);
  const ToolRun r = demo(dir.path(), {"--end", "03/10/91"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "norbix-tool: demo: " + dir.path().string() +
                       ": it is not empty; demo writes only into an empty directory.\n");
  EXPECT_FALSE(fs::exists(dir.path() / "fty.dat"));
}

// The limit covers the four months the files keep, not just those asked for: one month ending
// 03/31/00 is refused because the files would reach back to DEC 99.
TEST(DemoCommandTest, MonthsCannotRunIntoANewCentury) {
  TempDir dir;
  struct Case {
    const char* months;
    const char* end;
    const char* start;
  };
  // Through JAN 00, or starting there (the files then keep OCT .. DEC 99).
  const Case refused[] = {{"3", "01/31/00", "11/01/99"}, {"1", "03/31/00", "03/01/00"}};
  for (const Case& c : refused) {
    const ToolRun r = demo(dir.path() / "d", {"--months", c.months, "--end", c.end});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("norbix-tool: demo: the months norbix keeps for ") + c.start +
                         " to " + c.end +
                         " cross from year 99 to year 00, which norbix's two-digit years cannot "
                         "follow; choose fewer months or another end date.\n");
  }
  EXPECT_FALSE(fs::exists(dir.path() / "d"));
  // The nearest accepted case: with APR 00 newest, the four files hold JAN to APR 00, all on one
  // side of the century.
  EXPECT_EQ(demo(dir.path() / "e", {"--months", "1", "--end", "04/30/00"}).status, 0);
  EXPECT_EQ(run_tool({"--dir", (dir.path() / "e").string(), "check"}, programs()).status, 0);
}

// Bad arguments give status 2, unlike the status 1 of a run that is refused. The values 0 and 25
// lie just outside the month range, and 02/30/91 has the right form but is no real date.
TEST(DemoCommandTest, UsageErrors) {
  TempDir dir;
  const std::string d = (dir.path() / "new").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"demo"}, "demo needs one directory"},
      {{"demo", d, "--months", "25"}, "--months is 1 to 24"},
      {{"demo", d, "--months", "0"}, "--months is 1 to 24"},
      {{"demo", d, "--end", "02/30/91"}, "--end is a date MM/DD/YY"},
      {{"demo", d, "--seed", "-3"}, "--seed is a whole number"},
      {{"demo", "--dir", d}, "demo takes its directory as DIR"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(d));
}

// The same-seed test compares two runs of one generator, so it would still pass if the algorithm
// changed. Fixed outputs catch that, and with it a change in what a given seed produces.
TEST(DemoRandomTest, IsTheSameSequenceEverywhere) {
  demo::DemoRandom random(1);
  // splitmix64's first outputs for seed 1.
  EXPECT_EQ(random.next(), 0x910A2DEC89025CC1ULL);
  EXPECT_EQ(random.next(), 0xBEEB8DA1658EEC67ULL);
}

}  // namespace
}  // namespace norbix::tool::testing
