// The one rule of every figure over the month summaries
// (records/statistics.h): a summary labelled with no month holds no month
// of the log, and counts in neither the 24-month statistics nor the
// cumulative totals.
#include "records/statistics.h"

#include <gtest/gtest.h>

#include <memory>

#include "records/aerobic_columns.h"
#include "store/images.h"

namespace norbix::records {
namespace {

class StatisticsTest : public ::testing::Test {
 protected:
  // Every summary labelled (JAN .. DEC), as two years of roll-overs leave
  // them; all figures 0.
  StatisticsTest() {
    for (std::size_t k = 0; k < store::month_summary_count; ++k) {
      month(k).set_month(static_cast<std::int16_t>(12 - k % 12));
      month(k).set_year(static_cast<std::int16_t>(91 - k / 12));
    }
  }
  store::MonthSummary month(std::size_t k) { return store::month_summary(*pty, k); }

  std::unique_ptr<store::MasterImage> pty = std::make_unique<store::MasterImage>();
};

TEST_F(StatisticsTest, ASummaryWithoutAMonthCountsInNoFigure) {
  month(0).aerobic(0).set_cal_total(1000);
  month(0).aerobic(0).set_cal_count(10);
  month(0).bodybuilding(0).set_days(1);
  month(0).bodybuilding(0).set_sets_total(3);
  month(0).set_physical_summary(0, 150);
  for (const std::int16_t label : {std::int16_t{0}, std::int16_t{13}}) {
    SCOPED_TRACE(label);
    month(3).set_month(label);
    month(3).aerobic(0).set_cal_total(200);
    month(3).aerobic(0).set_cal_count(2);
    month(3).aerobic(0).set_thr_total(20);
    month(3).bodybuilding(0).set_days(1);
    month(3).bodybuilding(0).set_sets_total(4);
    month(3).bodybuilding(0).set_wxr_total(300);
    month(3).set_physical_summary(0, 170);

    const CumulativeTotals t = cumulative_totals(*pty);
    EXPECT_EQ(t.calories[1], 1000u);
    EXPECT_EQ(t.thrz[1], 0u);
    EXPECT_EQ(t.weight_reps[1], 0.0);
    const auto aerobic = aerobic_year_figures(*pty, 0);
    EXPECT_EQ(aerobic[aerobic::kCal].sum, 1000u);
    EXPECT_EQ(aerobic[aerobic::kCal].count, 10u);
    const BodybuildingYearFigures lifting = bodybuilding_year_figures(*pty, 0);
    EXPECT_EQ(lifting.months, 1u);
    EXPECT_EQ(lifting.sets_total, 3u);
    EXPECT_EQ(physical_year_average(*pty, 0), 150);
  }
  // Labelled again, the same summary counts everywhere.
  month(3).set_month(9);
  EXPECT_EQ(cumulative_totals(*pty).calories[1], 1200u);
  EXPECT_EQ(aerobic_year_figures(*pty, 0)[aerobic::kCal].sum, 1200u);
  EXPECT_EQ(bodybuilding_year_figures(*pty, 0).months, 2u);
  EXPECT_EQ(physical_year_average(*pty, 0), 160);
}

TEST_F(StatisticsTest, TheLatestMonthWithoutAMonthIsNoLatestMonth) {
  month(0).aerobic(0).set_cal_total(1000);
  month(0).set_month(0);
  const CumulativeTotals t = cumulative_totals(*pty);
  EXPECT_EQ(t.calories[0], 0u);
  EXPECT_EQ(t.calories[1], 0u);
}

TEST_F(StatisticsTest, OutsideTheListsEverythingIsZero) {
  month(0).aerobic(0).set_cal_total(1000);
  EXPECT_EQ(aerobic_year_figures(*pty, -1)[aerobic::kCal].sum, 0u);
  EXPECT_EQ(aerobic_year_figures(*pty, 15)[aerobic::kCal].sum, 0u);
  EXPECT_EQ(bodybuilding_year_figures(*pty, 50).months, 0u);
  EXPECT_EQ(physical_year_average(*pty, 31), 0);
  EXPECT_EQ(physical_year_average(*pty, -1), 0);
}

}  // namespace
}  // namespace norbix::records
