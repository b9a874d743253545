#include "platform/chart_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/chart_pixels.h"
#include "platform/cp437.h"

namespace norbix {
namespace {

using chart_pixels::picture;
using Picture = std::vector<std::string>;

TEST(ChartText, LettersOfTheSmallFont) {
  PixelPage page(640, 200);
  draw_text(page, 1, 2, "Hi", 14);
  const Picture want = {
      ".#...#.....#....",  //
      ".#...#..........",  //
      ".#...#....##....",  //
      ".#####.....#....",  //
      ".#...#.....#....",  //
      ".#...#.....#....",  //
      ".#...#....###...",  //
      "................",
  };
  EXPECT_EQ(picture(page, 16, 8, 16, 8, 14), want);
}

// The 14-row font stretches the same design: vertical strokes grow, bars
// stay one pixel thin.
TEST(ChartText, LettersOfTheTallFont) {
  PixelPage page(640, 350);
  draw_text(page, 0, 0, "H", 15);
  const Picture want = {
      "........", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#####..",
      ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", "........", "........",
  };
  EXPECT_EQ(picture(page, 0, 0, 8, 14, 15), want);
}

// The text grid of a graphics page is 80 x 25 cells of 8 x 14 (350 rows) or
// 8 x 8 (200 rows): the last row is the bottom of the page.
TEST(ChartText, TextRowsFollowThePageHeight) {
  struct Case {
    int height;
    int cell;
  };
  for (const Case c : {Case{350, 14}, Case{200, 8}}) {
    PixelPage page(640, c.height);
    EXPECT_EQ(text_cell_height(page), c.cell);
    draw_text(page, 24, 79, "\xDB", 12);  // a full block fills its cell
    const int top = 24 * c.cell;
    EXPECT_EQ(top + c.cell, c.height);
    EXPECT_EQ(page.at(632, top), 12) << c.height;
    EXPECT_EQ(page.at(639, c.height - 1), 12) << c.height;
    EXPECT_EQ(page.at(631, top), 0) << c.height;
    EXPECT_EQ(page.at(632, top - 1), 0) << c.height;
  }
}

TEST(ChartText, TextPastTheRightEdgeIsDropped) {
  PixelPage page(640, 200);
  draw_text(page, 0, 79, "\xDB\xDB\xDB", 9);
  EXPECT_EQ(page.at(639, 0), 9);
  EXPECT_EQ(page.at(0, 1), 0);  // nothing wrapped to the next line
}

TEST(ChartText, BackgroundPaintsClearBitsOnlyWhenGiven) {
  PixelPage page(640, 200);
  page.clear(2);
  draw_glyph(page, 0, 0, '-', 8, 15);
  EXPECT_EQ(page.at(0, 0), 2);
  EXPECT_EQ(page.at(2, 3), 15);
  draw_glyph(page, 8, 0, '-', 8, 15, 1);
  EXPECT_EQ(page.at(8, 0), 1);
  EXPECT_EQ(page.at(10, 3), 15);
  EXPECT_EQ(page.at(16, 0), 2);
}

// Box characters must meet their neighbours: a single line enters a cell
// edge at column 3 or row 3 (row 6 of 14), a double line one pixel either
// side of it.
TEST(ChartText, BoxCharactersMeetAtCellEdges) {
  struct Case {
    const char* utf8;
    int up, down, left, right;  // 0 none, 1 single, 2 double
  };
  const Case cases[] = {
      {"─", 0, 0, 1, 1}, {"│", 1, 1, 0, 0}, {"┌", 0, 1, 0, 1}, {"┐", 0, 1, 1, 0}, {"└", 1, 0, 0, 1},
      {"┘", 1, 0, 1, 0}, {"├", 1, 1, 0, 1}, {"┤", 1, 1, 1, 0}, {"┬", 0, 1, 1, 1}, {"┴", 1, 0, 1, 1},
      {"┼", 1, 1, 1, 1}, {"═", 0, 0, 2, 2}, {"║", 2, 2, 0, 0}, {"╔", 0, 2, 0, 2}, {"╗", 0, 2, 2, 0},
      {"╚", 2, 0, 0, 2}, {"╝", 2, 0, 2, 0}, {"╠", 2, 2, 0, 2}, {"╣", 2, 2, 2, 0}, {"╦", 0, 2, 2, 2},
      {"╩", 2, 0, 2, 2}, {"╬", 2, 2, 2, 2}, {"╒", 0, 1, 0, 2}, {"╓", 0, 2, 0, 1}, {"╡", 1, 1, 2, 0},
      {"╢", 2, 2, 1, 0}, {"╤", 0, 1, 2, 2}, {"╥", 0, 2, 1, 1}, {"╪", 1, 1, 2, 2}, {"╫", 2, 2, 1, 1},
  };
  const auto expected = [](int weight, int centre) {
    if (weight == 1) return std::set<int>{centre};
    if (weight == 2) return std::set<int>{centre - 1, centre + 1};
    return std::set<int>{};
  };
  for (const Case& c : cases) {
    const std::string byte = cp437::from_utf8(c.utf8);
    ASSERT_EQ(byte.size(), 1u) << c.utf8;
    for (int h : {8, 14}) {
      const Glyph& g = font_glyph(static_cast<std::uint8_t>(byte[0]), h);
      const int cy = h == 8 ? 3 : 6;
      std::set<int> top, bottom, left, right;
      for (int x = 0; x < 8; ++x) {
        if (g.bit(0, x)) top.insert(x);
        if (g.bit(h - 1, x)) bottom.insert(x);
      }
      for (int y = 0; y < h; ++y) {
        if (g.bit(y, 0)) left.insert(y);
        if (g.bit(y, 7)) right.insert(y);
      }
      EXPECT_EQ(top, expected(c.up, 3)) << c.utf8 << " height " << h;
      EXPECT_EQ(bottom, expected(c.down, 3)) << c.utf8 << " height " << h;
      EXPECT_EQ(left, expected(c.left, cy)) << c.utf8 << " height " << h;
      EXPECT_EQ(right, expected(c.right, cy)) << c.utf8 << " height " << h;
    }
  }
}

TEST(ChartText, DoubleFrameCornersClose) {
  PixelPage page(640, 200);
  draw_text(page, 0, 0, cp437::from_utf8("╔╗"), 15);
  draw_text(page, 1, 0, cp437::from_utf8("╚╝"), 15);
  const Picture want = {
      "................",  //
      "................",  //
      "..###########...",  //
      "..#.........#...",  //
      "..#.#######.#...",  //
      "..#.#.....#.#...",  //
      "..#.#.....#.#...",  //
      "..#.#.....#.#...",  //
      "..#.#.....#.#...",  //
      "..#.#.....#.#...",  //
      "..#.#######.#...",  //
      "..#.........#...",  //
      "..###########...",  //
      "................",  //
      "................",  //
      "................",
  };
  EXPECT_EQ(picture(page, 0, 0, 16, 16, 15), want);
}

// A glyph drawn twice by mistake, or one left out, would make two texts
// read the same.
TEST(ChartText, PrintableCharactersAreAllDrawnAndDistinct) {
  for (int a = 0x21; a < 0x7F; ++a) {
    const auto ch = static_cast<std::uint8_t>(a);
    EXPECT_TRUE(font_has_glyph(ch)) << char(a);
    const Glyph& g = font_glyph(ch, 8);
    bool lit = false;
    for (std::uint8_t r : g.rows) lit = lit || r != 0;
    EXPECT_TRUE(lit) << char(a);
    for (int b = 0x21; b < a; ++b) {
      EXPECT_NE(g, font_glyph(static_cast<std::uint8_t>(b), 8)) << char(a) << " and " << char(b);
    }
  }
  for (const char* utf8 : {"↑", "↓", "→", "←", "▲", "▼", "·", "■", "°", "█", "░"}) {
    EXPECT_TRUE(font_has_glyph(static_cast<std::uint8_t>(cp437::from_utf8(utf8)[0]))) << utf8;
  }
}

TEST(ChartText, OtherBytesShowAHollowBox) {
  EXPECT_FALSE(font_has_glyph(0x03));
  const Picture want = {
      ".#####..", ".#...#..", ".#...#..", ".#...#..",
      ".#...#..", ".#...#..", ".#####..", "........",
  };
  PixelPage page(640, 200);
  draw_glyph(page, 0, 0, 0x03, 8, 15);
  EXPECT_EQ(picture(page, 0, 0, 8, 8, 15), want);
}

// Names typed with accents stay readable: lower case keeps its accent over
// the letter, capitals (no room above them) show the plain letter.
TEST(ChartText, AccentedLettersKeepTheirBase) {
  const Glyph& e_acute = font_glyph(0x82, 8);  // é
  const Glyph& e = font_glyph('e', 8);
  for (int r = 2; r < 8; ++r) EXPECT_EQ(e_acute.rows[r], e.rows[r]) << r;
  EXPECT_NE(e_acute.rows[0] | e_acute.rows[1], 0);
  EXPECT_EQ(font_glyph(0x90, 8), font_glyph('E', 8));  // É
  EXPECT_EQ(font_glyph(0x90, 14), font_glyph('E', 14));
}

}  // namespace
}  // namespace norbix
