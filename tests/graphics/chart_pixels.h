// Reading a pixel page back in chart tests: pictures of regions as readable
// text, the colours used, and where a text was drawn.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/chart_text.h"
#include "screen/pixel_page.h"

namespace norbix::chart_pixels {

// One character per pixel: '#' where the pixel has colour on, '.' elsewhere.
inline std::vector<std::string> picture(const PixelPage& page, int x, int y, int w, int h, int on) {
  std::vector<std::string> rows;
  for (int r = 0; r < h; ++r) {
    std::string line;
    for (int c = 0; c < w; ++c) line += page.at(x + c, y + r) == on ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

inline std::set<int> colours_in(const PixelPage& page) {
  std::set<int> out;
  for (std::uint8_t p : page.pixels()) out.insert(p);
  return out;
}

// True when the text's glyphs (cells of cell_height rows) stand with the
// first cell's top-left at (x, y): every set bit in colour, no clear bit in
// it.
inline bool text_at(const PixelPage& page, int x, int y, std::string_view text, int colour,
                    int cell_height = 8) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& g = font_glyph(static_cast<std::uint8_t>(text[i]), cell_height);
    for (int r = 0; r < g.height; ++r) {
      for (int c = 0; c < 8; ++c) {
        const bool lit = page.at(x + static_cast<int>(i) * 8 + c, y + r) == colour;
        if (lit != g.bit(r, c)) return false;
      }
    }
  }
  return true;
}

struct Pos {
  int x;
  int y;
  friend bool operator==(const Pos&, const Pos&) = default;
};

// Every place where text_at() holds.
inline std::vector<Pos> find_text(const PixelPage& page, std::string_view text, int colour) {
  std::vector<Pos> out;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (text_at(page, x, y, text, colour)) out.push_back(Pos{x, y});
    }
  }
  return out;
}

}  // namespace norbix::chart_pixels
