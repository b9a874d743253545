/*
 * Checks the statistics window of one bodybuilding exercise, both as the text it draws and through
 * the year figures calculated from the master image. Tests write marks and month summaries
 * straight into program->pty, and the window reads them from there. The shown helper queues a key,
 * runs the window and returns the last screen seen while it waited. Exercises are addressed by
 * their slot in the personal list, not by the number printed in the heading. program->actfile
 * picks the summary for the month-to-date rows, while the 24 month rows combine the summaries that
 * hold a month with days in it.
 */
#include "entry/bodybuilding_statistics.h"

#include <gtest/gtest.h>

#include "entry/bodybuilding_fixture.h"
#include "records/statistics.h"

namespace norbix::testing {
namespace {

class BodybuildingStatisticsTest : public BodybuildingFixture {
 protected:
  BodybuildingStatisticsTest() {
    // Slot 2 carries number 14, so a mix-up of slot and exercise number shows in the heading.
    set_list({{0, 1, "SQUAT"}, {1, 2, "DEADLIFT"}, {2, 14, "BENCH PRESS"}});
    // A summary without a month is left out of the 24 month figures, so the summaries need their
    // labels before figures written by set_month can count.
    label_all_months(program->pty);
    main = open_bodybuilding_window();
  }

  // Tests fill this with bare brace lists, so the field order matters: totals come first, and
  // rta_avg stands before sets_avg. The W x R fields are 32 bits wide because one month can reach
  // 2015000. Rest times are in tenths, so 18 is displayed as 1.8.
  struct MonthFigures {
    int days;
    std::uint32_t wxr_total;
    int reps_total;
    int sets_total;
    std::uint32_t wxr_avg;
    int reps_avg;
    int rta_avg;
    int sets_avg;
  };
  // The summary is a view, so the setters write into the master image although s is const. Days,
  // rta_avg and sets_avg are narrowed to 8 bits and the reps and sets totals to 16; larger test
  // values would wrap silently.
  void set_month(int k, int slot, const MonthFigures& f) {
    const store::BodybuildingSummary s = month(k, slot);
    s.set_days(static_cast<std::uint8_t>(f.days));
    s.set_wxr_total(f.wxr_total);
    s.set_reps_total(static_cast<std::uint16_t>(f.reps_total));
    s.set_sets_total(static_cast<std::uint16_t>(f.sets_total));
    s.set_wxr_avg(f.wxr_avg);
    s.set_reps_avg(static_cast<std::uint16_t>(f.reps_avg));
    s.set_rta_avg(static_cast<std::uint8_t>(f.rta_avg));
    s.set_sets_avg(static_cast<std::uint8_t>(f.sets_avg));
  }

  // The window (border included) as the user sees it while it waits.
  Lines shown(int slot) {
    // The key has to be queued before the call, because the window waits for one before it
    // returns. By then the window has gone from the screen, which is why the rows come from the
    // recorded screens. Screen rows 5 to 20 give 16 lines, so lines[k] is screen row 5 + k.
    term.push(keys::kEsc);
    show_bodybuilding_statistics(*program, slot);
    return screen_rows(seen().back(), 5, 20, 1, 62);
  }

