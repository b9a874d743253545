/*
 * Converts between a scale index and its value or its decade and step, bringing out-of-range input
 * onto the ladder first.
 */
#include "store/scale.h"

#include <algorithm>

namespace norbix::store {

std::uint32_t scale_value(int index) {
  // Index 8 takes step 8 % 6 = 2 and decade 8 / 6 = 1, giving 8 x 10 = 80.
  const int i = bounded_scale_index(index);
  // The largest product, 25 x 100 000, fits 32 bits with room to spare.
  return scale_steps[static_cast<std::size_t>(i % scale_step_count)] *
         scale_decades[static_cast<std::size_t>(i / scale_step_count)];
}

std::uint32_t low_limit_value(int index) {
  return bounded_scale_index(index) == 0 ? 0 : scale_value(index);
}

std::uint8_t scale_decade(int index) {
  return static_cast<std::uint8_t>(bounded_scale_index(index) / scale_step_count);
}

std::uint8_t scale_step(int index) {
  return static_cast<std::uint8_t>(bounded_scale_index(index) % scale_step_count);
}

int scale_index(std::uint8_t decade, std::uint8_t step) {
  const int last = scale_step_count - 1;
  // Each byte is bounded alone: decade 9 with step 2 gives 5 * 6 + 2 = 32.
  const int d = std::min<int>(decade, static_cast<int>(scale_decades.size()) - 1);
  const int s = std::min<int>(step, last);
  return d * scale_step_count + s;
}

}  // namespace norbix::store
