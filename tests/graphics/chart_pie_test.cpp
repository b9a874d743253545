#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "graphics/chart.h"
#include "graphics/chart_pixels.h"

namespace norbix {
namespace {

using chart_pixels::colours_in;
using chart_pixels::find_text;

class ChartPie : public ::testing::Test {
 protected:
  static constexpr int kSliceColours[4] = {9, 10, 12, 14};

  void SetUp() override {
    // Square pixels: the pie is a circle on the page itself.
    layer.set_display_aspect(640.0 / 350.0);
    layer.chart_default(env, ChartType::kPie, ChartStyle::kPieNoPercent);
    ChartPalette p = layer.get_palette();
    for (int i = 0; i < 4; ++i) p[1 + i].colour = kSliceColours[i];
    layer.set_palette(p);
  }

  std::int16_t draw(const std::vector<double>& values, const std::vector<std::int16_t>& explode) {
    return layer.chart_pie(env, labels, values, explode, static_cast<int>(values.size()));
  }

  // The pie's centre: the middle of the data window the drawing reported.
  double cx() const {
    return env.chart_window.x1 + (env.data_window.x1 + env.data_window.x2 + 1) / 2.0;
  }
  double cy() const {
    return env.chart_window.y1 + (env.data_window.y1 + env.data_window.y2 + 1) / 2.0;
  }

  int at_polar(double degrees, double radius) const {
    const double a = degrees * std::numbers::pi / 180.0;
    return page.at(static_cast<int>(std::floor(cx() + radius * std::cos(a))),
                   static_cast<int>(std::floor(cy() - radius * std::sin(a))));
  }

  // The radius along a ray: the last pixel of the colour seen from the
  // centre outwards.
  double radius_along(double degrees, int colour) const {
    double last = 0;
    for (double r = 0; r < 400; r += 0.5) {
      if (at_polar(degrees, r) == colour) last = r;
    }
    return last;
  }

