// Tables as one JSON document, written as the rows come: escaped strings,
// numbers as numbers, and no member for an empty cell (nothing entered).
#include "tool/json_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace norbix::tool::testing {
namespace {

struct TableIn {
  TableHead head;
  std::vector<Row> rows;
};

std::string json_of(const std::vector<TableIn>& tables) {
  std::ostringstream out;
  JsonWriter json(out);
  for (const TableIn& t : tables) {
    json.begin(t.head);
    for (const Row& row : t.rows) json.row(row);
    json.end();
  }
  json.finish();
  return out.str();
}

Cell number(const char* digits) {
  return Cell::number(digits);
}

TEST(JsonTest, StringsAreEscaped) {
  EXPECT_EQ(json_string("a\"b\\c\x01\n"), "\"a\\\"b\\\\c\\u0001\\n\"");
  EXPECT_EQ(json_string("CAFÉ"), "\"CAFÉ\"");
}

// A day of a few values among many columns: only what was entered is
// there, whichever column is empty (the first, the last, a run of them).
TEST(JsonTest, EmptyCellsHaveNoMember) {
  const TableHead day{"physical", {"Date", "Weight", "Neck", "Waist", "Pulse"}, false};
  const TableHead user{"user", {"Name", "Birth Date", "Preload"}, true};
  struct Case {
    std::vector<TableIn> tables;
    std::string json;
  };
  const Case cases[] = {
      {{{day,
         {{Cell::of_text("1991-03-05"), number("150"), Cell::empty(), Cell::empty(), number("62")},
          {Cell::of_text("1991-03-06"), Cell::empty(), number("15.5"), Cell::empty(),
           Cell::empty()}}}},
       "{\n  \"physical\": [\n"
       "    {\"Date\": \"1991-03-05\", \"Weight\": 150, \"Pulse\": 62},\n"
       "    {\"Date\": \"1991-03-06\", \"Neck\": 15.5}\n"
       "  ]\n}\n"},
      // The one row of a single-row table is the object itself.
      {{{user, {{Cell::empty(), Cell::of_text("1960-07-04"), Cell::of_text("no")}}}, {day, {}}},
       "{\n  \"user\": {\"Birth Date\": \"1960-07-04\", \"Preload\": \"no\"},\n"
       "  \"physical\": []\n}\n"},
      // A row with nothing at all is an empty object.
      {{{day, {{Cell::empty(), Cell::empty(), Cell::empty(), Cell::empty(), Cell::empty()}}}},
       "{\n  \"physical\": [\n    {}\n  ]\n}\n"},
      {{}, "{\n}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(json_of(c.tables), c.json);
}

// A table marked single-row that turns out to hold more (or none) is an
// array as any other.
TEST(JsonTest, ASingleRowTableOfOtherCountsIsAnArray) {
  const TableHead user{"user", {"Name"}, true};
  EXPECT_EQ(json_of({{user, {{Cell::of_text("A")}, {Cell::of_text("B")}}}}),
            "{\n  \"user\": [\n    {\"Name\": \"A\"},\n    {\"Name\": \"B\"}\n  ]\n}\n");
  EXPECT_EQ(json_of({{user, {}}}), "{\n  \"user\": []\n}\n");
}

}  // namespace
}  // namespace norbix::tool::testing
