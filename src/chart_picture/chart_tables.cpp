#include "chart_picture/chart_tables.h"

#include <cstdio>

namespace norbix::charts {

const FillMask& series_fill(int series) {
  const int n = static_cast<int>(fill_masks.size());
  return fill_masks[static_cast<std::size_t>(((series % n) + n) % n)];
}

int scheme_colour(int value) {
  // Modulo, not a bit mask, so that a (damaged) negative number still
  // lands on a colour rather than on an index the palette lacks.
  return ((value % 16) + 16) % 16;
}

const std::array<std::string, records::kSeriesPoints>& category_labels() {
  static const std::array<std::string, records::kSeriesPoints> labels = [] {
    std::array<std::string, records::kSeriesPoints> out;
    for (int k = 0; k < records::kSeriesPoints; ++k) {
      if ((k + 1) % 10 == 0) {
        char text[8];
        std::snprintf(text, sizeof text, "%3d", k + 1);
        out[static_cast<std::size_t>(k)] = text;
      } else {
        out[static_cast<std::size_t>(k)] = " ";
      }
    }
    return out;
  }();
  return labels;
}

}  // namespace norbix::charts
