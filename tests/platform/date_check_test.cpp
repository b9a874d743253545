/*
 * Checks that is_valid_date_text accepts a text only when it is a full MM/DD/YY and names a day
 * that month has.
 */
#include <gtest/gtest.h>

#include "platform/form.h"

namespace norbix {
namespace {

TEST(DateCheck, TakesOnlyRealDates) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The last rows fix the form: two digits in each part, slashes between them, and no blank before
  // or after.
  const Case cases[] = {
      {"02/29/92", true},   {"02/29/91", false}, {"02/29/00", true},  // "00" divides by 4
      {"02/28/91", true},   {"13/01/90", false}, {"00/10/90", false}, {"01/00/90", false},
      {"01/31/90", true},   {"04/31/90", false}, {"12/31/99", true},  {"06/30/90", true},
      {"  /  /  ", false},  {" 3/05/90", false}, {"3/5/90", false},   {"03-05-90", false},
      {"03/05/90 ", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_date_text(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace norbix
