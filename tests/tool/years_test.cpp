// Four-digit years for the two-digit years of the data files, and the
// calendar the date check knows.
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

TEST(YearsTest, TheCalendarOfTheDateCheck) {
  EXPECT_EQ(calendar_days(2, 91), 28);
  EXPECT_EQ(calendar_days(2, 92), 29);
  EXPECT_EQ(calendar_days(2, 0), 29);
  EXPECT_EQ(calendar_days(4, 91), 30);
  EXPECT_EQ(calendar_days(13, 91), 0);
  EXPECT_TRUE(is_calendar_date("02/29/92"));
  EXPECT_FALSE(is_calendar_date("02/29/91"));
  EXPECT_FALSE(is_calendar_date("04/31/91"));
  EXPECT_FALSE(is_calendar_date("1/2"));
  // Exactly as norbix's date fields take it.
  EXPECT_FALSE(is_calendar_date("1/1/1"));
  EXPECT_FALSE(is_calendar_date("03/28/91x"));
  EXPECT_FALSE(is_calendar_date(" 3/28/91"));
}

}  // namespace
}  // namespace norbix::tool::testing
