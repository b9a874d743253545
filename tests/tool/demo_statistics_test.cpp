// The aerobic statistics of two years of demo data: the month-to-date and
// 24-month figures the statistics window prints (records/statistics.h) for
// CYCLING - ROAD, whose totals are wider than the window's minimum widths
// (the entry screens' tests show that each stands whole in its column).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "records/aerobic_columns.h"
#include "records/statistics.h"
#include "store/images.h"
#include "tool/demo.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

using namespace aerobic;

class DemoStatisticsTest : public ::testing::Test {
 protected:
  DemoStatisticsTest() {
    DemoOptions o;
    o.dir = data.path() / "demo";
    o.executable_dir = lists.path();
    o.seed = 5;
    o.months = 24;
    o.end_date = "06/30/91";
    std::ostringstream out, err;
    EXPECT_EQ(run_demo(o, out, err), 0) << err.str();
    const std::vector<std::uint8_t> bytes = read_bytes(o.dir / "fty.dat");
    EXPECT_EQ(bytes.size(), pty.bytes.size());
    if (bytes.size() == pty.bytes.size()) std::copy(bytes.begin(), bytes.end(), pty.bytes.begin());
  }

  // The exercise of the personal aerobic list named `name`, or -1.
  int aerobic_row(const std::string& name) const {
    for (std::size_t r = 0; r < store::aerobic_count; ++r) {
      if (store::aerobic_list(pty, r).name() == name) return static_cast<int>(r);
    }
    return -1;
  }

  TempDir data;
  ProgramsDir lists;
  store::MasterImage pty;
};

TEST_F(DemoStatisticsTest, CyclingRoadFigures) {
  const int row = aerobic_row("CYCLING - ROAD");
  ASSERT_GE(row, 0);
  // Month-to-date, JUN 91 (month summary 0), as the window's first lines.
  const store::ConstAerobicSummary june =
      store::month_summary(pty, 0).aerobic(static_cast<std::size_t>(row));
  const std::array<int, kColumnCount> counts = {9, 9, 9, 9, 9, 0, 9};
  const std::array<int, kColumnCount> averages = {62, 253, 1, 89, 1892, 0, 805};
  for (int c = 0; c < kColumnCount; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(month_count(june, c), counts[static_cast<std::size_t>(c)]);
    EXPECT_EQ(month_average(june, c), averages[static_cast<std::size_t>(c)]);
  }
  EXPECT_EQ(month_total(june, kThr), 565u);
  EXPECT_EQ(month_total(june, kDs), 2283u);
  EXPECT_EQ(month_total(june, kNu), 9u);
  EXPECT_EQ(month_total(june, kTime), 805u);
  EXPECT_EQ(month_total(june, kCal), 7245u);

  // The 24 months agree with the monthly_aerobic table of the export: 188
  // days, 10488 THR minutes, 3890.8 miles, 14967 minutes, 134727 calories.
  const auto y = records::aerobic_year_figures(pty, row);
  const std::array<std::uint32_t, kColumnCount> year_counts = {188, 188, 188, 188, 24, 0, 188};
  const std::array<std::uint32_t, kColumnCount> year_averages = {55, 206, 1, 79, 1700, 0, 716};
  const std::array<std::uint32_t, kColumnCount> year_sums = {10488,       38908, 188,   14967,
                                                             y[kInt].sum, 0,     134727};
  for (int c = 0; c < kColumnCount; ++c) {
    SCOPED_TRACE(c);
    const auto i = static_cast<std::size_t>(c);
    EXPECT_EQ(y[i].count, year_counts[i]);
    EXPECT_EQ(y[i].average, year_averages[i]);
    EXPECT_EQ(y[i].sum, year_sums[i]);
  }
}

}  // namespace
}  // namespace norbix::tool::testing
