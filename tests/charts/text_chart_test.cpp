// The character chart of the text display mode, read back from the
// display's text page: its layout, where values are plotted, which series
// are drawn, and its colours.
#include "charts/text_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "chart_draw_fixture.h"

namespace norbix::testing {
namespace {

using charts::draw_text_chart;

constexpr std::uint8_t kDot = 0xFA;     // scheme 0's series A
constexpr std::uint8_t kSquare = 0xFE;  // scheme 0's series B

class TextChart : public ChartDrawTest {
 protected:
  TextChart() { use_mode(3); }

  // A chart of `points` days with series A only; its values are set by
  // the test.
  void day_chart(int points) {
    // Values and the other legends are left as they were, and series_count goes back to 1. Tests
    // that want more series must therefore raise the count after this call.
    state.display_kind = 0;
    state.plot_style = kStacked;
    state.period_kind = records::k30Days;
    state.period_count = points;
    state.series_count = 1;
    state.title = "30 Day Plot for Chart No. 7";
    state.subtitle = "JANE Q DOE 01/15/90";
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFAA"
    // would be read as one number too large for a char. The legends starting with B and C below
    // are split for the same reason.
    state.legends[0] =
        "\xFA"
        "A Body Weight";
  }

  void draw() {
    // Several tests draw more than once; clearing first keeps points of an earlier chart from
    // being read as part of this one.
    display.clear_screen();
    draw_text_chart(program, state);
  }

  // The rows of a column (2..21) holding the character ch.
  std::vector<int> rows_with(int col, std::uint8_t ch) const {
    std::vector<int> rows;
    // Stopping at row 21 leaves out the legends on rows 23 and 24, which begin with the plot
    // characters themselves.
    for (int r = 2; r <= 21; ++r) {
      if (display.text_page().at(r, col).ch == ch) rows.push_back(r);
    }
    return rows;
  }
};

TEST_F(TextChart, ThirtyDaysTakeTwoColumnsEachWithAxesMarksNumbersAndKeys) {
  day_chart(30);
  draw();
  // Day d stands at column 20 + 2d, so days 10 and 20 fall on columns 40 and 60, under the +
  // marks. Rows are compared without their trailing blanks.
  const Lines expected = {
      "",
      " 30 Day Plot for Chart No. 7                 JANE Q DOE 01/15/90",
      "                 Hi┤                    +                   +",
      "                   │",
      "                   │",
      "                   │",
      "                   │",
      "F10=               ┤                    +                   +",
      "Finish             │",
      "                   │",
      "↓↑                 │",
      "Next or            │",
      "Last               ┤                    +                   +",
      "Chart              │",
      "                   │",
      "                   │",
      "                   │",
      "                   ┤                    +                   +",
      "                   │",
      "                   │",
      "                   │",
      "                 Lo└┬─────────┬─────────┬─────────┬─────────┬─────────┬─────────",
      "                    0                   10                  20",
      "·A Body Weight",
      "",
  };
  EXPECT_EQ(text_rows(0, 24), expected);
}

TEST_F(TextChart, SixtyDaysTakeOneColumnEach) {
  day_chart(60);
  // Index 59 lands on column 20 + 59 = 79, the last of the page, and 0.5 is 10 rows above the axis
  // on row 21, so row 11.
  state.series_values[0][59] = 0.5;
  draw();
  EXPECT_EQ(text_row(2), "                 Hi┤          +         +         +         +         +");
  EXPECT_EQ(text_row(21), "                 Lo└" + repeat("┬─────────", 6));
  EXPECT_EQ(text_row(22),
            "                    0         10        20        30        40        50");
  // The oldest day is the last column.
  EXPECT_EQ(rows_with(79, kDot), std::vector<int>{11});
}

TEST_F(TextChart, PointWidthChangesAtFortyPoints) {
  struct Case {
    int points;
    int last_point_col;  // where the last point is plotted
  };
  // Below the change a point takes two columns, 20 + 2 * 29 = 78 for 30 points; from 40 on it
  // takes one, 20 + 39 = 59.
  for (const Case c : {Case{16, 50}, Case{30, 78}, Case{40, 59}, Case{60, 79}}) {
    SCOPED_TRACE(c.points);
    day_chart(c.points);
    // day_chart keeps the old values, so the point set by the previous case has to be removed.
    state.series_values[0].fill(0.0);
    state.series_values[0][static_cast<std::size_t>(c.points - 1)] = 0.5;
    draw();
    EXPECT_EQ(rows_with(c.last_point_col, kDot), std::vector<int>{11});
  }
}

TEST_F(TextChart, ValuesArePlottedAtTheirRoundedHeight) {
  struct Case {
    double value;
    std::optional<int> row;  // none: not plotted
  };
  // The row is 21 minus the value times 20, rounded and limited to 19; a result of 0 or less is
  // not plotted. For 0.9 that is 21 - 18 = 3. The huge values, infinity and NaN matter because
  // converting them straight to int is undefined in C++.
  const std::vector<Case> cases = {
      {0.02, std::nullopt},  // 0.4 rounds to 0
      {0.03, 20},            // 0.6 rounds to 1
      {0.07, 20},
      {0.125, 18},  // 2.5 rounds up to 3
      {0.5, 11},
      {0.9, 3},
      {0.95, 2},
      {1.0, 2},  // limited to 19 rows up
      {1.7, 2},
      {1e300, 2},
      {0.0, std::nullopt},
      {-0.3, std::nullopt},
      {-1e300, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {std::numeric_limits<double>::infinity(), 2},
  };
  // Fifteen cases stay well below 40 points, so point k is at column 20 + 2k, as the check below
  // assumes. A list grown to 40 would switch to one column each.
  day_chart(static_cast<int>(cases.size()));
  for (std::size_t k = 0; k < cases.size(); ++k) state.series_values[0][k] = cases[k].value;
  draw();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].value);
    const std::vector<int> expected =
        cases[k].row ? std::vector<int>{*cases[k].row} : std::vector<int>{};
    EXPECT_EQ(rows_with(20 + 2 * static_cast<int>(k), kDot), expected);
  }
}

