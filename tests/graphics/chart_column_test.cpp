#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/chart.h"
#include "graphics/chart_pixels.h"

namespace norbix {
namespace {

using chart_pixels::colours_in;
using chart_pixels::find_text;
using chart_pixels::text_at;

struct Box {
  int x1, y1, x2, y2;
};

// A run of pixel columns holding a colour: one bar.
struct Bar {
  // Both ends count, in columns and in rows: a bar one pixel wide has xa equal to xb.
  int xa, xb, top, bottom;
};

class ChartColumn : public ::testing::Test {
 protected:
  // The colours differ from one another because bars() knows a series by nothing else.
  static constexpr int kSeriesColours[4] = {9, 10, 12, 14};

  void SetUp() override { start(ChartType::kColumn, ChartStyle::kSideBySide); }

  // ASSERT_EQ leaves start() alone on failure, not the test that called it. Tests that need
  // another type or style call this a second time, before they set their axes.
  void start(ChartType type, ChartStyle style) {
    layer.chart_init();
    ASSERT_EQ(layer.chart_default(env, type, style), kChartOk);
    env.legend.place = LegendPlace::kBelow;
    ChartPalette p = layer.get_palette();
    // Series s is drawn with palette entry 1 + s, so series 0 takes entry 1; entry 0 is left as it
    // was.
    for (int s = 0; s < 4; ++s) p[1 + s].colour = kSeriesColours[s];
    layer.set_palette(p);
  }

  // Fixes the scale so that a value is also its share of the data window's height, with ticks at
  // 0, 0.25, 0.5, 0.75 and 1.
  void unit_axis() {
    env.y_axis.auto_scale = false;
    env.y_axis.scale_min = 0.0;
    env.y_axis.scale_max = 1.0;
    env.y_axis.tick_interval = 0.25;
    env.y_axis.labelled = false;
  }

  // Lays the series end to end in rows of 60, the row length passed on, so series s starts at
  // index 60 * s. For {{2, 1}, {3, 4}} the 3 lands at index 60. Shorter series are padded with
  // zeros, and points says how many entries of each row count.
  std::int16_t draw(const std::vector<std::vector<double>>& series, int points) {
    std::vector<double> values;
    for (const auto& s : series) {
      std::vector<double> row = s;
      row.resize(60, 0.0);
      values.insert(values.end(), row.begin(), row.end());
    }
    const std::vector<std::string> labels(series.size(), "series");
    return layer.chart_multi_series(env, categories, values, static_cast<int>(series.size()),
                                    points, 60, labels);
  }

  // The data window on the page, from the corners the drawing reported.
  Box data() const {
    // The data window is reported relative to the chart window, so the chart window's corner is
    // added to both of its corners.
    return Box{env.chart_window.x1 + env.data_window.x1, env.chart_window.y1 + env.data_window.y1,
               env.chart_window.x1 + env.data_window.x2, env.chart_window.y1 + env.data_window.y2};
  }

  // Rows grow downwards, so the scale's minimum falls on y2 and its maximum on y1; on a 0 to 1
  // scale, 0.25 lies a quarter of the height above y2. The result is not rounded, which is why
  // callers allow a pixel of difference. The two ends of the scale must differ.
  double row_for(double v) const {
    const Box d = data();
    return d.y2 - (v - env.y_axis.scale_min) / (env.y_axis.scale_max - env.y_axis.scale_min) *
                      (d.y2 - d.y1);
  }

  // The bars of a colour, left to right: runs of columns inside the data
  // window (from the top of the page down to the x axis) holding it.
  std::vector<Bar> bars(int colour) const {
    const Box d = data();
    std::vector<Bar> out;
    bool in = false;
    // The y axis column and the window's last column are left out. Rows start at the top of the
    // page, not of the window, so that a bar overshooting the window shows in its top.
    for (int x = d.x1 + 1; x < d.x2; ++x) {
      int top = -1;
      int bottom = -1;
      for (int y = 0; y < d.y2; ++y) {
        if (page.at(x, y) != colour) continue;
        if (top < 0) top = y;
        bottom = y;
      }
      // A column without the colour ends the run, and the next column holding it opens a new bar.
      // Bars of one colour that touch would therefore come out as one.
      if (top < 0) {
        in = false;
        continue;
      }
      if (!in) out.push_back(Bar{x, x, top, bottom});
      in = true;
      // Widens the bar to this column and keeps the extremes of all its columns. Gaps between top
      // and bottom go unnoticed.
      Bar& r = out.back();
      r.xb = x;
      r.top = std::min(r.top, top);
      r.bottom = std::max(r.bottom, bottom);
    }
    return out;
  }

