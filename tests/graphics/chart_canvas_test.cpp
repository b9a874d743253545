// The chart layer's drawing pass on a pixel page: dashes, fill patterns,
// shapes and the clip box, pixel by pixel.
#include "graphics/chart_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/chart_pixels.h"

namespace norbix::chart_detail {
namespace {

using chart_pixels::picture;
using Rows = std::vector<std::string>;

constexpr int kPaper = 5;  // what the page holds before the pass
constexpr int kInk = 14;

class ChartCanvas : public ::testing::Test {
 protected:
  ChartCanvas() { page.clear(kPaper); }

  Rows ink(int x, int y, int w, int h) const { return picture(page, x, y, w, h, kInk); }
  // Pixels of the page outside the box that are no longer the paper.
  int changed_outside(const Box& b) const {
    int n = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        const bool in = x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
        if (!in && page.at(x, y) != kPaper) ++n;
      }
    }
    return n;
  }

  PixelPage page{40, 24};
};

// A dash pattern counts its 16 bits from where the line starts, whichever
// way it runs.
TEST_F(ChartCanvas, DashesCountFromTheStartOfTheLine) {
  constexpr std::uint16_t kStyle = 0xE4C0;  // ###..#..##......
  struct Case {
    const char* way;
    int x0, y0, x1, y1;
    Rows seen;  // the 20 pixels of row or column 0, left to right or top down
  };
  const Case cases[] = {
      {"rightwards", 0, 0, 19, 0, {"###..#..##......###."}},
      {"leftwards", 19, 0, 0, 0, {".###......##..#..###"}},
  };
  for (const Case& c : cases) {
    page.clear(kPaper);
    {
      Canvas canvas(page, 4.0 / 3.0);
      canvas.line(c.x0, c.y0, c.x1, c.y1, kInk, kStyle);
    }
    EXPECT_EQ(ink(0, 0, 20, 1), c.seen) << c.way;
  }
  page.clear(kPaper);
  {
    Canvas canvas(page, 4.0 / 3.0);
    canvas.line(0, 19, 0, 0, kInk, kStyle);  // upwards
    canvas.line(2, 0, 2, 19, kInk, kStyle);  // downwards
  }
  const Rows columns = ink(0, 0, 3, 20);
  std::string up, down;
  for (const std::string& row : columns) {
    up += row[0];
    down += row[2];
  }
  EXPECT_EQ(down, "###..#..##......###.");
  EXPECT_EQ(up, ".###......##..#..###");
}

// A box is framed clockwise from its top-left corner, every corner
// starting its edge's pattern.
TEST_F(ChartCanvas, FrameStartsThePatternAtEveryCorner) {
  {
    Canvas canvas(page, 4.0 / 3.0);
    canvas.frame_box(Box{1, 1, 8, 5}, kInk, 0xC000);  // ##..............
  }
  EXPECT_EQ(ink(0, 0, 10, 7), (Rows{
                                  "..........",
                                  ".##.....#.",
                                  "........#.",
                                  "..........",
                                  ".#........",
                                  ".#.....##.",
                                  "..........",
                              }));
}

// Fill patterns are anchored to the page, so that boxes side by side line
// up; clear bits take the background.
TEST_F(ChartCanvas, FillPatternIsAnchoredToThePage) {
  const FillMask diagonal = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  {
    Canvas canvas(page, 4.0 / 3.0);
    canvas.fill_box(Box{3, 1, 6, 4}, kInk, diagonal, 0);
    canvas.fill_box(Box{7, 1, 10, 4}, kInk, diagonal, 0);
  }
  EXPECT_EQ(ink(2, 0, 10, 6), (Rows{
                                  "..........",
                                  ".......#..",
                                  "........#.",
                                  ".#........",
                                  "..#.......",
                                  "..........",
                              }));
  EXPECT_EQ(page.at(4, 1), 0);  // a clear bit: the background
  EXPECT_EQ(changed_outside(Box{3, 1, 10, 4}), 0);
}