TEST_F(TextChart, OnlySeriesAAndBAreDrawnAndOnlyTheirLegendsShown) {
  day_chart(30);
  state.series_count = 4;
  state.series_values[0].fill(0.5);   // row 11
  state.series_values[1].fill(0.25);  // row 16
  state.series_values[2].fill(0.75);  // row 6, if it were drawn
  state.series_values[3].fill(0.9);   // row 3, if it were drawn
  state.legends = {
      "\xFA"
      "A Weight",
      "\xFE"
      "B Chest",
      "\xF8"
      "C Waist",
      "-D Neck"};
  draw();
  // Thirty points take columns 20 to 78; the last has no blank after it because text_row drops
  // trailing ones.
  EXPECT_EQ(text_row(11), "Next or            │" + repeat("· ", 29) + "·");
  EXPECT_EQ(text_row(16), "                   │" + repeat("■ ", 29) + "■");
  EXPECT_EQ(text_row(6), "                   │");
  EXPECT_EQ(text_row(3), "                   │");
  EXPECT_EQ(text_row(23), "·A Weight");
  EXPECT_EQ(text_row(24), "■B Chest");
}

TEST_F(TextChart, ASingleSeriesLeavesTheSecondLegendRowEmpty) {
  day_chart(30);
  state.series_values[0].fill(0.5);
  state.legends[1] =
      "\xFE"
      "B never shown";
  state.series_values[1].fill(0.25);
  draw();
  EXPECT_TRUE(rows_with(20, kSquare).empty());
  EXPECT_EQ(text_row(24), "");
}

TEST_F(TextChart, PlotCharactersFollowTheColourScheme) {
  struct Case {
    int scheme;
    const char* a;
    const char* b;
  };
  // Schemes 4 and 9 share a pair, so a number beyond the listed schemes still gets plot
  // characters.
  for (const Case c : {Case{0, "·", "■"}, Case{1, "°", "-"}, Case{2, "*", "~"}, Case{3, "·", "°"},
                       Case{4, "■", "-"}, Case{9, "■", "-"}}) {
    SCOPED_TRACE(c.scheme);
    program.colour_scheme = c.scheme;
    day_chart(30);
    state.series_count = 2;
    state.series_values[0].fill(0.5);
    state.series_values[1].fill(0.25);
    draw();
    EXPECT_EQ(display.text_page().row_text(11, 20, 1), c.a);
    EXPECT_EQ(display.text_page().row_text(16, 20, 1), c.b);
  }
}

