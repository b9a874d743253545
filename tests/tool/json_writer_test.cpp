// Tables as one JSON document: escaped strings, null for empty cells.
#include "tool/json_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace norbix::tool::testing {
namespace {

TEST(JsonTest, StringsAreEscapedAndEmptyCellsAreNull) {
  EXPECT_EQ(json_string("a\"b\\c\x01"), "\"a\\\"b\\\\c\\u0001\"");
  Table t{"t", {"A", "B"}, {{Cell::of_text("x"), Cell::empty()}}, false};
  Table empty{"none", {"A"}, {}, false};
  std::ostringstream out;
  write_json(out, {t, empty});
  EXPECT_EQ(out.str(), "{\n  \"t\": [\n    {\"A\": \"x\", \"B\": null}\n  ],\n  \"none\": []\n}\n");
}

}  // namespace
}  // namespace norbix::tool::testing
