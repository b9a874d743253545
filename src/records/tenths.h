// A number typed into a field that keeps tenths (a girth, DS, INT, the
// rest time of a set) as the value stored.
#pragma once

#include <cstdint>

namespace norbix::records {

// The integer part of (x + 0.01) x 10.  The 0.01 keeps a value that lies a
// hair below its tenth in binary (as one that went through a float may:
// 1.3f is 1.2999999..) from losing that tenth.  Negative values and NaN give 0 and
// larger ones saturate at 65535, so no conversion can overflow and the
// range check refuses what is too large.
std::uint16_t to_tenths(double x);

}  // namespace norbix::records
