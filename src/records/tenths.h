// A number typed into a field that keeps tenths (a girth, DS, INT, the
// rest time of a set) as the value stored.
#pragma once

#include <cstdint>

namespace norbix::records {

// The integer part of (x + 0.01) x 10.  A typed tenth is the nearest
// double, which may lie slightly below it (2.3 is 2.29999999999999982); the
// 0.01 keeps such a value from truncating to the tenth below.  Negative
// values and NaN give 0 and larger ones saturate at 65535, so no conversion
// can overflow and the range check refuses what is too large.
std::uint16_t to_tenths(double x);

}  // namespace norbix::records
