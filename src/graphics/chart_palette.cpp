/*
 * Builds the palettes and dash patterns a chart starts with. The overload taking inks hands every
 * page but a four-ink one to the overload taking a colour count, and for four inks it starts from
 * the 16-colour palette, so the plot characters are the same whatever the page. The tables are
 * indexed modulo their length, so looks repeat once a table runs out.
 */
#include "graphics/chart_palette.h"

namespace norbix {
namespace {

// Bright colours first: series drawn on the default black background must
// stand out from it and from each other.
constexpr int kColours[16] = {0, 11, 13, 14, 10, 12, 9, 15, 3, 5, 6, 2, 4, 7, 1, 8};

constexpr std::uint8_t kPlotChars[16] = {'*', '*', 'o',  '+',  'x',  '#', '@', '%',
                                         '=', '~', 0xFE, 0xF8, 0xFA, '&', '$', '^'};

// Patterns that stay apart in black and white: solid, the two diagonals,
// cross-hatch, dots, stripes.
constexpr FillMask kMonoFills[8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11},
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
};

constexpr std::uint16_t kMonoLines[4] = {0xFFFF, 0xF0F0, 0xCCCC, 0xFF18};

}  // namespace

ChartPalette default_palette(int page_colours) {
  ChartPalette p;
  for (int i = 0; i < 16; ++i) {
    PaletteEntry& e = p[i];
    e.plot_char = kPlotChars[i];
    if (page_colours == 2) {
      e.colour = i == 0 ? 0 : 15;
      // Entry 9 comes back to entry 1's fill and dash, (9 - 1) % 8 = 0; only their plot characters
      // still differ.
      e.fill = i == 0 ? kSolidFill : kMonoFills[(i - 1) % 8];
      e.line_style = i == 0 ? 0xFFFF : kMonoLines[(i - 1) % 4];
    } else {
      e.colour = kColours[i];
    }
  }
  return p;
}

ChartPalette default_palette(std::span<const std::uint8_t> inks) {
  if (inks.size() != 4) return default_palette(inks.size() == 2 ? 2 : 16);
  ChartPalette p = default_palette(16);
  p[0].colour = inks[0];
  for (int i = 1; i < 16; ++i) {
    PaletteEntry& e = p[static_cast<std::size_t>(i)];
    // Entry 5 gives round 1 and inks[2], with the first diagonal fill and dash 0xF0F0. Rounds
    // reach 4, so entries 13 to 15 have solid lines again but a dotted fill.
    const int round = (i - 1) / 3;
    e.colour = inks[static_cast<std::size_t>(1 + (i - 1) % 3)];
    e.fill = kMonoFills[round % 8];
    e.line_style = kMonoLines[round % 4];
  }
  return p;
}

ChartStyleSet default_styles() {
  return {0xFFFF, 0xF0F0, 0xF060, 0xCCCC, 0xC8C8, 0xEEEE, 0xEAEA, 0xF6DE,
          0xF6F6, 0xF3F3, 0xE000, 0x9248, 0x3300, 0xF0C0, 0x8888, 0x8080};
}

}  // namespace norbix
