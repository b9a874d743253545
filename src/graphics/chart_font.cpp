// The glyphs of the bitmap fonts.  They are not drawn here: the build turns
// the PC console fonts of Debian's console-setup-linux (FullGreek-VGA8 with
// Uni2-VGA8 for 8 x 8, FullGreek-VGA14 for 8 x 14: the IBM VGA designs, whose
// box and block characters reach the cell edges) into chart_font_table.inc
// in the build directory (fontgen/make_font_table.cpp says how).
//
// Licence of the font data: console-setup's copyright file states "All
// console fonts are public domain by nature"; the source BDF of its VGA
// fonts carries an MIT-style permission notice.  Nothing of either is kept
// in this source tree.
#include <algorithm>
#include <array>
#include <cstdint>

#include "graphics/chart_text.h"

namespace norbix {
namespace {

#include "chart_font_table.inc"

Glyph hollow_box(int h) {
  Glyph g;
  g.height = h;
  const int top = h == 8 ? 0 : 1;
  const int bottom = h == 8 ? 6 : 11;
  for (int y = top; y <= bottom; ++y) g.rows[y] = (y == top || y == bottom) ? 0x7C : 0x44;
  return g;
}

struct Fonts {
  std::array<Glyph, 256> small;  // 8 x 8
  std::array<Glyph, 256> tall;   // 8 x 14
};

Glyph from_rows(const std::uint8_t* rows, int h) {
  Glyph g;
  g.height = h;
  std::copy_n(rows, h, g.rows.begin());
  return g;
}

Fonts build_fonts() {
  Fonts f;
  for (int i = 0; i < 256; ++i) {
    f.small[i] = kSmallKnown[i] ? from_rows(kSmallRows[i], 8) : hollow_box(8);
    f.tall[i] = kTallKnown[i] ? from_rows(kTallRows[i], 14) : hollow_box(14);
  }
  return f;
}

const Fonts& fonts() {
  static const Fonts f = build_fonts();
  return f;
}

}  // namespace

const Glyph& font_glyph(std::uint8_t ch, int cell_height) {
  return cell_height >= 14 ? fonts().tall[ch] : fonts().small[ch];
}

bool font_has_glyph(std::uint8_t ch) {
  return kSmallKnown[ch] && kTallKnown[ch];
}

}  // namespace norbix
