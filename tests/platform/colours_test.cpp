/*
 * Checks the attribute bytes ColourTable gives for logical colour numbers, in a colour and a
 * monochrome table. Sixteen slots serve all the numbers tried, since a number is folded into 1..16
 * before the lookup. A change made with set() belongs to that one table object.
 */
#include "platform/colours.h"

#include <gtest/gtest.h>

namespace norbix {
namespace {

struct ColourCase {
  int colour;
  std::uint8_t colour_attr;
  std::uint8_t mono_attr;
};

constexpr ColourCase kCases[] = {
    {1, 0x71, 0x07},  {2, 0x31, 0x0F},  {3, 0x20, 0x07},  {4, 0x12, 0x0F},
    {5, 0x40, 0x40},  {6, 0x50, 0x07},  {7, 0x70, 0x0F},  {8, 0x60, 0x70},
    {9, 0x17, 0x70},  {10, 0x13, 0x07}, {11, 0x02, 0x70}, {12, 0x21, 0x07},
    {13, 0x74, 0x0F}, {14, 0x05, 0x0F}, {15, 0x07, 0x70}, {16, 0x06, 0x07},
};

TEST(ColourTable, LogicalColoursAndTheirRepeats) {
  const ColourTable colour(false);
  const ColourTable mono(true);
  for (const auto& c : kCases) {
    for (int repeat = 0; repeat < 4; ++repeat) {  // 1..16, 17..32, 33..48, 49..64
      const int n = c.colour + 16 * repeat;
      EXPECT_EQ(colour.attr(n), c.colour_attr) << "colour " << n;
      EXPECT_EQ(mono.attr(n), c.mono_attr) << "mono " << n;
    }
  }
  EXPECT_FALSE(colour.monochrome());
  EXPECT_TRUE(mono.monochrome());
}

TEST(ColourTable, OutOfRangeColoursFoldIntoTheTable) {
  const ColourTable t;
  // The fold is modulo 16 on a number that starts at 1, and holds below 1 too: 0 lands on 16 and
  // -1 on 15. 1000 less 62 * 16 is 8.
  EXPECT_EQ(t.attr(0), t.attr(16));
  EXPECT_EQ(t.attr(-1), t.attr(15));
  EXPECT_EQ(t.attr(-16), t.attr(16));
  EXPECT_EQ(t.attr(65), t.attr(1));
  EXPECT_EQ(t.attr(1000), t.attr(1000 - 62 * 16));
}

TEST(ColourTable, SetChangesTheSlotAndItsRepeats) {
  ColourTable t;
  t.set(5, 0x4F);
  EXPECT_EQ(t.attr(5), 0x4F);
  // 21 is 5 + 16, so it reads the slot just set.
  EXPECT_EQ(t.attr(21), 0x4F);
  EXPECT_EQ(t.attr(4), 0x12);
  EXPECT_EQ(t.attr(6), 0x50);
  // The built-in tables stay as they were for the next table.
  EXPECT_EQ(ColourTable().attr(5), 0x40);
}

}  // namespace
}  // namespace norbix
