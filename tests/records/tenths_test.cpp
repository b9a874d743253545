/*
 * Checks the conversion of a typed decimal number to whole tenths in 16 bits, including values
 * that do not fit.
 */
#include "records/tenths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace norbix::records {
namespace {

TEST(TenthsTest, Conversion) {
  struct Case {
    double typed;
    std::uint16_t tenths;
  };
  // Negative numbers become 0 and large ones stop at 65535. 1.291 is 12.91 tenths and goes up to
  // 13, while 1.289 is 12.89 and drops to 12.
  const Case cases[] = {{0.0, 0},
                        {1.3, 13},
                        {12.3, 123},
                        {25.0, 250},
                        {25.1, 251},
                        {99.9, 999},
                        {0.1, 1},
                        {-2.0, 0},
                        {1.2999999, 13},
                        {1e9, 65535},
                        {6550.0, 65500},
                        // A hundredth below the next tenth is taken up, less is not.
                        {1.291, 13},
                        {1.289, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(to_tenths(c.typed), c.tenths);
  }
}

// Converting NaN or an infinity straight to an integer is undefined in C++, so these need an
// answer before any cast.
TEST(TenthsTest, NanAndInfinity) {
  EXPECT_EQ(to_tenths(std::nan("")), 0);
  EXPECT_EQ(to_tenths(std::numeric_limits<double>::infinity()), 65535);
  EXPECT_EQ(to_tenths(-std::numeric_limits<double>::infinity()), 0);
}

}  // namespace
}  // namespace norbix::records
