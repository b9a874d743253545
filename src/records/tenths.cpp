/*
 * Clamps a double to sixteen bits of whole tenths.
 */
#include "records/tenths.h"

#include <cmath>

namespace norbix::records {

std::uint16_t to_tenths(double x) {
  // Negated so NaN also returns here.
  if (!(x > 0.0)) return 0;
  const double t = std::trunc((x + 0.01) * 10.0);
  return t >= 65535.0 ? 65535 : static_cast<std::uint16_t>(t);
}

}  // namespace norbix::records
