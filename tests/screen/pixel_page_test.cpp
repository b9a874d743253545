/*
 * Checks the page of colour numbers at its edges and in how it folds colours on writing, and the
 * table of sixteen colours against the rule that builds it.
 */
#include "screen/pixel_page.h"

#include <gtest/gtest.h>

namespace norbix {
namespace {

TEST(PixelPage, StartsBlackAndFoldsColoursIntoRange) {
  PixelPage page(640, 350);
  EXPECT_EQ(page.width(), 640);
  EXPECT_EQ(page.height(), 350);
  EXPECT_EQ(page.at(639, 349), 0);
  page.set(1, 1, 14);
  page.set(2, 1, 16 + 3);  // beyond 15: the low four bits
  // All bits of -1 are set, so its low four bits give 15.
  page.set(3, 1, -1);
  EXPECT_EQ(page.at(1, 1), 14);
  EXPECT_EQ(page.at(2, 1), 3);
  EXPECT_EQ(page.at(3, 1), 15);
}

TEST(PixelPage, TwoColourPageKeepsOnlyBlackAndWhite) {
  PixelPage page(640, 200, 2);
  for (int c = 0; c < 16; ++c) page.set(c, 0, c);
  EXPECT_EQ(page.at(0, 0), 0);
  for (int c = 1; c < 16; ++c) EXPECT_EQ(page.at(c, 0), 15) << "colour " << c;
  // clear() folds as set() does: 4 is not black, so the page fills with 15.
  page.clear(4);
  EXPECT_EQ(page.at(100, 100), 15);
}

TEST(PixelPage, OutsideReadsZeroAndIgnoresWrites) {
  PixelPage page(8, 4);
  // A background of 2 differs from the 0 read outside, and a stray write would show on it.
  page.clear(2);
  page.set(-1, 0, 9);
  page.set(8, 0, 9);
  page.set(0, 4, 9);
  EXPECT_EQ(page.at(-1, 0), 0);
  EXPECT_EQ(page.at(0, 4), 0);
  for (std::uint8_t p : page.pixels()) EXPECT_EQ(p, 2);
  page.fill_rect(-5, 2, 3, 10, 7);  // clipped to columns 0..3, rows 2..3
  EXPECT_EQ(page.at(3, 3), 7);
  EXPECT_EQ(page.at(4, 3), 2);
  EXPECT_EQ(page.at(0, 1), 2);
}

// The EGA colours: 0..7 of 00/AA components, 8..15 of 55/FF, and brown (6)
// the one exception with its green halved.
TEST(PixelPage, EgaColoursFollowTheirRule) {
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t lo = i < 8 ? 0x00 : 0x55;
    const std::uint8_t hi = i < 8 ? 0xAA : 0xFF;
    // Bits 4, 2 and 1 switch red, green and blue: colour 12 is 8 + 4, so FF, 55, 55.
    const int base = i & 7;
    Rgb want{(base & 4) ? hi : lo, (base & 2) ? hi : lo, (base & 1) ? hi : lo};
    if (i == 6) want.g = 0x55;
    EXPECT_EQ(kEgaColours[i], want) << "colour " << i;
  }
}

}  // namespace
}  // namespace norbix
