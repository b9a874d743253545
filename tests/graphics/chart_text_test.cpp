#include "graphics/chart_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "graphics/chart_pixels.h"
#include "text/cp437.h"

namespace norbix {
namespace {

using chart_pixels::picture;
using Picture = std::vector<std::string>;

TEST(ChartText, LettersOfTheSmallFont) {
  PixelPage page(640, 200);
  draw_text(page, 1, 2, "Hi", 14);
  const Picture want = {
      "##...##....##...",  //
      "##...##.........",  //
      "##...##...###...",  //
      "#######....##...",  //
      "##...##....##...",  //
      "##...##....##...",  //
      "##...##...####..",  //
      "................",
  };
  EXPECT_EQ(picture(page, 16, 8, 16, 8, 14), want);
}

// The 14-row font is a design of its own, not the 8-row one stretched:
// capitals nine rows high, strokes two pixels wide like those of 8 rows.
TEST(ChartText, LettersOfTheTallFont) {
  PixelPage page(640, 350);
  draw_text(page, 0, 0, "H", 15);
  const Picture want = {
      "........", "........", "........", "##...##.", "##...##.", "##...##.", "##...##.",
      "#######.", "##...##.", "##...##.", "##...##.", "##...##.", "........", "........",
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

// Box characters must meet their neighbours: where a character has an arm,
// its pixels on that cell edge are those of the plain line of the arm's
// weight (│ ║ on the top and bottom edges, ─ ═ on the left and right), and
// where it has none the edge is blank.  A single line is one run of pixels,
// a double line two runs with a gap.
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
      {"╩", 2, 0, 2, 2}, {"╬", 2, 2, 2, 2}, {"╒", 0, 1, 0, 2}, {"╓", 0, 2, 0, 1}, {"╕", 0, 1, 2, 0},
      {"╖", 0, 2, 1, 0}, {"╘", 1, 0, 0, 2}, {"╙", 2, 0, 0, 1}, {"╛", 1, 0, 2, 0}, {"╜", 2, 0, 1, 0},
      {"╞", 1, 1, 0, 2}, {"╟", 2, 2, 0, 1}, {"╡", 1, 1, 2, 0}, {"╢", 2, 2, 1, 0}, {"╤", 0, 1, 2, 2},
      {"╥", 0, 2, 1, 1}, {"╧", 1, 0, 2, 2}, {"╨", 2, 0, 1, 1}, {"╪", 1, 1, 2, 2}, {"╫", 2, 2, 1, 1},
  };
  const auto glyph = [](const char* utf8, int h) -> const Glyph& {
    return font_glyph(static_cast<std::uint8_t>(cp437::from_utf8(utf8)[0]), h);
  };
  const auto row_of = [](const Glyph& g, int y) {
    std::set<int> s;
    for (int x = 0; x < 8; ++x) {
      if (g.bit(y, x)) s.insert(x);
    }
    return s;
  };
  const auto column_of = [](const Glyph& g, int x) {
    std::set<int> s;
    for (int y = 0; y < g.height; ++y) {
      if (g.bit(y, x)) s.insert(y);
    }
    return s;
  };
  const auto runs = [](const std::set<int>& s) {
    int n = 0;
    for (int v : s) n += s.count(v - 1) == 0;
    return n;
  };
  for (int h : {8, 14}) {
    const std::set<int> vertical[3] = {{}, row_of(glyph("│", h), 0), row_of(glyph("║", h), 0)};
    const std::set<int> horizontal[3] = {
        {}, column_of(glyph("─", h), 0), column_of(glyph("═", h), 0)};
    for (int weight : {1, 2}) {
      EXPECT_EQ(runs(vertical[weight]), weight) << "height " << h;
      EXPECT_EQ(runs(horizontal[weight]), weight) << "height " << h;
    }
    for (const Case& c : cases) {
      ASSERT_EQ(cp437::from_utf8(c.utf8).size(), 1u) << c.utf8;
      const Glyph& g = glyph(c.utf8, h);
      EXPECT_EQ(row_of(g, 0), vertical[c.up]) << c.utf8 << " height " << h;
      EXPECT_EQ(row_of(g, h - 1), vertical[c.down]) << c.utf8 << " height " << h;
      EXPECT_EQ(column_of(g, 0), horizontal[c.left]) << c.utf8 << " height " << h;
      EXPECT_EQ(column_of(g, 7), horizontal[c.right]) << c.utf8 << " height " << h;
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
      "..#############.",  //
      "..##.........##.",  //
      "..##.#######.##.",  //
      "..##.##...##.##.",  //
      "..##.##...##.##.",  //
      "..##.##...##.##.",  //
      "..##.##...##.##.",  //
      "..##.##...##.##.",  //
      "..##.#######.##.",  //
      "..##.........##.",  //
      "..#############.",  //
      "................",  //
      "................",  //
      "................",
  };
  EXPECT_EQ(picture(page, 0, 0, 16, 16, 15), want);
}

// A glyph drawn twice by mistake, or one left out, would make two texts
// read the same: console fonts lend one glyph to characters they lack (═
// drawn as ─), which must not pass for the real one.
TEST(ChartText, PrintableCharactersAreAllDrawnAndDistinct) {
  for (int a = 0x21; a < 0x7F; ++a) {
    const auto ch = static_cast<std::uint8_t>(a);
    EXPECT_TRUE(font_has_glyph(ch)) << char(a);
    const Glyph& g = font_glyph(ch, 8);
    bool lit = false;
    for (std::uint8_t r : g.rows) lit = lit || r != 0;
    EXPECT_TRUE(lit) << char(a);
  }
  for (const char* utf8 : {"↑", "↓", "→", "←", "▲", "▼", "►", "◄", "·", "∙", "■",
                           "°", "█", "░", "▒", "▓", "ß", "µ", "±", "÷", "²"}) {
    EXPECT_TRUE(font_has_glyph(static_cast<std::uint8_t>(cp437::from_utf8(utf8)[0]))) << utf8;
  }
  for (int h : {8, 14}) {
    for (int a = 1; a < 0xFF; ++a) {
      if (a == ' ' || !font_has_glyph(static_cast<std::uint8_t>(a))) continue;
      const Glyph& g = font_glyph(static_cast<std::uint8_t>(a), h);
      for (int b = 1; b < a; ++b) {
        if (b == ' ' || !font_has_glyph(static_cast<std::uint8_t>(b))) continue;
        EXPECT_NE(g, font_glyph(static_cast<std::uint8_t>(b), h))
            << cp437::to_utf8(static_cast<std::uint8_t>(a)) << " and "
            << cp437::to_utf8(static_cast<std::uint8_t>(b)) << " height " << h;
      }
    }
  }
}

TEST(ChartText, OtherBytesShowAHollowBox) {
  EXPECT_FALSE(font_has_glyph(0x9E));  // ₧, which the console fonts lack
  const Picture want = {
      ".#####..", ".#...#..", ".#...#..", ".#...#..",
      ".#...#..", ".#...#..", ".#####..", "........",
  };
  PixelPage page(640, 200);
  draw_glyph(page, 0, 0, 0x9E, 8, 15);
  EXPECT_EQ(picture(page, 0, 0, 8, 8, 15), want);
}

// Names typed with accents stay readable: every accented letter of CP437 is
// drawn, and a grave and an acute letter share the letter below the accent
// (those the fonts lack are put together from the others).
TEST(ChartText, AccentedLettersAreDrawnOnTheirLetter) {
  for (const char* utf8 :
       {"é", "è", "ê", "ë", "á", "à", "â", "ä", "å", "í", "ì", "î", "ï", "ó", "ò", "ô",
        "ö", "ú", "ù", "û", "ü", "ÿ", "ñ", "ç", "É", "Ä", "Å", "Ö", "Ü", "Ñ", "Ç"}) {
    EXPECT_TRUE(font_has_glyph(static_cast<std::uint8_t>(cp437::from_utf8(utf8)[0]))) << utf8;
  }
  struct Pair {
    const char* grave;
    const char* acute;
  };
  for (const Pair p :
       {Pair{"è", "é"}, Pair{"à", "á"}, Pair{"ì", "í"}, Pair{"ò", "ó"}, Pair{"ù", "ú"}}) {
    for (int h : {8, 14}) {
      const Glyph& g = font_glyph(static_cast<std::uint8_t>(cp437::from_utf8(p.grave)[0]), h);
      const Glyph& a = font_glyph(static_cast<std::uint8_t>(cp437::from_utf8(p.acute)[0]), h);
      const int letter_top = h == 8 ? 2 : 5;  // the rows below the accent
      for (int r = letter_top; r < h; ++r) EXPECT_EQ(g.rows[r], a.rows[r]) << p.grave << " " << r;
      EXPECT_NE(g, a) << p.grave << " height " << h;
    }
  }
}

}  // namespace
}  // namespace norbix
