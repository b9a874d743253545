// Charts in the graphics display modes, read back from the display's pixel
// page and its character output: the Hi/Lo marks, the colour schemes and
// pattern settings, the chart window above the key line, the notices of
// charts without enough parameters, and damaged counts.
#include "charts/chart_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chart_draw_fixture.h"
#include "graphics/chart_pixels.h"

namespace norbix::testing {
namespace {

using chart_pixels::colours_in;
using chart_pixels::find_text;
using chart_pixels::Pos;
using charts::draw_chart;

const std::string kColumnKeys =
    "  F10=Finished   ↓↑=Next or Previous Chart   F5=Change Colors   F6=Pattern";
const std::string kPieKeys =
    "        F10=Finished        F5=Change Colors        F6=Change Pattern";

// The data window of a side-by-side or line chart as the user finds it:
// "Hi" stands 15 pixels left of the value axis and 4 above its top, "Lo"
// 6 above its bottom.
struct DataWindow {
  Pos hi;
  Pos lo;
  int x1, y1, y2;
};

struct Span {
  int colour;
  int xa, xb;
};

class ChartDraw : public ChartDrawTest {
 protected:
  ChartDraw() { use_mode(16); }

  const PixelPage& page() const { return *display.page(); }

  void draw() { draw_chart(program, state); }

  // The "H" of "Hi" and the "L" of "Lo" in the axis colour (the second
  // letters touch the axis, so the first ones are looked for).
  std::optional<DataWindow> data_window(int axis_colour) const {
    const std::vector<Pos> h = find_text(page(), "H", axis_colour);
    const std::vector<Pos> l = find_text(page(), "L", axis_colour);
    if (h.size() != 1 || l.size() != 1) return std::nullopt;
    return DataWindow{h[0], l[0], h[0].x + 15, h[0].y + 4, l[0].y + 6};
  }

  // The highest pixel row holding colour c right of x, from the row `from`
  // (below the titles) to above the row `below` (the legend is below the
  // chart), or -1.
  int top_of(int c, int x, int below, int from = 0) const {
    for (int y = from; y < below; ++y) {
      for (int xx = x; xx < page().width(); ++xx) {
        if (page().at(xx, y) == c) return y;
      }
    }
    return -1;
  }

  // Runs of one colour along row y from x1 to x2, the colour `skip` left out.
  std::vector<Span> runs(int y, int x1, int x2, int skip) const {
    std::vector<Span> out;
    for (int x = x1; x <= x2; ++x) {
      const int c = page().at(x, y);
      if (!out.empty() && out.back().colour == c && out.back().xb == x - 1) {
        out.back().xb = x;
      } else {
        out.push_back(Span{c, x, x});
      }
    }
    std::erase_if(out, [skip](const Span& r) { return r.colour == skip; });
    return out;
  }

  // The right end of the x axis: where row y2 stops being axis coloured.
  int axis_end(const DataWindow& d, int axis_colour) const {
    int x = d.x1;
    while (x + 1 < page().width() && page().at(x + 1, d.y2) == axis_colour) ++x;
    return x;
  }

