/*
 * Holds a page of colour indexes, one byte a pixel in row-major order, and the RGB values those
 * indexes stand for. Writes go through fold, so stored pixels are always 0..15, or just 0 and 15
 * on a two-colour page. Coordinates outside the page are tolerated: reads give 0 and writes are
 * dropped or clipped.
 */
#include "platform/pixel_page.h"

#include <algorithm>

namespace norbix {

// Bit 0 adds blue, bit 1 green, bit 2 red, and bit 3 raises all three by 0x55. Entry 6 departs
// from this with half the green, which makes it brown.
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

// Sizes below 1 become 1, so a page has at least one pixel.
PixelPage::PixelPage(int width, int height, int colours)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      colours_(colours == 2 ? 2 : 16),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

// Colour 17 becomes 17 & 15 = 1, and on a two-colour page then 15.
std::uint8_t PixelPage::fold(int colour) const {
  const auto c = static_cast<std::uint8_t>(colour & 15);
  if (colours_ == 2) return c == 0 ? 0 : 15;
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

// Both corners are included. Corners in reversed order, or a rectangle wholly off the page, leave
// the loops empty.
void PixelPage::fill_rect(int x1, int y1, int x2, int y2, int colour) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, width_ - 1);
  y2 = std::min(y2, height_ - 1);
  const std::uint8_t c = fold(colour);
  for (int y = y1; y <= y2; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    for (int x = x1; x <= x2; ++x) row[x] = c;
  }
}

}  // namespace norbix
