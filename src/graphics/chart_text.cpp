/*
 * Draws CP437 text on a pixel page glyph by glyph; the page height picks the cell height, which is
 * also the distance between text rows.
 */
#include "graphics/chart_text.h"

namespace norbix {

int text_cell_height(const PixelPage& page) {
  return page.height() >= 350 ? 14 : 8;
}

void draw_glyph(PixelPage& page, int x, int y, std::uint8_t ch, int cell_height, int fg, int bg) {
  const Glyph& g = font_glyph(ch, cell_height);
  for (int r = 0; r < g.height; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (g.bit(r, c)) {
        page.set(x + c, y + r, fg);
      } else if (bg >= 0) {
        page.set(x + c, y + r, bg);
      }
    }
  }
}

void draw_text(PixelPage& page, int row, int col, std::string_view cp437, int fg, int bg) {
  const int h = text_cell_height(page);
  int x = col * 8;
  for (char ch : cp437) {
    // x only grows, so the first cell starting beyond the right edge ends the text.
    if (x >= page.width()) break;
    draw_glyph(page, x, row * h, static_cast<std::uint8_t>(ch), h, fg, bg);
    x += 8;
  }
}

}  // namespace norbix