  int count(int c, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += page().at(x, y) == c ? 1 : 0;
    }
    return n;
  }
};

TEST_F(ChartDraw, KeyLineOnTheLastTextRow) {
  struct Case {
    const char* what;
    bool pie;
    int count;
    const std::string& keys;
  };
  const Case cases[] = {
      {"column chart", false, 2, kColumnKeys},
      {"column chart without parameters", false, 0, kColumnKeys},
      {"pie", true, 3, kPieKeys},
      {"pie of one slice", true, 1, kPieKeys},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    display.clear_screen();
    if (c.pie) {
      pie_chart(std::vector<double>(static_cast<std::size_t>(c.count), 1.0));
    } else {
      column_chart(kSideBySide, std::vector<double>(static_cast<std::size_t>(c.count), 0.5), 12);
    }
    draw();
    EXPECT_EQ(text_row(24), c.keys);
    EXPECT_EQ(text_colour(24, 2), 4);
    EXPECT_EQ(text_colour(24, 70), 4);
  }
}

TEST_F(ChartDraw, ChartWindowLeavesTheTwoBottomTextRowsFree) {
  struct Case {
    int mode;
    int bottom;  // the chart window's last pixel row
    int cell;    // pixel rows of a text row
  };
  for (const Case c : {Case{16, 321, 14}, Case{14, 183, 8}}) {
    SCOPED_TRACE(c.mode);
    use_mode(c.mode);
    column_chart(kSideBySide, {0.5, 1.2}, 24);
    draw();
    // Scheme 0 borders the chart window in colour 1.
    EXPECT_EQ(page().at(0, c.bottom), 1);
    EXPECT_EQ(page().at(320, c.bottom), 1);
    EXPECT_EQ(page().at(639, c.bottom), 1);
    EXPECT_EQ(count(0, 0, c.bottom + 1, 639, 24 * c.cell - 1), 640 * (24 * c.cell - c.bottom - 1))
        << "text row 23 is not clear";
    EXPECT_EQ(text_row(24), kColumnKeys);
  }
}

TEST_F(ChartDraw, HiAndLoMarkTheEndsOfTheValueAxisExceptOnStackedCharts) {
  struct Case {
    const char* what;
    int style;
    bool marked;
  };
  for (const Case c : {Case{"side by side", kSideBySide, true}, Case{"line", kLineStyle, true},
                       Case{"stacked", kStacked, false}}) {
    SCOPED_TRACE(c.what);
    display.clear_screen();
    column_chart(c.style, {0.25, 0.5}, 24);
    draw();
    const std::optional<DataWindow> d = data_window(15);
    ASSERT_EQ(d.has_value(), c.marked);
    if (!d) continue;
    EXPECT_LT(d->hi.y, d->lo.y);
    EXPECT_EQ(d->hi.x, d->lo.x);
    // The axis runs from beside "Hi" down to beside "Lo", where the x axis
    // starts.
    EXPECT_EQ(page().at(d->x1, d->y1), 15);
    EXPECT_NE(page().at(d->x1, d->y1 - 1), 15);
    EXPECT_EQ(page().at(d->x1, (d->y1 + d->y2) / 2), 15);
    EXPECT_EQ(page().at(d->x1, d->y2), 15);
    EXPECT_EQ(page().at(d->x1 + 40, d->y2), 15);
    EXPECT_NE(page().at(d->x1 + 40, d->y2 - 1), 15);
  }
}

TEST_F(ChartDraw, ValuesWithinTheirLimitsStayBetweenLoAndHi) {
  // Scheme 0: A 14, B 11, C 12.
  column_chart(kSideBySide, {1.0, 1.6, 0.5}, 3);
  draw();
  const std::optional<DataWindow> d = data_window(15);
  ASSERT_TRUE(d);
  // Series A's colour is the titles' too: looked for below them.
  EXPECT_EQ(top_of(14, d->x1 + 1, d->y2, d->y1 - 8), d->y1) << "the high limit reaches Hi";
  EXPECT_EQ(top_of(11, d->x1 + 1, d->y2), d->y1) << "above the high limit stops at Hi";
  EXPECT_NEAR(top_of(12, d->x1 + 1, d->y2), (d->y1 + d->y2) / 2.0, 1.0);
  int a = d->x1 + 1;
  while (a < 639 && page().at(a, d->y1) != 14) ++a;
  EXPECT_EQ(page().at(a, d->y2 - 1), 14) << "bars stand on the x axis";
}

// Series beyond their limits stay in the data window: bars stop at Hi,
// lines run along Hi (or Lo) and on, so that every series with a legend is
// drawn; nothing of them reaches the titles.
TEST_F(ChartDraw, ValuesBeyondTheLimitsAreDrawnAtTheDataWindowsEdge) {
  // Scheme 0: A 14 (far above Hi), B 11 (below Lo), C 12 (inside).
  for (const int style : {kSideBySide, kLineStyle}) {
    SCOPED_TRACE(style);
    display.clear_screen();
    column_chart(style, {2.5, -0.4, 0.5}, 30);
    draw();
    const std::optional<DataWindow> d = data_window(15);
    ASSERT_TRUE(d);
    const int right = axis_end(*d, 15);
    // (Series A's colour 14 is the titles' too: looked for below them.)
    for (const int colour : {14, 11, 12}) {
      EXPECT_EQ(count(colour, 0, d->y1 - 8, 639, d->y1 - 5), 0) << colour << " above the window";
    }
    if (style == kSideBySide) {
      EXPECT_EQ(top_of(14, d->x1 + 1, d->y2, d->y1 - 8), d->y1) << "the bar stops at Hi";
      EXPECT_EQ(count(11, d->x1, d->y1, right, d->y2), 0) << "no bar below Lo";
    } else {
      // The line along Hi across the window, and along Lo.
      EXPECT_GT(count(14, d->x1, d->y1, right, d->y1 + 4), (right - d->x1) * 3 / 4);
      EXPECT_GT(count(11, d->x1, d->y2 - 4, right, d->y2 + 3), (right - d->x1) / 2);
    }
    EXPECT_GT(count(12, d->x1, d->y1, right, d->y2), 0);
  }
}

// The upward "RANGE is Below" beside the data window stays between its top
// and its bottom, on the 200-row pages too (where it is taller than the
// window in one line).
TEST_F(ChartDraw, ValueAxisTitleFitsBesideTheDataWindow) {
  for (const int mode : {16, 14, 6}) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    column_chart(kSideBySide, {0.5, 0.7, 0.9, 0.2}, 30);
    draw();
    const std::optional<DataWindow> d = data_window(15);
    ASSERT_TRUE(d);
    // Left of the "Hi" and "Lo" marks only the title is drawn.
    const int strip = d->x1 - 16;
    EXPECT_GT(count(15, 2, d->y1, strip, d->y2), 0) << "the title is there";
    EXPECT_EQ(count(15, 2, 3, strip, d->y1 - 1), 0) << "above the data window";
    EXPECT_EQ(count(15, 2, d->y2 + 1, strip, d->y2 + 10), 0) << "below it";
  }
}

