// CSV fields quoted as RFC 4180 has it, and only where they must be.
#include "tool/csv_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace norbix::tool::testing {
namespace {

TEST(CsvTest, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const std::pair<const char*, const char*> cases[] = {
      {"RUNNING", "RUNNING"},
      {"", ""},
      {"WALKING, BRISK", "\"WALKING, BRISK\""},
      {"6\" STEP", "\"6\"\" STEP\""},
      {"two\nlines", "\"two\nlines\""},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(csv_field(text), field) << text;
}

}  // namespace
}  // namespace norbix::tool::testing