  WindowId main = -1;
};

TEST_F(BodybuildingStatisticsTest, AnExerciseNeverEnteredShowsZeros) {
  EXPECT_EQ(shown(1), (Lines{
                          "┌────────────────────────────────────────────────────────────┐",
                          "│                Ex. no.   2    DEADLIFT                     │",
                          "│                                                            │",
                          "│                                 REPS   WEIGHT     RTA      │",
                          "│  First ever                  │      0│       0│      0.0│  │",
                          "│  Highest ever                │      0│       0│      0.0│  │",
                          "│  Lowest ever                 │      0│       0│      0.0│  │",
                          "│                                                            │",
                          "│                          SETS   REPS   W x R      RTA      │",
                          "│  Month-To-Date Averages │   0│      0│       0│      0.0│  │",
                          "│  24 Month Averages      │   0│      0│       0│      0.0│  │",
                          "│                                                            │",
                          "│  Month-To-Date Totals   │   0│      0│       0│            │",
                          "│  24 Month Totals        │   0│      0│       0│            │",
                          "│                 Press any key to continue on!              │",
                          "└────────────────────────────────────────────────────────────┘",
                      }));
}

TEST_F(BodybuildingStatisticsTest, MarksMonthToDateAnd24MonthFigures) {
  const store::BodybuildingEntry first = marks(store::mark_first, 2);
  const store::BodybuildingEntry highest = marks(store::mark_highest, 2);
  const store::BodybuildingEntry lowest = marks(store::mark_lowest, 2);
  first.set_reps(0, 10);
  first.set_weight(0, 135);
  first.set_rta(0, 15);
  highest.set_reps(0, 250);
  highest.set_weight(0, 2000);
  highest.set_rta(0, 250);
  lowest.set_reps(0, 2);
  lowest.set_weight(0, 45);
  lowest.set_rta(0, 5);
  // Set 2 of the marks blocks is not a mark.
  highest.set_reps(1, 99);
  // Moves month to date from summary 0 to summary 1, whose figures then appear both alone and as
  // part of the 24 month rows.
  program->actfile = 1;
  set_month(1, 2, {4, 12000, 96, 12, 3000, 24, 18, 3});
  // The 24 month averages are means of the monthly averages, not weighted by days or sets: reps
  // (24 + 20) / 2 = 22, W x R (3000 + 10000) / 2 = 6500, rest (18 + 40) / 2 = 29, shown as 2.9.
  // Totals are plain sums, such as 96 + 40 = 136 reps.
  set_month(3, 2, {2, 20000, 40, 6, 10000, 20, 40, 3});
  // A month without days counts for nothing, whatever else it holds.
  set_month(5, 2, {0, 999999, 999, 99, 99999, 99, 99, 99});
  EXPECT_EQ(shown(2), (Lines{
                          "┌────────────────────────────────────────────────────────────┐",
                          "│                Ex. no.  14    BENCH PRESS                  │",
                          "│                                                            │",
                          "│                                 REPS   WEIGHT     RTA      │",
                          "│  First ever                  │     10│     135│      1.5│  │",
                          "│  Highest ever                │    250│    2000│     25.0│  │",
                          "│  Lowest ever                 │      2│      45│      0.5│  │",
                          "│                                                            │",
                          "│                          SETS   REPS   W x R      RTA      │",
                          "│  Month-To-Date Averages │   3│     24│    3000│      1.8│  │",
                          "│  24 Month Averages      │   3│     22│    6500│      2.9│  │",
                          "│                                                            │",
                          "│  Month-To-Date Totals   │  12│     96│   12000│            │",
                          "│  24 Month Totals        │  18│    136│   32000│            │",
                          "│                 Press any key to continue on!              │",
                          "└────────────────────────────────────────────────────────────┘",
                      }));
}

TEST_F(BodybuildingStatisticsTest, TheWindowLeavesTheScreenAndTheDataAsTheyWere) {
  set_month(0, 0, {3, 3000, 30, 9, 1000, 10, 15, 3});
  const std::vector<std::uint8_t> before = bytes_of(program->pty);
  // Kept as a copy, so that composing again after the window closes cannot alter the screen it is
  // compared with.
  const ScreenBuffer screen = kit.compose();
  term.push(keys::kEnter);
  show_bodybuilding_statistics(*program, 0);
  EXPECT_EQ(bytes_of(program->pty), before);
  EXPECT_EQ(kit.compose(), screen);
  EXPECT_EQ(kit.current_window(), main);
}

TEST_F(BodybuildingStatisticsTest, YearFigures) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, MonthFigures>> months;  // summary k and its figures
    records::BodybuildingYearFigures expected;
  };
  // Averages divide by the months that count and drop the remainder. In the second case months 0
  // and 7 count, so sets are (3 + 2) / 2 = 2 and rest is (20 + 31) / 2 = 25, while the empty month
  // 1 does not pull them down. In the third case each month's 30000 reps fit in 16 bits but their
  // sum of 90000 does not.
  const Case cases[] = {
      {"no month counts", {}, {}},
      {"months not done do not count in the averages",
       {{0, {10, 10000, 100, 30, 1000, 10, 20, 3}},
        {1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {7, {5, 10000, 50, 10, 2000, 10, 31, 2}}},
       {2, 40, 150, 20000, 2, 10, 1500, 25}},
      {"a reps total above 65535 over the 24 months",
       {{0, {31, 100000, 30000, 186, 3225, 967, 10, 6}},
        {1, {31, 100000, 30000, 186, 3225, 967, 10, 6}},
        {23, {31, 100000, 30000, 186, 3225, 967, 10, 6}}},
       {3, 558, 90000, 300000, 6, 967, 3225, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one master image. Without clearing this exercise in every summary, month 7
    // of the second case would still count in the third.
    for (std::size_t k = 0; k < store::month_summary_count; ++k) {
      for (std::uint8_t& b : month(static_cast<int>(k), 2).bytes()) b = 0;
    }
    for (const auto& [k, f] : c.months) set_month(k, 2, f);
    const records::BodybuildingYearFigures y = records::bodybuilding_year_figures(program->pty, 2);
    EXPECT_EQ(y.months, c.expected.months);
    EXPECT_EQ(y.sets_total, c.expected.sets_total);
    EXPECT_EQ(y.reps_total, c.expected.reps_total);
    EXPECT_EQ(y.wxr_total, c.expected.wxr_total);
    EXPECT_EQ(y.sets_avg, c.expected.sets_avg);
    EXPECT_EQ(y.reps_avg, c.expected.reps_avg);
    EXPECT_EQ(y.wxr_avg, c.expected.wxr_avg);
    EXPECT_EQ(y.rest_avg, c.expected.rest_avg);
    // Other exercises are not mixed in.
    EXPECT_EQ(records::bodybuilding_year_figures(program->pty, 1).months, 0u);
  }
}

TEST_F(BodybuildingStatisticsTest, ARepsTotalAbove65535IsShownInFull) {
  // The months need not be adjacent. Three times 186 sets, 30000 reps and 100000 W x R give the
  // 558, 90000 and 300000 expected below.
  for (int k : {0, 4, 9}) set_month(k, 0, {31, 100000, 30000, 186, 3225, 967, 10, 6});
  const Lines lines = shown(0);
  EXPECT_EQ(lines[13], "│  24 Month Totals        │ 558│  90000│  300000│            │");
}

TEST_F(BodybuildingStatisticsTest, NoTotalLeavesItsColumn) {
  struct Case {
    const char* what;
    MonthFigures every_month;  // in all 24 summaries
    Lines lines;               // window rows 9..13
  };
  // The largest month follows from its caps: 31 x 6 = 186 sets, 31 x 999 = 30969 reps and 31 x
  // 65000 = 2015000 W x R. Times 24 that is 4464, 743256 and 48360000, which fills the sets and W
  // x R columns to the last digit.
  const Case cases[] = {
      // 31 days a month of six sets that reach the caps (999 reps, W x R
      // 65000), rest times of 25.0 minutes.
      {"24 months of the largest days",
       {31, 2015000, 30969, 186, 65000, 999, 250, 6},
       {
           "│  Month-To-Date Averages │   6│    999│   65000│     25.0│  │",
           "│  24 Month Averages      │   6│    999│   65000│     25.0│  │",
           "│                                                            │",
           "│  Month-To-Date Totals   │ 186│  30969│ 2015000│            │",
           "│  24 Month Totals        │4464│ 743256│48360000│            │",
       }},
      {"a six-digit reps total",
       {31, 1000000, 27489, 124, 32258, 886, 20, 4},
       {
           "│  Month-To-Date Averages │   4│    886│   32258│      2.0│  │",
           "│  24 Month Averages      │   4│    886│   32258│      2.0│  │",
           "│                                                            │",
           "│  Month-To-Date Totals   │ 124│  27489│ 1000000│            │",
           "│  24 Month Totals        │2976│ 659736│24000000│            │",
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Overwrites every field of all 24 summaries, so nothing is left from the case before and no
    // clearing is needed.
    for (int k = 0; k < 24; ++k) set_month(k, 0, c.every_month);
    const Lines lines = shown(0);
    // Stops the test here if rows are missing, since the slice below would otherwise run past the
    // end of the vector.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(Lines(lines.begin() + 9, lines.begin() + 14), c.lines);
  }
}

TEST_F(BodybuildingStatisticsTest, ASummaryThatHoldsNoMonthIsLeftOut) {
  for (int k = 0; k < 3; ++k) set_month(k, 0, {10, 10000, 100, 30, 1000, 10, 20, 3});
  // Month 0 with a body of 0xFF: 255 days of the largest figures.
  const store::MonthSummary bad = store::month_summary(program->pty, 20);
  for (std::uint8_t& b : bad.bytes()) b = 0xFF;
  // These must follow the fill. They reset only the month's own fields and leave the exercise at
  // 255 days, so the summary cannot be skipped merely for having no days.
  bad.set_days_in_month(0);
  bad.set_month_name("");
  bad.set_month(0);
  bad.set_year(0);
  const Lines lines = shown(0);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[10], "│  24 Month Averages      │   3│     10│    1000│      2.0│  │");
  EXPECT_EQ(lines[13], "│  24 Month Totals        │  90│    300│   30000│            │");
}

TEST_F(BodybuildingStatisticsTest, AnExerciseOutsideTheListShowsNothingAndCrashesNothing) {
  // Slots past the end and below zero both give figures with no months, and the window prints
  // number 0 with a blank name.
  EXPECT_EQ(records::bodybuilding_year_figures(program->pty, 50).months, 0u);
  EXPECT_EQ(records::bodybuilding_year_figures(program->pty, -1).months, 0u);
  EXPECT_EQ(shown(50)[1], "│                Ex. no.   0                                 │");
}

}  // namespace
}  // namespace norbix::testing
