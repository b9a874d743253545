/*
 * Draws the aerobic statistics window on a headless terminal and compares it with expected rows of
 * text. Tests fill monthly summaries and the form's working records; window_for then queues one
 * key, runs show_aerobic_statistics and cuts the window out of the screen that was up while that
 * key was awaited. The cut has 16 rows with the top border as row 0, so the month figures stand in
 * rows 7 to 9 and the 24-month figures in rows 11 to 13.
 */
#include "entry/aerobic_statistics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "entry/aerobic_fixture.h"
#include "records/statistics.h"

namespace norbix::testing {
namespace {

using namespace aerobic;

// The base fixture has built the program by the time the form is made from it. The constructor
// body then adds the exercise list, the month labels and the main window that the form refers to.
class AerobicStatisticsTest : public AerobicFixture {
 protected:
  AerobicStatisticsTest() {
    set_list({{0, 1, "WALKING"}, {1, 2, "STAIR CLIMBER"}, {2, 3, "ROWING"}, {3, 4, "TREADMILL"}});
    // A summary that holds no month is left out of the 24-month figures, so the months get their
    // labels before a test puts figures in them.
    label_all_months(program->pty);
    state.main_window = open_aerobic_window();
  }

  // Shows the window for `row` and returns it with its border, as it
  // stood while the key was awaited.
  Lines window_for(int row) {
    // This is the position in the personal list, not the number shown: row 3 shows exercise 4.
    state.row = row;
    const std::size_t before = seen().size();
    // Queued before the call, because the window waits for its key before the call returns.
    term.push('x');
    show_aerobic_statistics(state);
    EXPECT_EQ(seen().size(), before + 1);
    // Handing back no rows lets a test that asserts 16 rows stop there instead of indexing past
    // the end.
    if (seen().size() != before + 1) return {};
    return screen_rows(seen().back(), 7, 22, 5, 70);
  }

  // Writes the columns of exercise r in month k, in the order THR, DS, NU, TIME, INT, EL, Cal. DS
  // and INT are held in tenths, so 123 shows as 12.3. The total is stored as given and not worked
  // out from count and average.
  void set_month(int k, int r, const Values& counts, const Values& averages,
                 const std::array<std::uint32_t, kColumnCount>& totals) {
    for (int c = 0; c < kColumnCount; ++c) {
      const auto i = static_cast<std::size_t>(c);
      set_month_figures(month(k, r), c, static_cast<std::uint8_t>(counts[i]), totals[i],
                        averages[i]);
    }
  }