  // The layer is built from the page, so the page must be declared before it.
  PixelPage page{640, 350};
  ChartLayer layer{page};
  ChartEnv env;
  // One blank label for each of the 60 places in a row.
  std::vector<std::string> categories = std::vector<std::string>(60, " ");
};

// All twelve values differ, so a bar drawn from the wrong series or point would stand at the wrong
// height.
TEST_F(ChartColumn, SideBySideBarsReachTheirValues) {
  unit_axis();
  const std::vector<std::vector<double>> values = {
      {0.1, 0.35, 0.6}, {0.85, 0.5, 0.25}, {1.0, 0.75, 0.05}, {0.45, 0.3, 0.95}};
  ASSERT_EQ(draw(values, 3), kChartOk);
  for (int s = 0; s < 4; ++s) {
    const std::vector<Bar> runs = bars(kSeriesColours[s]);
    ASSERT_EQ(runs.size(), 3u) << "series " << s;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(runs[k].top, row_for(values[s][k]), 1.0) << "series " << s << " point " << k;
      // Bars stand directly on the x axis, whose row is y2.
      EXPECT_EQ(runs[k].bottom, data().y2 - 1) << "series " << s << " point " << k;
    }
  }
  // Point 0 on the left; within a point the series in order.
  EXPECT_LT(bars(9)[0].xb, bars(10)[0].xa);
  EXPECT_LT(bars(14)[0].xb, bars(9)[1].xa);
}

// A value above the scale's maximum stops at the data window's top; one
// below its minimum shows nothing under the x axis.
TEST_F(ChartColumn, ValuesBeyondTheScale) {
  unit_axis();
  env.main_title.text = "stays clear of the titles";
  env.sub_title.text = "with a bar that overshoots";
  ASSERT_EQ(draw({{1.08}, {-0.3}}, 1), kChartOk);
  const std::vector<Bar> high = bars(9);
  ASSERT_EQ(high.size(), 1u);
  EXPECT_EQ(high[0].top, data().y1);
  EXPECT_TRUE(bars(10).empty());
  // bars() stops above the x axis, so the axis row and the 19 rows below it are searched here for
  // the second series' colour.
  for (int y = data().y2; y < data().y2 + 20; ++y) {
    for (int x = data().x1; x <= data().x2; ++x) ASSERT_NE(page.at(x, y), 10) << x << "," << y;
  }
}

// A bar above Hi is not the same as a bar exactly at Hi: it is broken
// near the top (a gap of the background across it); the same below Lo.
TEST_F(ChartColumn, BarsCutOffByTheScaleAreBroken) {
  unit_axis();
  env.y_axis.scale_min = -1.0;
  ASSERT_EQ(draw({{1.5, 1.0, -1.5, -1.0}}, 4), kChartOk);
  const std::vector<Bar> runs = bars(9);
  ASSERT_EQ(runs.size(), 4u);
  const auto gap_in = [&](const Bar& b, int y_from, int y_to) {
    const int x = (b.xa + b.xb) / 2;
    for (int y = y_from; y <= y_to; ++y) {
      if (page.at(x, y) != 9) return true;
    }
    return false;
  };
  const Box d = data();
  EXPECT_TRUE(gap_in(runs[0], d.y1, d.y1 + 8)) << "above Hi: broken";
  EXPECT_FALSE(gap_in(runs[1], d.y1 + 1, d.y1 + 8)) << "at Hi: whole";
  EXPECT_TRUE(gap_in(runs[2], d.y2 - 9, d.y2 - 1)) << "below Lo: broken";
  EXPECT_FALSE(gap_in(runs[3], d.y2 - 9, d.y2 - 2)) << "at Lo: whole";
}

// A line's point beyond the scale sits on the edge with an arrow beyond it.
TEST_F(ChartColumn, LinePointsBeyondTheScaleGetAnArrow) {
  start(ChartType::kLine, ChartStyle::kPointsAndLines);
  unit_axis();
  ASSERT_EQ(draw({{0.5, 1.5, 0.5}}, 3), kChartOk);
  const Box d = data();
  int above = 0;
  for (int y = d.y1 - 4; y < d.y1; ++y) {
    for (int x = d.x1; x <= d.x2; ++x) above += page.at(x, y) == 9;
  }
  EXPECT_GE(above, 4) << "an arrow above the window's top";
  page.clear();
  ASSERT_EQ(draw({{0.5, 1.0, 0.5}}, 3), kChartOk);
  int at_hi = 0;
  for (int y = d.y1 - 4; y < d.y1 - 2; ++y) {
    for (int x = d.x1; x <= d.x2; ++x) at_hi += page.at(x, y) == 9;
  }
  EXPECT_EQ(at_hi, 0) << "a point exactly at Hi has no arrow";
}

// Numbers that cannot be drawn are drawn as 0, and neither they nor an
// axis without a usable tick stop the chart from being drawn.
TEST_F(ChartColumn, ValuesThatAreNotNumbersShowAsZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ASSERT_EQ(draw({{nan, 2.0, -inf}, {5.0, 1.0, inf}}, 3), kChartOk);
  // Counted as 0, the infinities and the NaN leave 5 as the largest value.
  EXPECT_DOUBLE_EQ(env.y_axis.scale_max, 5.0);
  EXPECT_EQ(bars(9).size(), 1u);   // only the 2 at the middle point
  EXPECT_EQ(bars(10).size(), 2u);  // 5 and 1; the infinity is not drawn
  // Starts from an empty page, so that the bars found next come from the next drawing.
  page.clear();
  ASSERT_EQ(draw({{1e300, -1e300}}, 2), kChartOk);
  EXPECT_TRUE(std::isfinite(env.y_axis.scale_max));
  EXPECT_TRUE(std::isfinite(env.y_axis.scale_min));
  EXPECT_EQ(bars(9).size(), 2u);  // one up from 0, one down
  page.clear();
  env.y_axis.auto_scale = false;
  // The scale still holds what the last drawing wrote. Across a spread of 2e300, steps of 1e-9
  // would make 2e309 ticks, more than a double can express, so ticks cannot simply be counted out.
  for (const double tick : {0.0, -1.0, nan, 1e-9}) {
    env.y_axis.tick_interval = tick;
    EXPECT_EQ(draw({{0.5}}, 1), kChartOk) << tick;
  }
}

TEST_F(ChartColumn, StackedBarsAddUp) {
  start(ChartType::kColumn, ChartStyle::kStacked);
  env.y_axis.auto_scale = false;
  env.y_axis.scale_min = 0.0;
  env.y_axis.scale_max = 10.0;
  env.y_axis.tick_interval = 2.0;
  // The running totals are 2, 5 and 9 at the first point and 1, 5 and 5 at the second; each piece
  // should end at its total.
  ASSERT_EQ(draw({{2, 1}, {3, 4}, {4, 0}}, 2), kChartOk);
  const std::vector<Bar> a = bars(9);
  const std::vector<Bar> b = bars(10);
  const std::vector<Bar> c = bars(12);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  ASSERT_EQ(c.size(), 1u);  // the third series is 0 at the second point
  EXPECT_NEAR(a[0].top, row_for(2), 1.0);
  EXPECT_EQ(b[0].bottom, a[0].top - 1);  // pieces meet without a gap or overlap
  EXPECT_NEAR(b[0].top, row_for(5), 1.0);
  EXPECT_EQ(c[0].bottom, b[0].top - 1);
  EXPECT_NEAR(c[0].top, row_for(9), 1.0);
  EXPECT_NEAR(a[1].top, row_for(1), 1.0);
  EXPECT_NEAR(b[1].top, row_for(5), 1.0);
  EXPECT_EQ(a[0].xa, b[0].xa);  // one bar, not side by side
  EXPECT_EQ(a[0].xb, c[0].xb);
}

// An automatic axis takes round numbers around the stacked totals, shows
// them at its ticks and tells the caller what it chose.
TEST_F(ChartColumn, AutomaticAxisShowsItsNumbers) {
  start(ChartType::kColumn, ChartStyle::kStacked);
  // The scale has to reach the largest total, 2 + 3 + 4 = 9, and not just the largest value, 4;
  // steps of 2 take it to 10.
  ASSERT_EQ(draw({{2, 1}, {3, 4}, {4, 0}}, 2), kChartOk);
  EXPECT_TRUE(env.y_axis.auto_scale);
  EXPECT_DOUBLE_EQ(env.y_axis.scale_min, 0.0);
  EXPECT_DOUBLE_EQ(env.y_axis.scale_max, 10.0);
  EXPECT_DOUBLE_EQ(env.y_axis.tick_interval, 2.0);
  EXPECT_EQ(env.y_axis.decimals, 0);
  EXPECT_NEAR(bars(12)[0].top, row_for(9), 1.0);
  const Box d = data();
  // Each number ends just left of the axis, level with its tick.
  for (const std::string number : {"0", "2", "4", "6", "8", "10"}) {
    const double v = std::stod(number);
    int matches = 0;
    for (const auto& at : find_text(page, number, env.y_axis.colour)) {
      // Glyphs are 8 pixels wide and centred on their row 3. Position matters as well as text: the
      // last digit of "10" ends where "0" does, and only the row tells them apart.
      const int right = at.x + 8 * static_cast<int>(number.size());
      if (right < d.x1 && right >= d.x1 - 6 && std::fabs(at.y + 3 - row_for(v)) <= 1.0) ++matches;
    }
    EXPECT_EQ(matches, 1) << number;
  }
}

TEST_F(ChartColumn, LinesJoinPointsMarkedWithThePlotCharacter) {
  struct Case {
    std::uint16_t style;
    bool joined;
  };
  // All style bits set draws an unbroken line, none set draws no line, and the marks must appear
  // either way.
  for (const Case c : {Case{0xFFFF, true}, Case{0x0000, false}}) {
    page.clear();
    start(ChartType::kLine, ChartStyle::kPointsAndLines);
    unit_axis();
    ChartPalette p = layer.get_palette();
    p[1].plot_char = '+';
    p[1].line_style = c.style;
    layer.set_palette(p);
    env.legend.shown = false;
    ASSERT_EQ(draw({{0.25, 0.75}}, 2), kChartOk);
    const auto marks = find_text(page, "+", 9);
    // An unbroken line adds pixels to each glyph's cell, so an exact search no longer finds the
    // mark; the search for crosses below still does.
    ASSERT_EQ(marks.size(), c.joined ? 0u : 2u) << "a line runs through each joined mark";
    const Box d = data();
    // The marks' centres, found from the glyph's centre pixel (3, 3).
    std::vector<int> xs, ys;
    for (int x = d.x1 + 1; x < d.x2; ++x) {
      for (int y = d.y1 - 10; y < d.y2; ++y) {
        // A centre is a lit pixel with lit pixels two away on all four sides, which a line through
        // the mark cannot spoil.
        const bool cross = page.at(x, y) == 9 && page.at(x - 2, y) == 9 && page.at(x + 2, y) == 9 &&
                           page.at(x, y - 2) == 9 && page.at(x, y + 2) == 9;
        if (cross) {
          xs.push_back(x);
          ys.push_back(y);
        }
      }
    }
    ASSERT_GE(xs.size(), 2u);
    const int x0 = xs.front(), y0 = ys.front(), x1 = xs.back(), y1 = ys.back();
    EXPECT_NEAR(y0, row_for(0.25), 1.0);
    EXPECT_NEAR(y1, row_for(0.75), 1.0);
    // Halfway between the marks the line should be near the row worked out by interpolation; one
    // row either side is allowed for rounding.
    const int mx = (x0 + x1) / 2;
    const int my = static_cast<int>(std::lround(y0 + (y1 - y0) * double(mx - x0) / (x1 - x0)));
    bool lit = false;
    for (int y = my - 1; y <= my + 1; ++y) lit = lit || page.at(mx, y) == 9;
    EXPECT_EQ(lit, c.joined) << "style " << c.style;
  }
}

TEST_F(ChartColumn, DataWindowCornersAreReportedRelativeToTheChartWindow) {
  // Each region has its own colour: 7 at the chart window's corner, 1 inside the data window, 15
  // for the axes and 0 around them. The window is 600 by 321 pixels, hence the limits on the
  // relative corners.
  env.chart_window = ChartWindowSpec{20, 10, 619, 330, 0, 7, true, 0};
  env.data_window.background = 1;
  env.x_axis.colour = 15;
  env.y_axis.colour = 15;
  unit_axis();
  ASSERT_EQ(draw({{0.0}}, 1), kChartOk);
  EXPECT_GT(env.data_window.x1, 0);
  EXPECT_GT(env.data_window.y1, 0);
  EXPECT_LT(env.data_window.x2, 600);
  EXPECT_LT(env.data_window.y2, 320);
  const Box d = data();
  const int my = (d.y1 + d.y2) / 2;
  const int mx = (d.x1 + d.x2) / 2;
  EXPECT_EQ(page.at(d.x1, my), 15);  // the y axis on the left edge
  EXPECT_EQ(page.at(mx, d.y2), 15);  // the x axis on the bottom edge
  EXPECT_EQ(page.at(d.x1 + 1, d.y1), 1);
  EXPECT_EQ(page.at(d.x2, d.y2 - 1), 1);
  EXPECT_EQ(page.at(d.x2 + 1, my), 0);
  EXPECT_EQ(page.at(mx, d.y1 - 1), 0);
  EXPECT_EQ(page.at(19, 9), 0);  // nothing outside the chart window
  EXPECT_EQ(page.at(20, 10), 7);
}

TEST_F(ChartColumn, LabelLandsWhereAsked) {
  env.chart_window = ChartWindowSpec{20, 10, 619, 330, 0, 7, true, 0};
  ASSERT_EQ(layer.chart_label(env, 40, 30, 14, "Hi"), kChartOk);
  // The label's position counts from the chart window's corner: 20 + 40 = 60 and 10 + 30 = 40.
  EXPECT_TRUE(text_at(page, 60, 40, "Hi", 14));
  EXPECT_EQ(find_text(page, "Hi", 14).size(), 1u);
}

TEST_F(ChartColumn, CategoryLabelsStandUnderTheirTicks) {
  unit_axis();
  env.x_axis.tick_interval = 10;
  env.x_axis.colour = 15;
  for (int i = 1; i <= 6; ++i) categories[i * 10 - 1] = " " + std::to_string(i * 10);
  ASSERT_EQ(draw({std::vector<double>(60, 0.5)}, 60), kChartOk);
  const Box d = data();
  // The width inside the axis is shared equally by 60 points, and point n is centred n - 0.5
  // shares along: point 10 sits 9.5 shares in. Two glyphs make 16 pixels, so the text's middle is
  // 8 right of its start.
  const double cat_w = (d.x2 - d.x1 - 1) / 60.0;
  for (int i = 1; i <= 6; ++i) {
    const auto found = find_text(page, std::to_string(i * 10), 15);
    ASSERT_EQ(found.size(), 1u) << i * 10;
    EXPECT_GT(found[0].y, d.y2);
    const double centre = d.x1 + 1 + (i * 10 - 0.5) * cat_w;
    EXPECT_NEAR(found[0].x + 8, centre, 2.0) << i * 10;
  }
}

// Antialiasing would blend colours into others; a chart must leave only
// the colours it was given.
TEST_F(ChartColumn, OnlyTheColoursAskedForAppear) {
  for (const ChartType type : {ChartType::kColumn, ChartType::kLine}) {
    page.clear();
    start(type, type == ChartType::kLine ? ChartStyle::kPointsAndLines : ChartStyle::kSideBySide);
    ChartPalette p = layer.get_palette();
    const FillMask masks[4] = {kSolidFill,
                               {0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC},
                               {0xFF, 0x99, 0x66, 0x33, 0x33, 0x66, 0x99, 0xFF},
                               {0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33}};
    for (int s = 0; s < 4; ++s) p[1 + s].fill = masks[s];
    layer.set_palette(p);
    env.main_title = ChartText{"Monthly Averages", 1, true};
    env.sub_title = ChartText{"A User 01/02/24", 1, true};
    env.x_axis.title = ChartText{"<  Most Recent   Oldest  >", 2, true};
    env.y_axis.title = ChartText{"RANGE is Below", 2, true};
    env.x_axis.colour = env.y_axis.colour = 2;
    env.chart_window = ChartWindowSpec{0, 0, 639, 321, 3, 5, true, 0};
    env.legend.window = ChartWindowSpec{0, 0, 0, 0, 0, 5, true, 0};
    std::vector<std::vector<double>> values(4);
    for (int s = 0; s < 4; ++s) {
      // The values stay between 0.05 and 0.95, and s shifts each wave so that the series cross.
      for (int k = 0; k < 30; ++k) values[s].push_back(0.5 + 0.45 * std::sin(k * 0.4 + s));
    }
    ASSERT_EQ(draw(values, 30), kChartOk);
    // The check runs one way: a colour outside the set fails, while one in it need not appear.
    const std::set<int> allowed = {0, 1, 2, 3, 5, 7, 9, 10, 12, 14, 15};
    for (int c : colours_in(page)) {
      EXPECT_TRUE(allowed.count(c)) << "colour " << c << " in chart type " << int(type);
    }
  }
}

// In black and white the series cannot differ in colour: the default
// palette gives them fill patterns.
TEST(ChartColumnMono, TwoColourPageTellsSeriesApartByPattern) {
  PixelPage page(640, 350, 2);
  ChartLayer layer(page);
  ChartEnv env;
  layer.chart_default(env, ChartType::kColumn, ChartStyle::kSideBySide);
  env.y_axis.auto_scale = false;
  env.y_axis.scale_min = 0;
  env.y_axis.scale_max = 1;
  // Both values reach the top of the scale, so both bars cover the rows compared below.
  const std::vector<double> values = {1.0, 1.0};
  const std::vector<std::string> labels = {"A", "B"};
  ASSERT_EQ(layer.chart_multi_series(env, {}, values, 2, 1, 1, labels), kChartOk);
  EXPECT_EQ(colours_in(page), (std::set<int>{0, 15}));
  const FillMask solid = layer.get_palette()[1].fill;
  const FillMask second = layer.get_palette()[2].fill;
  ASSERT_NE(solid, second);
  // Columns of the data window that follow the first series' pattern, and
  // the second's, over rows that both bars cover.
  const int x1 = env.data_window.x1;
  const int x2 = env.data_window.x2;
  const int y2 = env.data_window.y2;
  // The pattern is anchored to the page: the row is y % 8 and the highest bit belongs to x % 8 ==
  // 0, so x = 10 reads bit 5. All 32 rows, four pattern heights, must agree. The data window's
  // corners serve as page positions here, which needs a chart window starting at 0, 0.
  const auto follows = [&](int x, const FillMask& m) {
    for (int y = y2 - 40; y < y2 - 8; ++y) {
      const bool bit = (m[y % 8] >> (7 - x % 8)) & 1;
      if ((page.at(x, y) == 15) != bit) return false;
    }
    return true;
  };
  int first_cols = 0;
  int second_cols = 0;
  for (int x = x1 + 1; x < x2; ++x) {
    if (follows(x, solid)) ++first_cols;
    // A column where the two masks agree in every row would fit both, so it counts for the first
    // series only.
    if (follows(x, second) && !follows(x, solid)) ++second_cols;
  }
  EXPECT_GT(first_cols, 20);
  EXPECT_GT(second_cols, 20);
}

TEST_F(ChartColumn, CountsThatDoNotFitAreRefused) {
  struct Case {
    const char* name;
    int series, points, row_length;
    std::size_t values;
  };
  // Each case breaks one rule: 10 points exceed a row of 5, and 4 rows of 60 need 240 values, not
  // 200.
  const Case cases[] = {
      {"row shorter than the points", 1, 10, 5, 60},
      {"too few values for the series", 4, 60, 60, 200},
      {"negative series count", -1, 10, 60, 60},
      {"negative point count", 1, -1, 60, 60},
  };
  for (const Case& c : cases) {
    const std::vector<double> values(c.values, 0.5);
    EXPECT_EQ(
        layer.chart_multi_series(env, categories, values, c.series, c.points, c.row_length, {}),
        kChartBadCounts)
        << c.name;
  }
  ChartEnv pie;
  layer.chart_default(pie, ChartType::kPie, ChartStyle::kPiePercent);
  const std::vector<double> values(60, 0.5);
  // The counts are valid here, so the type alone causes the refusal.
  EXPECT_EQ(layer.chart_multi_series(pie, categories, values, 1, 60, 60, {}), kChartBadType);
  // Comparing with a fresh page covers all the refused calls above at once.
  EXPECT_EQ(page, PixelPage(640, 350)) << "nothing drawn";
}

TEST(ChartDefaults, StyleMustBelongToTheType) {
  PixelPage page(640, 200);
  ChartLayer layer(page);
  ChartEnv env;
  // A refused style still leaves the settings usable: the type is taken and the style falls back
  // to one that suits it.
  EXPECT_EQ(layer.chart_default(env, ChartType::kLine, ChartStyle::kStacked), kChartBadStyle);
  EXPECT_EQ(env.type, ChartType::kLine);
  EXPECT_EQ(env.style, ChartStyle::kPointsAndLines);
  EXPECT_EQ(layer.chart_default(env, ChartType::kColumn, ChartStyle::kStacked), kChartOk);
  // The default window ends at the page's last column and row, here 640 - 1 and 200 - 1.
  EXPECT_EQ(env.chart_window.x2, 639);
  EXPECT_EQ(env.chart_window.y2, 199);
}

}  // namespace
}  // namespace norbix
