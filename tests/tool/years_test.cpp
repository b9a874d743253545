// Four-digit years for the two-digit years of the data files.
#include "tool/years.h"

#include <gtest/gtest.h>

#include <string>

namespace norbix::tool::testing {
namespace {

TEST(YearsTest, TwoDigitYearsAreTheLatestNotAfterTheNewestMonth) {
  struct Case {
    int newest;
    int year;
    int full;
  };
  const Case cases[] = {
      {91, 91, 1991}, {91, 60, 1960}, {91, 92, 1892}, {24, 68, 1968},
      {24, 23, 2023}, {0, 99, 1999},  {-1, 68, 2068}, {-1, 69, 1969},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Years(c.newest).full(c.year), c.full) << c.newest << " " << c.year;
  }
}

}  // namespace
}  // namespace norbix::tool::testing