  AerobicForm state{*program};
};

// With no entries there is nothing to divide by, yet the averages must show 0, and so must the
// lowest ever. INT and EL have no total: the Totals rows leave one blank field across both.
TEST_F(AerobicStatisticsTest, NeverEnteredShowsZeros) {
  EXPECT_EQ(window_for(0),
            (Lines{
                "┌────────────────────────────────────────────────────────────────────┐",
                "│                Ex. no.   1    WALKING                              │",
                "│                 THR │   DS   │   NU │ TIME │   INT  │ EL │    Cal ││",
                "│  First ever        0│     0.0│     0│     0│     0.0│   0│       0││",
                "│  Highest ever      0│     0.0│     0│     0│     0.0│   0│       0││",
                "│  Lowest ever       0│     0.0│     0│     0│     0.0│   0│       0││",
                "│  Month-To-Date                                                     │",
                "│    X's entered     0│       0│     0│     0│       0│   0│       0││",
                "│    Averages        0│     0.0│     0│     0│     0.0│   0│       0││",
                "│    Totals          0│     0.0│     0│     0│                     0││",
                "│  24 month                                                          │",
                "│    X's entered     0│       0│     0│     0│       0│   0│       0││",
                "│    Averages        0│     0.0│     0│     0│     0.0│   0│       0││",
                "│    Totals          0│     0.0│     0│     0│                     0││",
                "│                 Press any key to continue on!                      │",
                "└────────────────────────────────────────────────────────────────────┘",
            }));
}

// The 24-month rows join three months. THR has 3 + 2 entries and 120 + 70 = 190, average 38. DS
// has 1634 tenths over 15 entries, cut to 108 and shown as 10.8; calories, 2500 / 6, are cut to
// 416 the same way. INT and EL count months, not entries, and average the monthly averages: (500 +
// 700) / 2 = 600 shows as 60.0.
TEST_F(AerobicStatisticsTest, RecordsMonthAndTwentyFourMonths) {
  // The row's working records: what the check changed a moment ago shows.
  state.first = {30, 25, 1, 40, 500, 5, 300};
  state.highest = {45, 62, 3, 60, 1200, 12, 650};
  state.lowest = {20, 18, 1, 30, 455, 2, 210};
  // Month 0 is being entered; INT averages 50.0, 0 and 70.0 in months 0..2.
  set_month(0, 3, {3, 10, 2, 3, 1, 2, 3}, {40, 123, 2, 50, 500, 10, 500},
            {120, 1234, 4, 150, 500, 20, 1500});
  // The zero counts keep this month out of the INT and EL averages. Counted as a third month, it
  // would pull INT down from 60.0 to 40.0.
  set_month(1, 3, {2, 5, 0, 0, 0, 0, 2}, {35, 80, 0, 0, 0, 0, 450}, {70, 400, 0, 0, 0, 0, 900});
  set_month(2, 3, {0, 0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 700, 0, 100}, {0, 0, 0, 0, 700, 0, 100});
  // Another exercise's figures stay out of it.
  set_month(0, 2, {9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 9});

  // A DS total of 1234 tenths shows as 123.4 in its column.
  EXPECT_EQ(window_for(3),
            (Lines{
                "┌────────────────────────────────────────────────────────────────────┐",
                "│                Ex. no.   4    TREADMILL                            │",
                "│                 THR │   DS   │   NU │ TIME │   INT  │ EL │    Cal ││",
                "│  First ever       30│     2.5│     1│    40│    50.0│   5│     300││",
                "│  Highest ever     45│     6.2│     3│    60│   120.0│  12│     650││",
                "│  Lowest ever      20│     1.8│     1│    30│    45.5│   2│     210││",
                "│  Month-To-Date                                                     │",
                "│    X's entered     3│      10│     2│     3│       1│   2│       3││",
                "│    Averages       40│    12.3│     2│    50│    50.0│  10│     500││",
                "│    Totals        120│   123.4│     4│   150│                  1500││",
                "│  24 month                                                          │",
                "│    X's entered     5│      15│     2│     3│       2│   1│       6││",
                "│    Averages       38│    10.8│     2│    50│    60.0│  10│     416││",
                "│    Totals        190│   163.4│     4│   150│                  2500││",
                "│                 Press any key to continue on!                      │",
                "└────────────────────────────────────────────────────────────────────┘",
            }));
}

// actfile picks the summary behind the month-to-date rows. Just month 1 has figures, 7 entries and
// 7 x 321 = 2247 calories, so reading month 0 would show zeros.
TEST_F(AerobicStatisticsTest, MonthFiguresAreThoseOfTheMonthBeingEntered) {
  program->actfile = 1;
  set_month(1, 0, {0, 0, 0, 0, 0, 0, 7}, {0, 0, 0, 0, 0, 0, 321}, {0, 0, 0, 0, 0, 0, 2247});
  const Lines w = window_for(0);
  ASSERT_EQ(w.size(), 16u);
  EXPECT_EQ(w[7], "│    X's entered     0│       0│     0│     0│       0│   0│       7││");
  EXPECT_EQ(w[9], "│    Totals          0│     0.0│     0│     0│                  2247││");
}

// A month's count is passed as a byte, but 24 x 30 = 720 is more than a byte can hold, so the
// count over all months needs a wider type.
TEST_F(AerobicStatisticsTest, DailyEntriesInAllTwentyFourMonths) {
  // 30 days of THR 40 in every month: 720 days.
  for (int k = 0; k < 24; ++k) {
    set_month(k, 0, {30, 0, 0, 0, 0, 0, 0}, {40, 0, 0, 0, 0, 0, 0}, {1200, 0, 0, 0, 0, 0, 0});
  }
  // Checking the figures before they are drawn tells a wrong sum from a wrong layout.
  const auto y = records::aerobic_year_figures(program->pty, 0);
  EXPECT_EQ(y[kThr].count, 720u);
  EXPECT_EQ(y[kThr].sum, 28800u);
  EXPECT_EQ(y[kThr].average, 40u);
  const Lines w = window_for(0);
  ASSERT_EQ(w.size(), 16u);
  EXPECT_EQ(w[11], "│    X's entered   720│       0│     0│     0│       0│   0│       0││");
  EXPECT_EQ(w[12], "│    Averages       40│     0.0│     0│     0│     0.0│   0│       0││");
  EXPECT_EQ(w[13], "│    Totals      28800│     0.0│     0│     0│                     0││");
}

// Totals grow much wider than single entries, and each must still end at its bar. 24 x 7750 =
// 186000 fills its field from bar to bar; 24 x 30969 tenths shows as 74325.6.
TEST_F(AerobicStatisticsTest, NoTotalLeavesItsColumn) {
  // Every day of a month at a column's largest value: 31 days, totals of
  // 31 x 250, 31 x 99.9 and 31 x 9999.
  const Values most_counts = {31, 31, 31, 31, 31, 31, 31};
  const Values most_averages = {250, 999, 250, 250, 65000, 99, 9999};
  // INT and EL get totals too, such as 31 x 65000 = 2015000, although the Totals rows must leave
  // them blank.
  const std::array<std::uint32_t, kColumnCount> most_totals = {7750,    30969, 7750,  7750,
                                                               2015000, 3069,  309969};
  struct Case {
    const char* what;
    std::function<void()> months;
    std::vector<std::pair<int, std::string>> lines;  // window row, its text
  };
  // The first case also tells the two ways of counting apart: 24 x 31 = 744 entries in most
  // columns, but 24 months in INT and EL.
  const Case cases[] = {
      {"24 months of every day at the largest values",
       [&] {
         for (int k = 0; k < 24; ++k) set_month(k, 0, most_counts, most_averages, most_totals);
       },
       {{7, "│    X's entered    31│      31│    31│    31│      31│  31│      31││"},
        {8, "│    Averages      250│    99.9│   250│   250│  6500.0│  99│    9999││"},
        {9, "│    Totals       7750│  3096.9│  7750│  7750│                309969││"},
        {11, "│    X's entered   744│     744│   744│   744│      24│  24│     744││"},
        {12, "│    Averages      250│    99.9│   250│   250│  6500.0│  99│    9999││"},
        {13, "│    Totals     186000│ 74325.6│186000│186000│               7439256││"}}},
      {"24 days of a 45-minute, 450-calorie run",
       [&] {
         set_month(0, 0, {0, 0, 0, 24, 0, 0, 24}, {0, 0, 0, 45, 0, 0, 450},
                   {0, 0, 0, 1080, 0, 0, 10800});
       },
       {{9, "│    Totals          0│     0.0│     0│  1080│                 10800││"}}},
      {"five-digit THR totals beside a small NU total",
       [&] {
         set_month(0, 0, {30, 310, 8, 30, 0, 0, 30}, {40, 50, 1, 50, 0, 0, 400},
                   {1200, 15500, 8, 1500, 0, 0, 12000});
         // THR adds up to 1200 + 23 x 800 = 19600 and NU to 24 x 8 = 192.
         for (int k = 1; k < 24; ++k) {
           set_month(k, 0, {20, 0, 8, 0, 0, 0, 0}, {40, 0, 1, 0, 0, 0, 0}, {800, 0, 8, 0, 0, 0, 0});
         }
       },
       {{9, "│    Totals       1200│  1550.0│     8│  1500│                 12000││"},
        {13, "│    Totals      19600│  1550.0│   192│  1500│                 12000││"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one program and the second fills month 0 alone, so without this the other 23
    // months would still hold the first case's figures.
    for (int k = 0; k < 24; ++k) set_month(k, 0, {}, {}, {});
    c.months();
    const Lines w = window_for(0);
    ASSERT_EQ(w.size(), 16u);
    for (const auto& [row, text] : c.lines) EXPECT_EQ(w[static_cast<std::size_t>(row)], text);
    // Every line of figures ends with its closing bar beside the border.
    for (std::size_t r : {3u, 4u, 5u, 7u, 8u, 9u, 11u, 12u, 13u}) {
      EXPECT_TRUE(w[r].ends_with("││")) << w[r];
    }
  }
}

// Nineteen months with 5 entries of THR 30 give 95 entries, 19 x 150 = 2850 and an average of 30.
// The 255 entries of the summary at index 20 would raise 95 to 350 if it were counted.
TEST_F(AerobicStatisticsTest, ASummaryThatHoldsNoMonthIsLeftOut) {
  for (int k = 0; k < 19; ++k) {
    set_month(k, 0, {5, 0, 0, 0, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 0}, {150, 0, 0, 0, 0, 0, 0});
  }
  // Month 0 with a body of 0xFF: a count of 255 in every column.
  const store::MonthSummary bad = store::month_summary(program->pty, 20);
  // The fill comes first because it would overwrite the month, name, year and day count, which are
  // then cleared to make a summary of no month.
  for (std::uint8_t& b : bad.bytes()) b = 0xFF;
  bad.set_days_in_month(0);
  bad.set_month_name("");
  bad.set_month(0);
  bad.set_year(0);
  const Lines w = window_for(0);
  ASSERT_EQ(w.size(), 16u);
  EXPECT_EQ(w[11], "│    X's entered    95│       0│     0│     0│       0│   0│       0││");
  EXPECT_EQ(w[12], "│    Averages       30│     0.0│     0│     0│     0.0│   0│       0││");
  EXPECT_EQ(w[13], "│    Totals       2850│     0.0│     0│     0│                     0││");
}

// The main window is selected after another one was shown, so it is current without being the last
// shown. Closing the statistics must make it current again.
TEST_F(AerobicStatisticsTest, ColoursAndWhatIsCurrentAfterwards) {
  const WindowId other = kit.window_open(3, 10, 1, 1);
  kit.window_move(other, 22, 0);
  kit.window_show(other, 1);
  kit.window_select(state.main_window);
  window_for(0);
  const ScreenBuffer& s = seen().back();
  // The border's corner is at screen row 7, column 5, so the inside starts at row 8, column 6. The
  // other positions are first letters of their texts: Ex. no. follows 16 blanks and so begins at
  // column 22.
  EXPECT_EQ(s.attr_at(7, 5), kit.attr_of(13));    // border
  EXPECT_EQ(s.attr_at(8, 22), kit.attr_of(1));    // exercise line
  EXPECT_EQ(s.attr_at(9, 23), kit.attr_of(13));   // heading
  EXPECT_EQ(s.attr_at(10, 8), kit.attr_of(1));    // figures
  EXPECT_EQ(s.attr_at(21, 23), kit.attr_of(13));  // "Press any key ..."
  EXPECT_EQ(kit.current_window(), state.main_window);
  // Row 8 held the exercise line. Blank in a fresh composition, it shows that the window has left
  // the screen too.
  EXPECT_EQ(kit.compose().row_text(8, 6, 20), "                    ");
}

}  // namespace
}  // namespace norbix::testing
