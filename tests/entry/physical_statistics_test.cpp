/*
 * Opens the statistics window for one measurement, copies the screen while the window waits for
 * its key, and checks the figures, the place and what is left after closing. show() queues that
 * key before it calls show_physical_statistics(), because the call waits for it, and hands back
 * the captured screen. The figures come from the marks and month summaries in the master image, so
 * tests fill these beforehand.
 */
#include "entry/physical_statistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "entry/physical_fixture.h"
#include "records/statistics.h"
#include "store/tables.h"

namespace norbix::testing {
namespace {

class PhysicalStatisticsTest : public PhysicalFixture {
 protected:
  PhysicalStatisticsTest() {
    label_all_months(program->pty);
    main = open_physical_window();
    // Window row 9 is screen row 10, where the first figure appears, so an x that shows through
    // the box or is not put back afterwards would be noticed.
    kit.print_at(main, 9, 0, std::string(78, 'x'));
    term.on_key_request = [this](HeadlessTerminal& t) { shown.push_back(t.screen()); };
  }

  // Shows the window for measurement c and returns the screen it showed.
  ScreenBuffer show(int c) {
    shown.clear();
    term.push(' ');
    show_physical_statistics(*program, c);
    EXPECT_EQ(shown.size(), 1u);
    // front() on an empty list is undefined, so a blank screen is returned and the count above
    // reports the failure.
    return shown.empty() ? ScreenBuffer{} : shown.front();
  }

