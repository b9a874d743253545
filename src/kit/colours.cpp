#include "kit/colours.h"

namespace norbix {
namespace {

// Logical colours repeat every 16 (17..64 are 1..16 again).  Anything else,
// 0 and negatives included, folds into 1..16 the same way instead of
// reaching outside the table.
int slot(int colour) {
  int s = (colour - 1) % 16;
  if (s < 0) s += 16;
  return s;
}

}  // namespace

const std::array<std::uint8_t, 16> ColourTable::kColour = {
    0x71, 0x31, 0x20, 0x12, 0x40, 0x50, 0x70, 0x60, 0x17, 0x13, 0x02, 0x21, 0x74, 0x05, 0x07, 0x06,
};

const std::array<std::uint8_t, 16> ColourTable::kMono = {
    0x07, 0x0F, 0x07, 0x0F, 0x40, 0x07, 0x0F, 0x70, 0x70, 0x07, 0x70, 0x07, 0x0F, 0x0F, 0x70, 0x07,
};

ColourTable::ColourTable(bool monochrome)
    : mono_(monochrome), table_(monochrome ? kMono : kColour) {}

std::uint8_t ColourTable::attr(int colour) const {
  return table_[slot(colour)];
}

void ColourTable::set(int colour, std::uint8_t attr) {
  table_[slot(colour)] = attr;
}

}  // namespace norbix
