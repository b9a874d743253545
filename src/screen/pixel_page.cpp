/*
 * Keeps a page as one row-major vector of colour indexes and reduces each colour to the page's own
 * inks on the way in. The writers set, clear and fill_rect pass their colour through fold, so at
 * and pixels need no conversion. For four-ink pages fold reads tables that fold_table works out
 * from the palette; the other kinds need none.
 */
#include "screen/pixel_page.h"

#include <algorithm>
#include <cstdlib>

namespace norbix {

const std::array<Rgb, 16> kEgaColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

namespace {

constexpr std::uint8_t kAllInks[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Black has to stay first in this list and the next: fold_table skips entry 0 when it searches and
// leaves colour 0 at 0.
constexpr std::uint8_t kFourColourInks[4] = {0, 11, 13, 15};
constexpr std::uint8_t kFourShadeInks[4] = {0, 15, 7, 8};
constexpr std::uint8_t kTwoInks[2] = {0, 15};

// The weights add up to 10000, which keeps the sum in integers; white gives 2550000.
int brightness(const Rgb& c) {
  return 2126 * c.r + 7152 * c.g + 722 * c.b;
}

// Where each of the 16 colours goes on a page of four inks: black stays
// black, every other colour takes the nearest of the three others.
std::array<std::uint8_t, 16> fold_table(std::span<const std::uint8_t> inks, bool shades) {
  std::array<std::uint8_t, 16> out{};
  for (int c = 1; c < 16; ++c) {
    const Rgb& from = kEgaColours[static_cast<std::size_t>(c)];
    long best = -1;
    for (std::size_t i = 1; i < inks.size(); ++i) {
      const Rgb& to = kEgaColours[inks[i]];
      long d = 0;
      if (shades) {
        d = std::labs(static_cast<long>(brightness(from)) - brightness(to));
      } else {
        const long dr = from.r - to.r, dg = from.g - to.g, db = from.b - to.b;
        d = dr * dr + dg * dg + db * db;
      }
      // Only a strictly smaller distance wins, so a tie goes to the earlier ink: by colour, light
      // grey lies 21675 from each of 11, 13 and 15 and becomes 11.
      if (best < 0 || d < best) {
        best = d;
        out[static_cast<std::size_t>(c)] = inks[i];
      }
    }
  }
  return out;
}

}  // namespace

PixelPage::PixelPage(int width, int height, int colours)
    : PixelPage(width, height, colours == 2 ? PageInks::kTwo : PageInks::kSixteen) {}

// The vector is sized from the members, which are declared before it and so already hold the
// raised values.
PixelPage::PixelPage(int width, int height, PageInks inks)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      inks_(inks),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

std::span<const std::uint8_t> PixelPage::ink_colours() const {
  switch (inks_) {
    case PageInks::kSixteen:
      return kAllInks;
    case PageInks::kFourColours:
      return kFourColourInks;
    case PageInks::kFourShades:
      return kFourShadeInks;
    case PageInks::kTwo:
      return kTwoInks;
  }
  return kAllInks;
}

std::uint8_t PixelPage::fold(int colour) const {
  // The mask keeps the table index in range: 16 becomes 0 and -1 becomes 15.
  const auto c = static_cast<std::uint8_t>(colour & 15);
  static const std::array<std::uint8_t, 16> four_colours = fold_table(kFourColourInks, false);
  static const std::array<std::uint8_t, 16> four_shades = fold_table(kFourShadeInks, true);
  switch (inks_) {
    case PageInks::kSixteen:
      return c;
    case PageInks::kFourColours:
      return four_colours[c];
    case PageInks::kFourShades:
      return four_shades[c];
    case PageInks::kTwo:
      return c == 0 ? 0 : 15;
  }
  return c;
}

std::uint8_t PixelPage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void PixelPage::set(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = fold(colour);
}

void PixelPage::clear(int colour) {
  std::fill(pixels_.begin(), pixels_.end(), fold(colour));
}

void PixelPage::fill_rect(int x1, int y1, int x2, int y2, int colour) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  // Corners are inclusive, hence the - 1. A rectangle wholly off the page ends up with its start
  // past its end, so the loops write nothing.
  x2 = std::min(x2, width_ - 1);
  y2 = std::min(y2, height_ - 1);
  const std::uint8_t c = fold(colour);
  for (int y = y1; y <= y2; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    for (int x = x1; x <= x2; ++x) row[x] = c;
  }
}

}  // namespace norbix
