#include "store/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace norbix::store {
namespace {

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

// Every name fits the 25-byte fields it is kept in, and no two are alike.
TEST(TablesTest, PhysicalNamesFitTheirFieldsAndDiffer) {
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
