#include "store/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace norbix::store {
namespace {

TEST(TablesTest, MonthNamesAndDays) {
  const std::string names[] = {"XXX", "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int days[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 0; m <= 12; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(month_names[static_cast<std::size_t>(m)], names[m]);
    EXPECT_EQ(days_in_month_table[static_cast<std::size_t>(m)], days[m]);
  }
}

TEST(TablesTest, BoundedLookupsForMonthsFromAFile) {
  EXPECT_EQ(month_name_of(1), "JAN");
  EXPECT_EQ(month_name_of(12), "DEC");
  EXPECT_EQ(days_of_month(2), 29);
  for (const int bad : {0, 13, -1, 32767}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(month_name_of(bad), "XXX");
    EXPECT_EQ(days_of_month(bad), 0);
  }
}

TEST(TablesTest, PhysicalNames) {
  // The spellings are the program's own ("Cholestrol" included).
  EXPECT_EQ(physical_names[0], "Body Weight");
  EXPECT_EQ(physical_names[1], "% Body Fat");
  EXPECT_EQ(physical_names[2], "Neck");
  EXPECT_EQ(physical_names[8], "Height");
  EXPECT_EQ(physical_names[16], "Right Calf");
  EXPECT_EQ(physical_names[18], "Diastolic BP");
  EXPECT_EQ(physical_names[23], "Heart Rate after 10 min.");
  EXPECT_EQ(physical_names[25], "Total Cholestrol");
  EXPECT_EQ(physical_names[26], "LDL Cholestrol");
  EXPECT_EQ(physical_names[27], "HDL Cholestrol");
  EXPECT_EQ(physical_names[30], "Miscellaneous");
  std::set<std::string_view> distinct;
  for (const auto name : physical_names) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 24u) << name;  // they live in 25-byte fields
    distinct.insert(name);
  }
  EXPECT_EQ(distinct.size(), physical_names.size());
}

}  // namespace
}  // namespace norbix::store
