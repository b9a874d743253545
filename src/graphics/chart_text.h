// Characters in pixels: the bitmap fonts of the graphics pages.
//
// Two cell sizes: 8 x 14 for the 25 text rows of a 640 x 350 page and 8 x 8
// for a 640 x 200 page (and for the chart layer's own labels).  The fonts
// are the PC's VGA console fonts, built into the program (chart_font.cpp):
// all of CP437 but ₧ ⌐ ∞ ∩ ≡, and the Greek letters in 8 x 8.  Box and
// block characters meet at the cell edges.  A byte without a glyph shows as
// a small hollow box.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/pixel_page.h"

namespace norbix {

struct Glyph {
  int height = 8;                       // 8 or 14 rows
  std::array<std::uint8_t, 14> rows{};  // from the top; bit 7 is the leftmost pixel
  bool bit(int row, int col) const { return (rows[row] >> (7 - col)) & 1; }
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

// The glyph of a CP437 byte in cells of 14 rows (cell_height >= 14) or 8.
const Glyph& font_glyph(std::uint8_t ch, int cell_height);

// True when the byte has a glyph of its own, in both sizes, rather than the
// hollow box.
bool font_has_glyph(std::uint8_t ch);

// The rows of one text cell on a page: 14 on pages of 350 rows or more
// (25 rows of 14), otherwise 8.
int text_cell_height(const PixelPage& page);

// One character with its cell's top-left corner at pixel (x, y): set bits
// in fg, clear bits in bg, or left as they were when bg is negative.
// Pixels outside the page are skipped.
void draw_glyph(PixelPage& page, int x, int y, std::uint8_t ch, int cell_height, int fg,
                int bg = -1);

// CP437 text at text position (row, column) of the page's 80 x 25 grid, as
// the character output of a graphics mode writes it.  Text past the page's
// right edge is dropped.
void draw_text(PixelPage& page, int row, int col, std::string_view cp437, int fg, int bg = -1);

}  // namespace norbix