// Modes 4 and 5 each draw in their own four colours: light cyan, light
// magenta and white, or three shades of grey, on black.
TEST_F(ChartDraw, FourColourModesDrawInTheirOwnFourColours) {
  const std::set<int> own[] = {{0, 11, 13, 15}, {0, 7, 8, 15}};
  std::vector<PixelPage> pictures;
  for (const int mode : {4, 5}) {
    use_mode(mode);
    for (const bool pie : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << (pie ? " pie" : " columns"));
      display.clear_screen();
      if (pie) {
        pie_chart({1.0, 2.0, 3.0, 4.0, 5.0});
      } else {
        column_chart(kSideBySide, {0.5, 0.7, 0.9, 0.2}, 30);
      }
      draw();
      const std::set<int> used = colours_in(page());
      const std::set<int>& allowed = own[mode == 4 ? 0 : 1];
      EXPECT_TRUE(std::includes(allowed.begin(), allowed.end(), used.begin(), used.end()))
          << used.size() << " colours";
      EXPECT_EQ(used.size(), 4u);
      pictures.push_back(page());
    }
  }
  EXPECT_FALSE(pictures[0] == pictures[2]);
  EXPECT_FALSE(pictures[1] == pictures[3]);
}

// On the 320-pixel page the legends keep their ranges whole, the x axis
// title its two ends, the key line its keys in 40 columns, and a pie with
// long slice names beside it a sensible size.
TEST_F(ChartDraw, TheNarrowPageFitsItsTexts) {
  use_mode(4);
  column_chart(kSideBySide, {0.5, 0.7}, 30);
  state.legends[0] = "A Body Weight         (NO. 21)      Range 2 to 259";
  state.legends[1] = "B SWIMMING - FREESTYLE(NO. 07)  CAL   Range 0 to 12000";
  draw();
  // Legends and axis titles in white (15 and the axis colour 15).
  for (const char* text : {"A Body Weight", "2-259", "0-12000", "<", "Recent", "Oldest", ">"}) {
    const std::vector<Pos> at = find_text(page(), text, 15);
    ASSERT_EQ(at.size(), 1u) << text;
    EXPECT_LE(at[0].x + 8 * static_cast<int>(std::string_view(text).size()), 316) << text;
  }
  EXPECT_EQ(text_row(24), at_cols({{0, "F10=Finish ↓↑=Chart F5=Colors F6=Pattern"}}));

  display.clear_screen();
  pie_chart({1.0, 2.0});
  state.slice_labels[0] = "SWIMMING - FREESTYLE";
  state.slice_labels[1] = "CYCLING - ROAD";
  draw();
  EXPECT_EQ(text_row(24), at_cols({{0, "  F10=Finished  F5=Colors  F6=Pattern"}}));
  // The slices in light cyan and light magenta, left of the legend.
  int x1 = 320, x2 = -1;
  for (int y = 30; y < 184; ++y) {
    for (int x = 0; x < 213; ++x) {
      const int c = page().at(x, y);
      if (c != 11 && c != 13) continue;
      x1 = std::min(x1, x);
      x2 = std::max(x2, x);
    }
  }
  EXPECT_GE(x2 - x1 + 1, 80) << "the pie's width on a page 320 wide";
}