  PixelPage page{640, 350};
  ChartLayer layer{page};
  ChartEnv env;
  std::vector<std::string> labels = {"Running", "Cycling", "Rowing", "Walking"};
};

// Slices start at 3 o'clock and go anticlockwise, each an angle in
// proportion to its value: 1, 2, 3 give 0..60, 60..180 and 180..360
// degrees.
TEST_F(ChartPie, SliceAnglesFollowTheValues) {
  ASSERT_EQ(draw({1, 2, 3}, {0, 0, 0}), kChartOk);
  const double r = radius_along(120, 10);
  ASSERT_GT(r, 50);
  for (int deg = 1; deg < 360; ++deg) {
    const bool near_edge =
        std::abs(deg - 60) < 3 || std::abs(deg - 180) < 3 || deg < 3 || deg > 357;
    if (near_edge) continue;
    const int want = deg < 60 ? 9 : deg < 180 ? 10 : 12;
    EXPECT_EQ(at_polar(deg, r * 0.6), want) << deg << " degrees";
  }
  EXPECT_NEAR(radius_along(300, 12), r, 1.5);  // round, not squeezed
}

TEST_F(ChartPie, ExplodedSliceMovesOut) {
  ASSERT_EQ(draw({1, 1, 1, 1}, {0, 0, 0, 0}), kChartOk);
  PixelPage flat = page;
  const double r = radius_along(225, 12);
  page.clear();
  ASSERT_EQ(draw({1, 1, 1, 1}, {1, 0, 0, 0}), kChartOk);
  EXPECT_NEAR(radius_along(225, 12), r, 0.5);  // the others stay where they were
  // Along the first slice's middle (45 degrees): its tip has left the
  // centre and its rim stands beyond the others'.
  EXPECT_EQ(at_polar(45, r * 0.04), 0);
  EXPECT_EQ(at_polar(45, r * 1.05), 9);
  std::swap(page, flat);  // back to the pie without the move
  EXPECT_EQ(at_polar(45, r * 0.04), 9);
  EXPECT_EQ(at_polar(45, r * 1.05), 0);
}

TEST_F(ChartPie, PercentagesAndNamesAreShown) {
  env.style = ChartStyle::kPiePercent;
  env.x_axis.colour = 11;
  env.legend.text_colour = 13;
  ASSERT_EQ(draw({1, 1, 2}, {0, 0, 0}), kChartOk);
  EXPECT_EQ(find_text(page, "25.0%", 11).size(), 2u);
  EXPECT_EQ(find_text(page, "50.0%", 11).size(), 1u);
  for (const char* name : {"Running", "Cycling", "Rowing"}) {
    EXPECT_EQ(find_text(page, name, 13).size(), 1u) << name;
  }
  EXPECT_TRUE(find_text(page, "Walking", 13).empty()) << "only the slices drawn are named";

  page.clear();
  env.style = ChartStyle::kPieNoPercent;
  ASSERT_EQ(draw({1, 1, 2}, {0, 0, 0}), kChartOk);
  EXPECT_TRUE(find_text(page, "50.0%", 11).empty());
}

// The exercise lists allow names of 24 characters; ten that differ only at
// the end must not read the same.
TEST_F(ChartPie, TheListsLongestNamesAreShownWhole) {
  env.legend.text_colour = 13;
  labels = {"SWIMMING - BREASTSTROKE1", "SWIMMING - BREASTSTROKE2", "Rowing"};
  ASSERT_EQ(draw({1, 1, 2}, {0, 0, 0}), kChartOk);
  for (const char* name : {"SWIMMING - BREASTSTROKE1", "SWIMMING - BREASTSTROKE2"}) {
    EXPECT_EQ(find_text(page, name, 13).size(), 1u) << name;
  }
}

TEST_F(ChartPie, ValuesThatCannotBeSlicesGetNone) {
  ASSERT_EQ(draw({1, -5, std::numeric_limits<double>::quiet_NaN(), 1}, {0, 0, 0, 0}), kChartOk);
  const double r = radius_along(90, 9);
  ASSERT_GT(r, 50);
  EXPECT_EQ(at_polar(170, r * 0.5), 9);
  EXPECT_EQ(at_polar(190, r * 0.5), 14);
  // Nowhere in the pie (the legend still names all four).
  for (int deg = 0; deg < 360; deg += 2) {
    for (double f = 0.05; f < 1.0; f += 0.05) {
      const int c = at_polar(deg, r * f);
      ASSERT_TRUE(c != 10 && c != 12) << deg << " degrees, radius " << f;
    }
  }
}

TEST_F(ChartPie, OnlyTheColoursAskedForAppear) {
  env.style = ChartStyle::kPiePercent;
  env.main_title = ChartText{"Average Last 30 Days, Calories", 1, true};
  env.chart_window = ChartWindowSpec{0, 0, 639, 321, 3, 5, true, 0};
  env.data_window.background = 0;
  env.legend.window = ChartWindowSpec{0, 0, 0, 0, 0, 5, true, 0};
  ChartPalette p = layer.get_palette();
  p[2].fill = FillMask{0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC};
  layer.set_palette(p);
  layer.set_display_aspect(4.0 / 3.0);
  ASSERT_EQ(draw({5, 3, 2, 1}, {1, 1, 1, 1}), kChartOk);
  const std::set<int> allowed = {0, 1, 3, 5, 9, 10, 12, 14, 15};
  for (int c : colours_in(page)) EXPECT_TRUE(allowed.count(c)) << "colour " << c;
}

TEST_F(ChartPie, RefusedRequests) {
  EXPECT_EQ(draw({0, 0, 0}, {}), kChartNoData);
  const std::vector<double> two = {1, 2};
  EXPECT_EQ(layer.chart_pie(env, labels, two, {}, 3), kChartBadCounts);
  EXPECT_EQ(layer.chart_pie(env, labels, two, {}, 0), kChartBadCounts);
  ChartEnv column;
  layer.chart_default(column, ChartType::kColumn, ChartStyle::kSideBySide);
  page.clear();
  EXPECT_EQ(layer.chart_pie(column, labels, two, {}, 2), kChartBadType);
  EXPECT_EQ(page, PixelPage(640, 350)) << "nothing drawn";
}

}  // namespace
}  // namespace norbix
