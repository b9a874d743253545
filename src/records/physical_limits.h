// The largest value each physical measurement can be entered with: what
// the physical form's field picture holds (three digits for the weight,
// 99.9 inches for a girth, kept as 999 tenths; two digits for body fat and
// the general feeling; four for the free value).  The form cannot type
// more, so a value that comes from elsewhere (an import) is held to the
// same limits.
#pragma once

#include <cstdint>

namespace norbix::records {

// The girths (measurements 2..16) are kept in tenths of an inch.
inline constexpr int kFirstGirth = 2;
inline constexpr int kLastGirth = 16;

constexpr bool is_girth(int i) {
  return i >= kFirstGirth && i <= kLastGirth;
}

// 0 for a measurement outside 0..30.
std::uint16_t physical_largest(int i);

}  // namespace norbix::records