  WindowId main = -1;
  std::vector<ScreenBuffer> shown;
};

TEST_F(PhysicalStatisticsTest, AGirthInTenths) {
  set_marks(kWaist, 345, 360, 300);
  month(0).set_physical_summary(kWaist, 352);
  // The 24 month figure is (352 + 348) / 2 = 350, shown as 35.0; months at 0 do not count. The
  // month to date comes from month 0, the loaded one.
  month(1).set_physical_summary(kWaist, 348);
  const ScreenBuffer s = show(kWaist);
  EXPECT_EQ(screen_rows(s, 7, 19, 44, 34), (Lines{
                                               "┌────────────────────────────────┐",
                                               "│     Waist/Ab                   │",
                                               "│                                │",
                                               "│  First ever              34.5  │",
                                               "│  Highest ever            36.0  │",
                                               "│  Lowest ever             30.0  │",
                                               "│  Month-To-Date Average   35.2  │",
                                               "│  24 month average        35.0  │",
                                               "│                                │",
                                               "│  Press any key to continue on! │",
                                               "│                                │",
                                               "│                                │",
                                               "└────────────────────────────────┘",
                                           }));
  struct Colour {
    const char* what;
    int row, col, colour;
  };
  const Colour colours[] = {
      {"border", 7, 44, 13},  {"name", 8, 50, 13},   {"before the name", 8, 49, 1},
      {"figures", 10, 47, 1}, {"press", 16, 47, 13}, {"after press", 16, 76, 1},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(s.attr_at(c.row, c.col), kit.attr_of(c.colour)) << c.what;
  }
}

TEST_F(PhysicalStatisticsTest, AWholeNumberAndTheTwentyFourMonthAverageSkipsEmptyMonths) {
  set_marks(kWeight, 152, 171, 148);
  // With month 2 loaded, its 150 is the month to date, while the 24 month figure is (150 + 160) /
  // 2 = 155.
  program->actfile = 2;
  month(2).set_physical_summary(kWeight, 150);
  month(17).set_physical_summary(kWeight, 160);
  const ScreenBuffer s = show(kWeight);
  EXPECT_EQ(screen_rows(s, 8, 13, 45, 32), (Lines{
                                               "     Body Weight                ",
                                               "                                ",
                                               "  First ever              152   ",
                                               "  Highest ever            171   ",
                                               "  Lowest ever             148   ",
                                               "  Month-To-Date Average   150   ",
                                           }));
  EXPECT_EQ(s.row_text(14, 45, 32), "  24 month average        155   ");
}

TEST_F(PhysicalStatisticsTest, NothingEverEnteredShowsZeros) {
  for (int c : {kNeck, kGlucose}) {
    SCOPED_TRACE(c);
    const ScreenBuffer s = show(c);
    // Figures stand 25 columns into the window's text, which begins at column 8 for fields above
    // 15 and at column 45 for the rest.
    const int col = c > 15 ? 8 : 45;
    const char* zero = records::is_girth(c) ? "  0.0" : "   0 ";
    for (int row = 10; row <= 14; ++row) EXPECT_EQ(s.row_text(row, col + 25, 5), zero) << row;
  }
}

TEST_F(PhysicalStatisticsTest, TheWindowStandsClearOfTheField) {
  struct Case {
    int c;
    int col;
  };
  // Left calf, 15, and right calf, 16, lie on either side of the change from column 45 to column
  // 8.
  for (const Case& k : {Case{kRightCalf, 8}, Case{kLeftCalf, 45}, Case{kWeight, 45},
                        Case{kSystolic, 8}, Case{kMisc, 8}}) {
    SCOPED_TRACE(k.c);
    const ScreenBuffer s = show(k.c);
    EXPECT_EQ(s.row_text(7, k.col - 1, 1), "┌");
    EXPECT_EQ(s.row_text(19, k.col + 32, 1), "┘");
    // The name is set in by five columns. The padding count is unsigned, so a name longer than 24
    // would wrap it round to a huge number.
    EXPECT_EQ(
        s.row_text(8, k.col + 5, 24),
        std::string(store::physical_names[static_cast<std::size_t>(k.c)]) +
            std::string(24 - store::physical_names[static_cast<std::size_t>(k.c)].size(), ' '));
  }
}

TEST_F(PhysicalStatisticsTest, LargeAveragesAreSummedInThirtyTwoBits) {
  // 24 times 65535 is 1572840, far past the 16 bits of one summary.
  for (int k = 0; k < 24; ++k) month(k).set_physical_summary(kMisc, 65535);
  EXPECT_EQ(records::physical_year_average(program->pty, kMisc), 65535);
  EXPECT_EQ(show(kMisc).row_text(14, 10, 28), "24 month average       65535");
}

TEST_F(PhysicalStatisticsTest, ASummaryThatHoldsNoMonthIsLeftOut) {
  month(0).set_physical_summary(kWeight, 150);
  month(1).set_physical_summary(kWeight, 160);
  // Month 0 with a body of 0xFF: an average of 65535.
  const store::MonthSummary bad = month(20);
  // The fill comes first because it overwrites the whole record; the setters then clear days, name
  // and date and leave the average at 65535. Counted in, it would give (150 + 160 + 65535) / 3 =
  // 21948 instead of 155.
  for (std::uint8_t& b : bad.bytes()) b = 0xFF;
  bad.set_days_in_month(0);
  bad.set_month_name("");
  bad.set_month(0);
  bad.set_year(0);
  EXPECT_EQ(show(kWeight).row_text(14, 47, 27), "24 month average        155");
}

TEST_F(PhysicalStatisticsTest, ClosingGivesTheScreenBackAndChangesNothing) {
  set_marks(kWaist, 345, 360, 300);
  const store::MasterImage before = program->pty;
  // Selecting main first fixes which window must be current again once the box has closed.
  kit.window_select(main);
  const ScreenBuffer under = kit.compose();
  show(kWaist);
  EXPECT_EQ(kit.current_window(), main);
  EXPECT_EQ(screen_rows(kit.compose(), 0, 24, 0, 80), screen_rows(under, 0, 24, 0, 80));
  EXPECT_EQ(bytes_of(program->pty), bytes_of(before));
}

TEST_F(PhysicalStatisticsTest, AWindowTheKitRefusesEndsTheProgram) {
  // No window is closed after this loop, so the statistics window itself is the one refused.
  while (kit.window_open(1, 1, 1, 0) >= 0) {
  }
  term.push({'a', 'b'});
  EXPECT_THROW(show_physical_statistics(*program, kWeight), ProgramEnd);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_NE(program->deferred_stderr.find("\n Memory-Error! \n Error message 32\n"),
            std::string::npos);
}

}  // namespace
}  // namespace norbix::testing
