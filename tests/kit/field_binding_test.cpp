/*
 * Checks that integer bindings narrow a double to 16 bits without wrapping around and read a
 * stored value back unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "kit/form.h"

namespace norbix {
namespace {

TEST(FieldBinding, IntegerKindsTakeTheIntegerPartSaturated) {
  struct Case {
    double in;
    std::int16_t as_int16;
    std::uint16_t as_uint16;
  };
  const Case cases[] = {
      {12.9, 12, 12},
      {99999, 32767, 65535},
      {-5.5, -5, 0},
      {-99999, -32768, 0},
      {65535, 32767, 65535},
      {std::nan(""), 0, 0},
      {std::numeric_limits<double>::infinity(), 32767, 65535},
  };
  for (const Case& c : cases) {
    // Starting at 1 makes the NaN row prove that 0 is written, not left over.
    std::int16_t i = 1;
    std::uint16_t u = 1;
    bind_int16(i).set_number(c.in);
    bind_uint16(u).set_number(c.in);
    EXPECT_EQ(i, c.as_int16) << c.in;
    EXPECT_EQ(u, c.as_uint16) << c.in;
  }
  // Above 32767, so a detour through a signed 16-bit value would give -536.
  std::uint16_t big = 65000;
  EXPECT_EQ(bind_uint16(big).get_number(), 65000.0);
}

}  // namespace
}  // namespace norbix
