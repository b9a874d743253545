// The key-legend line at the foot of the entry and setup screens: four
// entries of 19 characters side by side, each naming a key and what it does.
#pragma once

#include <array>
#include <string_view>

#include "kit/kit.h"

namespace norbix {

struct KeyLegend {
  std::string_view text;  // 19 characters (UTF-8 in the source, CP437 on screen)
  int highlight;          // how many leading characters name the key
};

constexpr int kKeyLegendCount = 25;

// Entry n of the legend table (0..24).  Entries 19 and 22..24 are blanks,
// so a legend line can leave a place empty.
extern const std::array<KeyLegend, kKeyLegendCount> key_legends;

// Prints legend entries numbers[0..3] at (row, 1), (row, 21), (row, 41) and
// (row, 61) of `window`, in the window's colour with the key names in
// colour 13.  A number outside 0..24 leaves its place as it was.
void show_key_legend(Kit& kit, WindowId window, int row, const std::array<int, 4>& numbers);

}  // namespace norbix