// Shapes are filled and outlined without antialiasing: a path along pixel
// edges fills whole pixels, an outline through pixel centres covers one
// pixel's width, and a sloping line only the pixels it runs through.
TEST_F(ChartCanvas, ShapesCoverWholePixels) {
  {
    Canvas canvas(page, 4.0 / 3.0);
    cairo_rectangle(canvas.shape(), 3, 2, 4, 2);
    canvas.fill_shape(kInk, kSolidFill, 0, false);
    cairo_rectangle(canvas.shape(), 2.5, 1.5, 5, 3);
    canvas.stroke_shape(9);
    canvas.line(12, 1, 17, 6, kInk, 0xFFFF);
  }
  EXPECT_EQ(ink(0, 0, 20, 8), (Rows{
                                  "....................",
                                  "............#.......",
                                  "...####......#......",
                                  "...####.......#.....",
                                  "...............#....",
                                  "................#...",
                                  ".................#..",
                                  "....................",
                              }));
  EXPECT_EQ(picture(page, 0, 0, 10, 7, 9), (Rows{
                                               "..........",
                                               "..######..",
                                               "..#....#..",
                                               "..#....#..",
                                               "..######..",
                                               "..........",
                                               "..........",
                                           }));
}

// Nothing a pass draws while clipped reaches outside the clip box, and
// unclipping opens the whole page again.
TEST_F(ChartCanvas, ClipBoxHoldsEveryKindOfDrawing) {
  const Box clip{10, 4, 25, 15};
  {
    Canvas canvas(page, 4.0 / 3.0);
    canvas.clip(clip);
    canvas.fill_box(Box{0, 0, 39, 5}, kInk);
    canvas.fill_box(Box{0, 14, 39, 23}, kInk, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, 1);
    canvas.line(0, 8, 39, 8, kInk, 0xFFFF);
    canvas.line(0, 0, 39, 23, kInk, 0xFFFF);
    canvas.text(4, 9, "WIDE TEXT", kInk);
    canvas.text_up(12, 0, "UPWARDS", kInk);
    canvas.mark(26, 10, '*', kInk);
    cairo_t* cr = canvas.shape();
    cairo_arc(cr, 30, 12, 9, 0, 7);
    canvas.fill_shape(kInk, kSolidFill, 0, true);
    canvas.stroke_shape(kInk);
  }
  EXPECT_EQ(changed_outside(clip), 0);
  EXPECT_EQ(page.at(10, 4), kInk);
  EXPECT_EQ(page.at(25, 15), kInk);

  page.clear(kPaper);
  {
    Canvas canvas(page, 4.0 / 3.0);
    canvas.clip(Box{5, 5, 4, 4});  // nothing
    canvas.fill_box(Box{0, 0, 39, 23}, kInk);
    canvas.unclip();
    canvas.line(0, 0, 39, 0, kInk, 0xFFFF);
  }
  EXPECT_EQ(changed_outside(Box{0, 0, 39, 0}), 0);
  EXPECT_EQ(ink(0, 0, 40, 1), (Rows{std::string(40, '#')}));
}

// On a two-colour page every colour but 0 is white.
// A plot character of a pixel or two would be lost: it shows as a bullet.
TEST_F(ChartCanvas, TinyPlotCharactersShowAsABullet) {
  for (const std::uint8_t ch : {std::uint8_t{'.'}, std::uint8_t{0xFA}, std::uint8_t{0xF9}}) {
    SCOPED_TRACE(static_cast<int>(ch));
    page.clear();
    {
      Canvas canvas(page, 4.0 / 3.0);
      canvas.mark(20, 20, ch, kInk);
    }
    int ink = 0;
    for (int y = 10; y < 30; ++y) {
      for (int x = 10; x < 30; ++x) ink += page.at(x, y) == kInk ? 1 : 0;
    }
    EXPECT_GE(ink, 8);
  }
}

TEST(ChartCanvasMono, ColoursFoldToWhite) {
  PixelPage page(8, 4, 2);
  {
    Canvas canvas(page, 4.0 / 3.0);
    canvas.fill_box(Box{0, 0, 3, 3}, 9);
    cairo_t* cr = canvas.shape();
    cairo_rectangle(cr, 4, 0, 4, 4);
    canvas.fill_shape(4, kSolidFill, 0, false);
  }
  EXPECT_EQ(picture(page, 0, 0, 8, 4, 15), (Rows{"########", "########", "########", "########"}));
}

}  // namespace
}  // namespace norbix::chart_detail