// Contrast ratio of two EGA colours' luminances (1: the same, 21: black
// and white).
double contrast(int a, int b) {
  const auto lum = [](int c) {
    const Rgb& rgb = kEgaColours[static_cast<std::size_t>(c)];
    double out = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    const std::uint8_t values[3] = {rgb.r, rgb.g, rgb.b};
    for (int i = 0; i < 3; ++i) {
      const double s = values[i] / 255.0;
      out += weights[i] * (s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
    }
    return out;
  };
  const double la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The titles are drawn in palette entry 1, series A's colour, and every
// pixel of their strokes stands out from the pixels beside it, in all five
// schemes (dark blue on black was nearly invisible in schemes 1 and 4).
TEST_F(ChartDraw, TitlesTakeSeriesAsColourAndStandOutInEveryScheme) {
  const int series_a[] = {14, 4, 15, 4, 7};
  for (const bool pie : {false, true}) {
    for (int scheme = 0; scheme < 5; ++scheme) {
      SCOPED_TRACE(::testing::Message() << (pie ? "pie" : "columns") << ", scheme " << scheme);
      program.colour_scheme = scheme;
      display.clear_screen();
      if (pie) {
        pie_chart({1.0, 2.0, 3.0});
      } else {
        column_chart(kSideBySide, {0.5, 0.5}, 12);
      }
      draw();
      const int colour = series_a[scheme];
      const std::vector<Pos> title = find_text(page(), state.title, colour);
      ASSERT_EQ(title.size(), 1u);
      ASSERT_EQ(find_text(page(), state.subtitle, colour).size(), 1u);
      double worst = 21.0;
      const int width = static_cast<int>(state.title.size()) * 8;
      for (int y = title[0].y - 1; y <= title[0].y + 8; ++y) {
        for (int x = title[0].x - 1; x <= title[0].x + width; ++x) {
          if (page().at(x, y) != colour) continue;
          for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int beside = page().at(x + dx, y + dy);
            if (beside != colour) worst = std::min(worst, contrast(colour, beside));
          }
        }
      }
      EXPECT_GE(worst, 2.5);
    }
  }
}

TEST_F(ChartDraw, SixteenColourModesTakeTheSchemesColours) {
  struct Case {
    int scheme;
    std::vector<int> bars;  // series A..D
    int background, border, axes;
  };
  const Case cases[] = {
      {0, {14, 11, 12, 10}, 10, 1, 15}, {1, {4, 14, 2, 1}, 0, 12, 2},
      {2, {15, 3, 14, 2}, 13, 12, 2},   {3, {4, 2, 15, 5}, 15, 11, 5},
      {4, {7, 14, 3, 5}, 0, 14, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    program.colour_scheme = c.scheme;
    display.clear_screen();
    column_chart(kSideBySide, {0.5, 0.5, 0.5, 0.5}, 1);
    draw();
    EXPECT_EQ(page().at(0, 0), c.border);
    EXPECT_EQ(page().at(1, 1), c.background);
    const std::optional<DataWindow> d = data_window(c.axes);
    ASSERT_TRUE(d);
    std::vector<int> bars;
    // The data window's background is 0 in every scheme.  A series about
    // as dark as it (scheme 1's blue D) has a one-pixel edge of grey (the
    // bars end at the middle row: a row below it).
    int edges = 0;
    for (const Span& r : runs((d->y1 + d->y2) / 2 + 4, d->x1 + 1, axis_end(*d, c.axes) - 1, 0)) {
      if (r.xb == r.xa && r.colour == 7) {
        ++edges;
        continue;
      }
      bars.push_back(r.colour);
    }
    EXPECT_EQ(bars, c.bars);
    EXPECT_EQ(edges, c.scheme == 1 ? 2 : 0);
  }
}

TEST_F(ChartDraw, PieSlicesBeyondTheFourSeriesTakeTheColoursTheSchemeLeavesFree) {
  // Fifteen equal slices of scheme 0: its four series colours, then the
  // eleven colours it does not use.  Every slice is coloured differently.
  program.colour_scheme = 0;
  pie_chart(std::vector<double>(15, 1.0));
  draw();
  const PixelPage& p = page();
  std::set<int> met;
  // A ring round the pie's centre, inside it, meets every slice.
  const int x0 = p.width() * 35 / 100, y0 = p.height() * 45 / 100;
  for (int a = 0; a < 360; ++a) {
    const double t = a * 3.14159265358979 / 180.0;
    const int x = x0 + static_cast<int>(60 * std::cos(t));
    const int y = y0 + static_cast<int>(45 * std::sin(t));
    met.insert(p.at(x, y));
  }
  met.erase(15);  // the slice borders
  EXPECT_EQ(met.size(), 15u);
}

TEST_F(ChartDraw, TwoColourModesDrawInBlackAndWhite) {
  for (const int mode : {15, 6}) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    program.colour_scheme = 2;
    column_chart(kSideBySide, {0.5, 0.7, 0.9, 0.2}, 6);
    draw();
    EXPECT_EQ(colours_in(page()), (std::set<int>{0, 15}));
    EXPECT_EQ(page().at(0, 0), 15) << "the chart window keeps its own border";
    EXPECT_EQ(page().at(1, 1), 0) << "and its own background";
    EXPECT_TRUE(data_window(15));
  }
}

TEST_F(ChartDraw, PatternSettingsOneAndThreeFillTheSeriesWithMasks) {
  column_chart(kSideBySide, {0.5, 0.5, 0.5, 0.5}, 1);
  draw();
  const std::optional<DataWindow> d = data_window(15);
  ASSERT_TRUE(d);
  const int y = (d->y1 + d->y2) / 2;
  const std::vector<Span> solid = runs(y, d->x1 + 1, axis_end(*d, 15) - 1, 0);
  ASSERT_EQ(solid.size(), 4u);

  struct Case {
    int pattern;
    std::vector<bool> holes;  // background pixels inside series A..D's bars
  };
  const Case cases[] = {
      {0, {false, false, false, false}},
      {1, {false, true, true, true}},  // mask 0 is solid
      {2, {false, false, false, false}},
      {3, {false, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    program.pattern_mode = c.pattern;
    display.clear_screen();
    draw();
    std::vector<bool> holes;
    for (const Span& bar : solid) holes.push_back(count(0, bar.xa, y, bar.xb, y + 7) > 0);
    EXPECT_EQ(holes, c.holes);
  }
}

TEST_F(ChartDraw, PatternSettingsTwoAndThreeMoveThePieSlicesOut) {
  // Two equal slices, one above the other (colours 14 and 11): moved
  // apart, they stand taller together.
  pie_chart({1.0, 1.0});
  const auto pie_height = [this] {
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < page().height(); ++y) {
      for (int x = 0; x < 450; ++x) {
        const int c = page().at(x, y);
        if (c != 14 && c != 11) continue;
        if (top < 0) top = y;
        bottom = y;
      }
    }
    return bottom - top;
  };
  std::vector<int> heights;
  for (const int pattern : {0, 1, 2, 3}) {
    program.pattern_mode = pattern;
    display.clear_screen();
    draw();
    heights.push_back(pie_height());
  }
  EXPECT_GT(heights[0], 50);
  EXPECT_EQ(heights[1], heights[0]);
  EXPECT_GT(heights[2], heights[0] + 4);
  EXPECT_EQ(heights[3], heights[2]);
}

TEST_F(ChartDraw, OddSchemesLeaveLineChartsWithTheirPointsOnly) {
  // Scheme 1 with scheme 0's colours: only the lines may differ.
  program.colour_schemes[1] = program.colour_schemes[0];
  column_chart(kLineStyle, {0.5}, 2);
  std::vector<int> drawn;
  for (const int scheme : {0, 1}) {
    program.colour_scheme = scheme;
    display.clear_screen();
    draw();
    const std::optional<DataWindow> d = data_window(15);
    ASSERT_TRUE(d);
    drawn.push_back(count(14, d->x1 + 1, d->y1, 639, d->y2 - 1));
  }
  EXPECT_GT(drawn[0], drawn[1] + 100) << "scheme 0 joins the points, scheme 1 does not";
  EXPECT_GT(drawn[1], 0) << "the points stay";
}

TEST_F(ChartDraw, ChartsWithoutEnoughParametersShowANoticeInsteadOfTheChart) {
  const Lines column_notice = {
      "            There are no parameters assigned to this Chart No.!",
      "            Column and Line Charts require that at least one (1)",
      "            parameter be assigned.",
      "",
      "            To assign parameters, return to the Main Menu and use the",
      "            DATA ANALYSIS-SELECT CHARTS/GRAPHS option.",
      "",
      "              Use the directions below to exit or select another chart.",
  };
  const Lines pie_notice = {
      "            There are not enough parameters assigned to create this",
      "            Pie Chart.  Pie Charts require at least two (2) parameters.",
      "",
      "            To assign parameters, return to the Main Menu and use the",
      "            DATA ANALYSIS-SELECT CHARTS/GRAPHS option.",
      "",
      "                       Use  F10  to Exit.",
  };
  struct Case {
    const char* what;
    bool pie;
    int count;
    int first_row;
    const Lines& notice;
  };
  const Case cases[] = {
      {"column chart without parameters", false, 0, 8, column_notice},
      {"pie of one slice", true, 1, 9, pie_notice},
      {"pie of no slice", true, 0, 9, pie_notice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Something on the page before, which the notice clears away.
    column_chart(kSideBySide, {0.5}, 10);
    draw();
    if (c.pie) {
      pie_chart(std::vector<double>(static_cast<std::size_t>(c.count), 1.0));
    } else {
      state.series_count = 0;
    }
    draw();
    EXPECT_EQ(text_rows(c.first_row, c.first_row + static_cast<int>(c.notice.size()) - 1),
              c.notice);
    EXPECT_EQ(text_colour(c.first_row, 12), 6);
    // Which chart it is, above the notice.
    const std::string which = text_rows(5, 5)[0];
    const std::string want =
        state.title.empty() ? (c.pie ? "Pie Chart" : "Chart No.") : state.title;
    EXPECT_NE(which.find(want), std::string::npos) << which;
    EXPECT_EQ(colours_in(page()), (std::set<int>{0, 4, 6, 14}))
        << "only the notice, the chart's name and the keys";
  }
}

TEST_F(ChartDraw, DamagedCountsAndColoursStayWithinTheTables) {
  column_chart(kSideBySide, {0.5, 0.5, 0.5, 0.5}, 1);
  state.series_count = 9;
  state.period_count = 200;
  state.plot_style = 7;                 // read as side by side
  program.colour_scheme = 17;           // read as scheme 4
  program.colour_schemes[4][3] = 41;    // colour 9
  program.colour_schemes[4][10] = -14;  // colour 2
  program.pattern_mode = -5;
  draw();
  const std::optional<DataWindow> d = data_window(2);
  ASSERT_TRUE(d);
  // 60 points of four series; the first point's bars at the left.
  std::vector<int> first;
  for (const Span& r : runs((d->y1 + d->y2) / 2, d->x1 + 1, d->x1 + 10, 0))
    first.push_back(r.colour);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 9);

  pie_chart(std::vector<double>(15, 1.0));
  state.series_count = 40;
  display.clear_screen();
  draw();
  EXPECT_EQ(text_row(24), kPieKeys);
  EXPECT_TRUE(colours_in(page()).count(9)) << "the first slice";
}

}  // namespace
}  // namespace norbix::testing
