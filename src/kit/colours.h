// Logical colours of the window kit.
//
// Screens name colours 1..16 (17..64 repeat them); the kit turns them into PC
// attribute bytes through the colour table or, on a terminal without colours
// (or with NO_COLOR set), the monochrome table.
#pragma once

#include <array>
#include <cstdint>

namespace norbix {

class ColourTable {
 public:
  explicit ColourTable(bool monochrome = false);

  // Attribute byte for logical colour 1..64 (values outside fold into 1..16).
  std::uint8_t attr(int colour) const;
  // Give logical colour 1..16 another attribute (start-up sets 5 to 0x40).
  void set(int colour, std::uint8_t attr);
  bool monochrome() const { return mono_; }

  static const std::array<std::uint8_t, 16> kColour;
  static const std::array<std::uint8_t, 16> kMono;

 private:
  bool mono_;
  std::array<std::uint8_t, 16> table_;
};

}  // namespace norbix
