#include "records/physical_limits.h"

#include <array>

#include "store/images.h"

namespace norbix::records {

namespace {

// In the order of physical_names: weight, body fat, the fifteen girths,
// blood pressure, the five heart rates, the general feeling, the five
// blood values and the free value.
constexpr std::array<std::uint16_t, store::physical_count> kLargest = {
    999, 99,  999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999,  999,
    999, 999, 999, 999, 999, 999, 999, 999, 99,  999, 999, 999, 999, 999, 9999,
};

}  // namespace

std::uint16_t physical_largest(int i) {
  return i >= 0 && i < static_cast<int>(kLargest.size()) ? kLargest[static_cast<std::size_t>(i)]
                                                         : 0;
}

}  // namespace norbix::records
