/*
 * Runs tables of date texts through is_valid_date_text and date_refusal. Both want each position
 * of MM/DD/YY filled and a day that the month really has, so 3/5/90 fails just as 04/31/90 does.
 */
#include <gtest/gtest.h>

#include "store/dates.h"

namespace norbix::store {
namespace {

TEST(DateCheck, TakesOnlyRealDates) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"02/29/92", true},   {"02/29/91", false}, {"02/29/00", true},  // "00" divides by 4
      {"02/28/91", true},   {"13/01/90", false}, {"00/10/90", false}, {"01/00/90", false},
      {"01/31/90", true},   {"04/31/90", false}, {"12/31/99", true},  {"06/30/90", true},
      {"  /  /  ", false},  {" 3/05/90", false}, {"3/5/90", false},   {"03-05-90", false},
      {"03/05/90 ", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_date_text(c.text), c.valid) << c.text;
}

// An empty answer means that the date is accepted, as for 02/29/00. The day count in the message
// follows the year: February has 28 days in 91 and 29 in 92, so 02/30 is refused in both.
TEST(DateCheck, SaysWhyADateIsRefused) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"02/30/91", "02/30/91 is no date: FEB 91 has 28 days."},
      {"02/30/92", "02/30/92 is no date: FEB 92 has 29 days."},
      {"04/31/90", "04/31/90 is no date: APR 90 has 30 days."},
      {"13/01/91", "13/01/91 is no date: months run from 01 to 12."},
      {"00/10/90", "00/10/90 is no date: months run from 01 to 12."},
      {"01/00/90", "01/00/90 is no date: days start at 01."},
      {"  /  /  ", "Fill all positions of the date, e.g. 03/05/91."},
      {"3/5/90", "Fill all positions of the date, e.g. 03/05/91."},
      {"03/05/91", ""},
      {"02/29/00", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(date_refusal(c.text), c.why) << c.text;
}

}  // namespace
}  // namespace norbix::store
