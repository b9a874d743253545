// The cumulative totals and total inches that open the analysis screens.
#include "charts/cumulative_totals.h"

#include <gtest/gtest.h>

#include <string>

#include "records/statistics.h"
#include "screen/keys.h"
#include "shell/program_fixture.h"
#include "store/layout.h"

namespace norbix::testing {
namespace {

using charts::show_cumulative_totals;
using charts::TotalsOutcome;
using charts::weight_reps_text;

// Tests set month totals and body marks through program->pty, run the screen on scripted keys and
// then compare what stood on it at a key request. The screen draws into a window the caller hands
// it, so a test that runs it calls open_window() first.
class CumulativeTotalsTest : public ProgramTest {
 protected:
  // Two years of labelled months, newest JAN 91.
  CumulativeTotalsTest() {
    program->pty = master_starting("01/10/91");
    label_all_months(program->pty);
  }

  // k counts back from the newest month: 0 is the latest, 11 the last one inside the past year, 12
  // the first one outside it. The summary writes through to pty, so a total set on the returned
  // temporary stays.
  store::MonthSummary month(int k) {
    return store::month_summary(program->pty, static_cast<std::size_t>(k));
  }
  // Fills values 2 to 16 of one block, fifteen in number. The unit is a tenth, so 100 stands for
  // 10.0.
  void girths(std::size_t block, int tenths) {
    for (std::size_t i = 2; i <= 16; ++i) {
      store::physical_marks(program->pty, block).set_value(i, static_cast<std::uint16_t>(tenths));
    }
  }
  // The analysis main window: 20 x 78 at screen row 1, column 1.
  WindowId open_window() {
    const WindowId w = kit.window_open(20, 78, 1, 1);
    kit.window_move(w, 1, 1);
    kit.window_set_border(w, 13, kSingleBox);
    kit.window_show(w, 1);
    return w;
  }
  // Rows of the window's inside as seen at key request `at`, without
  // trailing blanks.
  Lines inside(std::size_t at) const {
    Lines out;
    for (int r = 0; r < 20; ++r) {
      // Row r of the inside lies on screen row r + 1. This holds only while the window stays where
      // open_window() puts it.
      std::string t = seen()[at].row_text(r + 1, 1, 78);
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
      // erased and compares equal to "".
      t.erase(t.find_last_not_of(' ') + 1);
      out.push_back(t);
    }
    return out;
  }
};

TEST_F(CumulativeTotalsTest, ScreenShowsTheLatestMonthThePastYearAndTheInches) {
  // Latest month 1000 + 234 = 1234; the past year adds the 100 of month 11 and gives 1334.
  month(0).aerobic(0).set_cal_total(1000);
  month(0).aerobic(14).set_cal_total(234);
  month(11).aerobic(3).set_cal_total(100);
  month(12).aerobic(3).set_cal_total(5000);  // thirteen months ago: not counted
  // Latest month 60 + 35 = 95; the 25 of month 6 brings the year to 120.
  month(0).aerobic(0).set_thr_total(60);
  month(0).aerobic(7).set_thr_total(35);
  month(6).aerobic(7).set_thr_total(25);
  // 400000 + 599999 = 999999, one below the step to tons. If month 12 were counted too, its 7
  // would make 1000006 and the line would read in tons.
  month(0).bodybuilding(0).set_wxr_total(400000);
  month(11).bodybuilding(49).set_wxr_total(599999);
  month(12).bodybuilding(49).set_wxr_total(7);
  // The first entry has fifteen values of 10.0, of which values 5 and 8 do not count: 13 x 10.0 =
  // 130.0. In the latest entry only value 2 is left to count, hence 15.5.
  girths(store::mark_first, 100);
  store::physical_marks(program->pty, store::mark_last).set_value(2, 155);
  // Expanded Chest and Height are no part of the total.
  store::physical_marks(program->pty, store::mark_last).set_value(5, 480);
  store::physical_marks(program->pty, store::mark_last).set_value(8, 700);

  const WindowId w = open_window();
  term.push(keys::kEnter);
  EXPECT_EQ(show_cumulative_totals(*program, w), TotalsOutcome::kContinue);

  EXPECT_EQ(inside(0), (Lines{
                           "",
                           "",
                           "                             CUMULATIVE TOTALS",
                           "",
                           "                           Calories      THRZ      Weight x Reps",
                           "",
                           "           Latest Month        1234        95         400000 lbs",
                           "",
                           "           Past Year           1334       120         999999 lbs",
                           "",
                           "",
                           "",
                           "                                TOTAL INCHES",
                           "",
                           "           First Entry             130.0",
                           "           Latest Entry            15.5",
                           "",
                           "",
                           "                         Depress -ENTER- to continue.",
                           "",
                       }));
  // Enter leaves the window clear for the menus.
  EXPECT_EQ(kit.compose().row_text(7, 1, 78), std::string(78, ' '));
}

// The months are labelled but hold no totals, and zeros must be printed as numbers, not left
// blank.
TEST_F(CumulativeTotalsTest, WithNoDataEverythingIsZero) {
  const WindowId w = open_window();
  term.push(keys::kEsc);
  EXPECT_EQ(show_cumulative_totals(*program, w), TotalsOutcome::kLeave);
  const Lines rows = inside(0);
  EXPECT_EQ(rows[6], "           Latest Month           0         0              0 lbs");
  EXPECT_EQ(rows[8], "           Past Year              0         0              0 lbs");
  EXPECT_EQ(rows[14], "           First Entry             0.0");
}

TEST_F(CumulativeTotalsTest, OneMillionPoundsAndAboveAreShownInTons) {
  // Fractions are cut off, not rounded: 999999.9 stays at 999999 lbs, and 4001999 / 2000 =
  // 2000.9995 gives 2000 tons.
  const std::pair<double, const char*> cases[] = {
      {0, "       0 lbs"},        {999999.9, "  999999 lbs"}, {1000000, "     500 tons"},
      {1000001, "     500 tons"}, {4001999, "    2000 tons"},
  };
  for (const auto& [sum, text] : cases) EXPECT_EQ(weight_reps_text(sum), text) << sum;

  // Summed over the year in floating point, so no 32-bit month total wraps.
  month(0).bodybuilding(0).set_wxr_total(999999);
  // One pound in a second month brings the year to exactly 1000000, while the latest month alone
  // stays in pounds.
  month(1).bodybuilding(1).set_wxr_total(1);
  const records::CumulativeTotals t = records::cumulative_totals(program->pty);
  EXPECT_EQ(weight_reps_text(t.weight_reps[0]), "  999999 lbs");
  EXPECT_EQ(weight_reps_text(t.weight_reps[1]), "     500 tons");
}

TEST_F(CumulativeTotalsTest, OnlyEnterEscAndF10EndTheScreen) {
  const struct {
    Key key;
    TotalsOutcome outcome;
  } cases[] = {{keys::kEnter, TotalsOutcome::kContinue},
               {keys::kEsc, TotalsOutcome::kLeave},
               {keys::kF10, TotalsOutcome::kLeave}};
  for (const auto& c : cases) {
    const WindowId w = open_window();
    // The first three keys must be read and ignored. If one of them ended the screen, the outcome
    // could still match, but keys_left() would not be 0.
    term.push({'x', keys::kF5, keys::kDown, c.key});
    EXPECT_EQ(show_cumulative_totals(*program, w), c.outcome);
    EXPECT_EQ(term.keys_left(), 0u);
    kit.window_close(w);
  }
}

}  // namespace
}  // namespace norbix::testing
