/*
 * Checks how a ChartLayer uses its palette and its set of line styles, by drawing on a PixelPage
 * and reading pixels back. Changes follow one pattern: get a copy of the palette or styles, alter
 * an entry, set it again, then draw. One test follows a fill mask bit by bit over a bar, another a
 * dash pattern along a window border. The others check what the reset calls and chart_init
 * restore, and that the default series can be told apart.
 */
#include "graphics/chart_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/chart.h"
#include "graphics/chart_pixels.h"

namespace norbix {
namespace {

using chart_pixels::picture;
using Picture = std::vector<std::string>;

// One wide bar filled with a pattern: its set bits in the series colour,
// its clear bits in the data window's background, repeating every 8
// pixels from the page's origin.
TEST(ChartPalette, FillMaskRepeatsItsEightByEightBits) {
  PixelPage page(640, 350);
  ChartLayer layer(page);
  ChartEnv env;
  layer.chart_default(env, ChartType::kColumn, ChartStyle::kSideBySide);
  // With the scale fixed at 0 to 1, the value 1.0 makes the bar as tall as the data window, which
  // the loop over all its rows below depends on.
  env.y_axis.auto_scale = false;
  env.y_axis.scale_min = 0;
  env.y_axis.scale_max = 1;
  env.legend.shown = false;
  env.data_window.background = 1;
  const FillMask mask = {0xF0, 0x88, 0x88, 0xF0, 0x80, 0x80, 0x80, 0x00};
  ChartPalette p = layer.get_palette();
  p[1].colour = 14;
  p[1].fill = mask;
  layer.set_palette(p);
  const std::vector<double> values = {1.0};
  ASSERT_EQ(layer.chart_multi_series(env, {}, values, 1, 1, 1, {}), kChartOk);

  // The start values are inside out, so if the sampled row had no pixel in colour 14, xb - xa
  // would be -641 and the assertion below would stop the test.
  int xa = page.width();
  int xb = -1;
  for (int x = 0; x < page.width(); ++x) {
    if (page.at(x, env.data_window.y2 - 20) == 14) {
      xa = std::min(xa, x);
      xb = std::max(xb, x);
    }
  }
  ASSERT_GT(xb - xa, 100);
  // Rounds to a multiple of 8 that lies 8 to 15 pixels inside the bar: xa = 96 gives 104, xa = 97
  // gives 112. The picture then starts on a mask boundary, clear of the bar's edge.
  const int bx = (xa + 15) / 8 * 8;
  const int by = (env.data_window.y1 + 15) / 8 * 8;
  const Picture want = {
      "####....####....", "#...#...#...#...", "#...#...#...#...", "####....####....",
      "#.......#.......", "#.......#.......", "#.......#.......", "................",
      "####....####....", "#...#...#...#...", "#...#...#...#...", "####....####....",
      "#.......#.......", "#.......#.......", "#.......#.......", "................",
  };
  EXPECT_EQ(picture(page, bx, by, 16, 16, 14), want);
  // And so over the whole bar, clear bits in the background.
  for (int y = env.data_window.y1 + 1; y < env.data_window.y2; ++y) {
    for (int x = xa + 8; x <= xb - 8; ++x) {
      // Bit 7 is the leftmost pixel. For y % 8 = 1 the mask byte is 0x88, so pixels with x % 8 of
      // 0 and 4 are lit.
      const bool bit = (mask[y % 8] >> (7 - x % 8)) & 1;
      ASSERT_EQ(page.at(x, y), bit ? 14 : 1) << x << "," << y;
    }
  }
}

// Window borders follow a dash pattern of the style set, bit 15 first,
// starting at the window's corner.
TEST(ChartPalette, BorderDashFollowsItsBits) {
  struct Case {
    std::uint16_t style;
    const char* first16;
  };
  const Case cases[] = {
      {0xFFFF, "################"}, {0xF0F0, "####....####...."}, {0xCCCC, "##..##..##..##.."},
      {0x0FFF, "....############"}, {0x8001, "#..............#"},
  };
  for (const Case& c : cases) {
    PixelPage page(640, 350);
    ChartLayer layer(page);
    ChartStyleSet styles = layer.get_styles();
    // Only entry 3 changes, and border_style = 3 below selects it for the chart window.
    styles[3] = c.style;
    layer.set_styles(styles);
    ChartEnv env;
    layer.chart_default(env, ChartType::kColumn, ChartStyle::kSideBySide);
    env.chart_window.border_style = 3;
    // A chart with no series at all is accepted and still draws its window borders, so nothing
    // else gets in the way of the top row.
    ASSERT_EQ(layer.chart_multi_series(env, {}, {}, 0, 0, 0, {}), kChartOk);
    // 32 pixels show the 16-bit pattern twice, which also proves that it repeats without a gap.
    const std::string row = picture(page, 0, 0, 32, 1, env.chart_window.border_colour)[0];
    EXPECT_EQ(row, std::string(c.first16) + c.first16) << std::hex << c.style;
  }
}

TEST(ChartPalette, InitRestoresTheDefaults) {
  PixelPage page(640, 350);
  ChartLayer layer(page);
  ChartPalette p = layer.get_palette();
  p[2].colour = 3;
  p[2].line_style = 0;
  p[2].fill = FillMask{1, 2, 3, 4, 5, 6, 7, 8};
  p[2].plot_char = '?';
  layer.set_palette(p);
  ChartStyleSet s = layer.get_styles();
  s[0] = 0x1234;
  layer.set_styles(s);
  EXPECT_EQ(layer.get_palette()[2], p[2]);
  layer.reset_palette();
  EXPECT_EQ(layer.get_palette(), default_palette(16));
  EXPECT_EQ(layer.get_styles()[0], 0x1234);  // the styles are reset on their own
  layer.reset_styles();
  EXPECT_EQ(layer.get_styles(), default_styles());
  // Both changes are put back first, so that chart_init has something to undo.
  layer.set_palette(p);
  layer.set_styles(s);
  layer.chart_init();
  EXPECT_EQ(layer.get_palette(), default_palette(16));
  EXPECT_EQ(layer.get_styles(), default_styles());
}

// Series in black and white differ in pattern and dash; in colour, in
// colour.
TEST(ChartPalette, DefaultSeriesDiffer) {
  const ChartPalette mono = default_palette(2);
  const ChartPalette colour = default_palette(16);
  for (int a = 1; a <= 4; ++a) {
    // All monochrome series share colour 15, which leaves only pattern and dash to distinguish
    // them.
    EXPECT_EQ(mono[a].colour, 15);
    for (int b = 1; b < a; ++b) {
      EXPECT_NE(mono[a].fill, mono[b].fill) << a << " " << b;
      EXPECT_NE(mono[a].line_style, mono[b].line_style) << a << " " << b;
      EXPECT_NE(colour[a].colour, colour[b].colour) << a << " " << b;
      EXPECT_NE(colour[a].plot_char, colour[b].plot_char) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace norbix
