#include "kit/colours.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace norbix {
namespace {

// Logical colours 17..64 repeat 1..16, in the colour table and in the
// monochrome one, and each table gives its own attributes.
TEST(ColourTable, LogicalColoursRepeatEvery16) {
  for (const bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome ? "mono" : "colour");
    const ColourTable t(monochrome);
    EXPECT_EQ(t.monochrome(), monochrome);
    const std::array<std::uint8_t, 16>& built_in =
        monochrome ? ColourTable::kMono : ColourTable::kColour;
    for (int n = 1; n <= 64; ++n) {
      EXPECT_EQ(t.attr(n), built_in[static_cast<std::size_t>((n - 1) % 16)]) << "colour " << n;
    }
  }
}

TEST(ColourTable, OutOfRangeColoursFoldIntoTheTable) {
  const ColourTable t;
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
  EXPECT_EQ(t.attr(21), 0x4F);
  EXPECT_EQ(t.attr(4), ColourTable::kColour[3]);
  EXPECT_EQ(t.attr(6), ColourTable::kColour[5]);
  // The built-in tables stay as they were for the next table.
  EXPECT_EQ(ColourTable().attr(5), ColourTable::kColour[4]);
}

}  // namespace
}  // namespace norbix
