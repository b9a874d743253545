// The scale ladder of the chart parameters: the values a range scale limit
// can take, and how a slot of a chart definition stores its two limits.
//
// A scale index i (0..35) stands for scale_steps[i mod 6] x
// scale_decades[i div 6]: 4, 5, 8, 10, 15, 25, 40, 50, 80, 100, ... up to
// 2 500 000.  A slot keeps each limit as a decade (i div 6) and a step
// (i mod 6), one byte each.  The high limit runs over 0..35, the low limit
// over 0..34; a low index 0 stands for a low limit of 0, and high 0 with
// low 0 is AUTOSCALE (the chart finds its own range).
//
// Everything here is pure and total: any index or stored byte, however
// damaged, gives an index inside the ladder.
#pragma once

#include <array>
#include <cstdint>

namespace norbix::store {

inline constexpr std::array<std::uint32_t, 6> scale_steps = {4, 5, 8, 10, 15, 25};
inline constexpr std::array<std::uint32_t, 6> scale_decades = {1, 10, 100, 1000, 10000, 100000};

inline constexpr int scale_step_count = 6;
inline constexpr int scale_index_max = 35;       // the last rung: 2 500 000
inline constexpr int scale_high_index_max = 35;  // the high limit's range is 0..35
inline constexpr int scale_low_index_max = 34;   // the low limit's range is 0..34

// The index bounded to 0..35.
constexpr int bounded_scale_index(int index) {
  return index < 0 ? 0 : (index > scale_index_max ? scale_index_max : index);
}

// The value of rung `index` (bounded to 0..35 first): 4 .. 2 500 000.
std::uint32_t scale_value(int index);

// The value a low limit stands for: 0 for index 0, else scale_value.
std::uint32_t low_limit_value(int index);

// The decade/step split of an index (bounded to 0..35 first).
std::uint8_t scale_decade(int index);
std::uint8_t scale_step(int index);

// The index kept as (decade, step) bytes, as they stand in a file.  Each
// byte beyond the ladder is taken as its last rung (decade 5, step 5), so
// the result is always 0..35; a damaged slot then shows the nearest limit
// the editor could have stored rather than reaching past the tables.
int scale_index(std::uint8_t decade, std::uint8_t step);

// A slot's stored limits as indexes in their own ranges: high 0..35,
// low 0..34.
inline int stored_high_index(std::uint8_t decade, std::uint8_t step) {
  return scale_index(decade, step);
}
inline int stored_low_index(std::uint8_t decade, std::uint8_t step) {
  const int i = scale_index(decade, step);
  return i > scale_low_index_max ? scale_low_index_max : i;
}

}  // namespace norbix::store
