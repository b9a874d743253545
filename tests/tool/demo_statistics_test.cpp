// The aerobic statistics window on two years of demo data, whose totals
// are wider than the window's minimum widths: each stands whole in its
// column.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "entry/aerobic_form.h"
#include "entry/aerobic_statistics.h"
#include "shell/program_fixture.h"
#include "store/images.h"
#include "tool/demo.h"
#include "tool/tool_fixture.h"

namespace norbix::testing {
namespace {

class DemoStatisticsTest : public ProgramTest {
 protected:
  DemoStatisticsTest() {
    tool::DemoOptions o;
    o.dir = data.path() / "demo";
    o.executable_dir = lists.path();
    o.seed = 5;
    o.months = 24;
    o.end_date = "06/30/91";
    std::ostringstream out, err;
    EXPECT_EQ(tool::run_demo(o, out, err), 0) << err.str();
    const std::vector<std::uint8_t> bytes = read_bytes(o.dir / "fty.dat");
    EXPECT_EQ(bytes.size(), program->pty.bytes.size());
    if (bytes.size() == program->pty.bytes.size()) {
      std::copy(bytes.begin(), bytes.end(), program->pty.bytes.begin());
    }
    program->actfile = 0;  // JUN 91, the month the demo ends in
  }

  // The exercise of the personal aerobic list named `name`, or -1.
  int aerobic_row(const std::string& name) const {
    for (std::size_t r = 0; r < store::aerobic_count; ++r) {
      if (store::aerobic_list(std::as_const(program->pty), r).name() == name) {
        return static_cast<int>(r);
      }
    }
    return -1;
  }

  tool::testing::ProgramsDir lists;
};

TEST_F(DemoStatisticsTest, CyclingRoadShowsEveryTotalWhole) {
  const int row = aerobic_row("CYCLING - ROAD");
  ASSERT_GE(row, 0);
  const auto r = static_cast<std::size_t>(row);
  const store::MasterImage& pty = std::as_const(program->pty);
  AerobicForm state(*program);
  state.row = row;
  state.first = aerobic::values(store::aerobic_marks(pty, store::mark_first, r));
  state.highest = aerobic::values(store::aerobic_marks(pty, store::mark_highest, r));
  state.lowest = aerobic::values(store::aerobic_marks(pty, store::mark_lowest, r));
  term.push(' ');
  show_aerobic_statistics(state);
  // The sums agree with the monthly_aerobic table of the export: 188 days,
  // 10488 THR minutes, 3890.8 miles, 14967 minutes, 134727 calories.
  EXPECT_EQ(screen_rows(seen().back(), 14, 20, 5, 70),
            (Lines{
                "│    X's entered     9│       9│     9│     9│       9│   0│       9││",
                "│    Averages       62│    25.3│     1│    89│   189.2│   0│     805││",
                "│    Totals        565│   228.3│     9│   805│                  7245││",
                "│  24 month                                                          │",
                "│    X's entered   188│     188│   188│   188│      24│   0│     188││",
                "│    Averages       55│    20.6│     1│    79│   170.0│   0│     716││",
                "│    Totals      10488│  3890.8│   188│ 14967│                134727││",
            }));
}

}  // namespace
}  // namespace norbix::testing
