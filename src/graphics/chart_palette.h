// The chart layer's palette and line style set.
//
// Palette entry 0 is the background; entries 1..15 draw the series of a
// column or line chart (series s uses entry 1 + s mod 15, so entries 1..4 are
// series A..D) and the slices of a pie.  Each entry holds an EGA colour
// index, the dash pattern of its lines, the 8 x 8 pattern of its fills and
// the CP437 character that marks its points.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace norbix {

// One byte per pixel row, bit 7 the leftmost pixel.  Set bits take the
// entry's colour, clear bits the background of the window filled.  The
// pattern is anchored to the page, so fills side by side line up.
using FillMask = std::array<std::uint8_t, 8>;

inline constexpr FillMask kSolidFill = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct PaletteEntry {
  int colour = 15;  // EGA index 0..15
  // 16 pixels repeated along a line, bit 15 first: 0xFFFF solid, 0 no line.
  std::uint16_t line_style = 0xFFFF;
  FillMask fill = kSolidFill;
  std::uint8_t plot_char = '*';  // CP437
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using ChartPalette = std::array<PaletteEntry, 16>;

// Dash patterns for window borders, picked by ChartWindowSpec::border_style.
using ChartStyleSet = std::array<std::uint16_t, 16>;

// The palette a chart starts with.  On a 16-colour page every entry is
// solid in its own colour; on a two-colour page all series share colour 15,
// so the defaults give each entry its own fill pattern and dash instead.
ChartPalette default_palette(int page_colours);
// The same for a page of the given colours (PixelPage::ink_colours, black
// first): 16 or 2 as above; with four, entries 1, 2, 3 are solid in the
// three colours beside black, and the entries after them take the same
// colours again with the next fill pattern and dash.
ChartPalette default_palette(std::span<const std::uint8_t> inks);

ChartStyleSet default_styles();

}  // namespace norbix