TEST_F(TextChart, ColoursComeFromTheSchemeOnlyInTheColourTextMode) {
  struct Colours {
    int title, axes, hint, plain, series_a, series_b;
  };
  struct Case {
    int mode;
    int scheme;
    Colours expected;
  };
  // Scheme 0: title 11 (field 4), axes 15, A 14, B 11.  Scheme 2: title 3,
  // axes 2, A 15, B 3.
  const Case cases[] = {
      {3, 0, {11, 15, 4, 7, 14, 11}},
      {3, 2, {3, 2, 4, 7, 15, 3}},
      {7, 0, {7, 7, 7, 7, 7, 7}},
      {2, 2, {7, 7, 7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " scheme " << c.scheme);
    use_mode(c.mode);
    program.colour_scheme = c.scheme;
    day_chart(30);
    // Has to follow day_chart, which sets the count to 1.
    state.series_count = 2;
    state.series_values[0].fill(0.5);
    state.series_values[1].fill(0.25);
    // Gives row 24 a character at column 0, where the colour of B's legend is read below.
    state.legends[1] =
        "\xFE"
        "B Chest";
    draw();
    const Colours& e = c.expected;
    EXPECT_EQ(text_colour(1, 1), e.title);
    EXPECT_EQ(text_colour(1, 45), e.title);
    // In order: the Hi label, its tick, the axis line, a + mark, the corner, a tick and a dash of
    // the lower axis, and the numbers 0 and 10.
    for (const auto& [row, col] : {std::pair{2, 17},
                                   {2, 19},
                                   {5, 19},
                                   {2, 40},
                                   {21, 19},
                                   {21, 20},
                                   {21, 21},
                                   {22, 20},
                                   {22, 40}}) {
      EXPECT_EQ(text_colour(row, col), e.axes) << row << "," << col;
    }
    // Rows 7 and 10 hold the key names, F10= and the arrows; rows 8 and 13 hold the words
    // explaining them, which keep the plain colour.
    EXPECT_EQ(text_colour(7, 0), e.hint);
    EXPECT_EQ(text_colour(10, 0), e.hint);
    EXPECT_EQ(text_colour(8, 0), e.plain);
    EXPECT_EQ(text_colour(13, 0), e.plain);
    EXPECT_EQ(text_colour(11, 20), e.series_a);
    EXPECT_EQ(text_colour(23, 0), e.series_a);
    EXPECT_EQ(text_colour(16, 20), e.series_b);
    EXPECT_EQ(text_colour(24, 0), e.series_b);
  }
}

TEST_F(TextChart, ColourNumbersAboveFifteenAreTakenModuloSixteen) {
  program.colour_schemes[0][3] = 30;   // series A
  // 99 is 6 * 16 + 3, so the axes come out in colour 3; likewise 30 gives 14.
  program.colour_schemes[0][10] = 99;  // axes
  day_chart(30);
  state.series_values[0].fill(0.5);
  draw();
  EXPECT_EQ(text_colour(11, 20), 14);
  EXPECT_EQ(text_colour(2, 19), 3);
}

TEST_F(TextChart, DamagedCountsStayOnThePage) {
  day_chart(500);
  state.series_count = 40;
  // With equal values both series fall on the same cells, and B, drawn after A, is what remains.
  for (auto& series : state.series_values) series.fill(0.5);
  program.colour_scheme = -7;
  draw();
  // 60 points at most, one column each, scheme 0's characters.
  EXPECT_EQ(text_row(22),
            "                    0         10        20        30        40        50");
  // The square at column 79 shows that the sixtieth point was drawn and that scheme -7 fell back
  // to 0: of the schemes tested above, that is the one whose series B is a square.
  EXPECT_EQ(display.text_page().row_text(11, 79, 1), "■");
  // A negative count leaves the lower axis with its corner alone, without ticks.
  day_chart(-3);
  draw();
  EXPECT_EQ(text_row(21), "                 Lo└");
}

}  // namespace
}  // namespace norbix::testing
