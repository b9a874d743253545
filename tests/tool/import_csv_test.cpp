// Reading back the CSV tables that export writes: the table from its
// header, values in stored form, empty cells left out, and every kind of
// bad file refused with its line.
#include "tool/import_csv.h"

#include <gtest/gtest.h>

#include <string>

namespace norbix::tool::testing {
namespace {

// Values arrive as whole numbers in stored units: 28.1 miles is 281, 176.7 is 1767, while THR,
// times and minutes stay as written. The empty Elevation cell becomes no value, which is not the
// same as 0. The second row ends in CR LF and the first in LF, and both must read alike.
TEST(ImportCsvTest, AnAerobicTableAsExportWritesIt) {
  const ImportFile f = read_import_csv(
      "Date,Exercise No.,Exercise,THR (min),Distance (mi),Times,Time (min),Intensity,"
      "Elevation (%),Calories\n"
      "1991-03-01,2,CYCLING - ROAD,73,28.1,1,104,176.7,,935\n"
      "1991-03-02,5,\"WALKING, BRISK\",19,2.4,1,46,3.7,10,278\r\n");
  ASSERT_TRUE(f.ok()) << f.reason();
  ASSERT_EQ(f.value().size(), 2u);
  const ImportRow& r = f.value()[0];
  EXPECT_EQ(r.kind, ImportKind::kAerobic);
  EXPECT_EQ(r.date.year, 1991);
  EXPECT_EQ(r.date.month, 3);
  EXPECT_EQ(r.date.day, 1);
  EXPECT_EQ(r.exercise, 2);
  EXPECT_EQ(r.where, "line 2");
  // Ten columns less the date, the exercise number and the name leave seven slots. The size is
  // asserted before the slots are read, so a short row ends the test instead of being read past
  // its end.
  ASSERT_EQ(r.values.size(), 7u);
  EXPECT_EQ(r.values[0], 73u);
  EXPECT_EQ(r.values[1], 281u);   // tenths of a mile
  EXPECT_EQ(r.values[4], 1767u);  // tenths
  EXPECT_FALSE(r.values[5].has_value());
  EXPECT_EQ(r.values[6], 935u);
  EXPECT_EQ(f.value()[1].exercise, 5);
  // Ten lands in the elevation slot only if the comma inside the quoted exercise name has not
  // split that cell and pushed the later cells along by one.
  EXPECT_EQ(f.value()[1].values[5], 10u);
}

// The slot follows the title, not the place in the line: weight comes before reps here, yet reps
// still go to slot 0 and weight to slot 1. Sets and Weight x Reps (8 x 110 = 880) are accepted in
// the header but take up no slot.
TEST(ImportCsvTest, ColumnsAreFoundByTitleAndWorkedOutOnesAreReadPast) {
  // Reordered by a spreadsheet, with the totals left in.
  const ImportFile f = read_import_csv(
      "Exercise No.,Set 1 Weight (lb),Date,Set 1 Reps,Set 1 Rest (min),Sets,Weight x Reps\n"
      "4,110,1991-03-03,8,1.9,1,880\n");
  ASSERT_TRUE(f.ok()) << f.reason();
  ASSERT_EQ(f.value().size(), 1u);
  const ImportRow& r = f.value()[0];
  EXPECT_EQ(r.kind, ImportKind::kBodybuilding);
  EXPECT_EQ(r.exercise, 4);
  ASSERT_EQ(r.values.size(), 18u);
  EXPECT_EQ(r.values[0], 8u);
  EXPECT_EQ(r.values[1], 110u);
  EXPECT_EQ(r.values[2], 19u);  // rest in tenths of a minute
  for (std::size_t i = 3; i < 18; ++i) EXPECT_FALSE(r.values[i].has_value()) << i;
}

// Four things must not disturb the reading: the byte order mark before the first title, the blanks
// around 180, the second decimal of 15.50, which is a zero and so still gives 155 tenths, and the
// blank last line, which is no row.
TEST(ImportCsvTest, APhysicalRowKeepsGirthsInTenthsAndZeroClears) {
  const ImportFile f = read_import_csv(
      "\xEF\xBB\xBF"
      "Date,Body Weight (lb),Neck (in),Systolic BP (mmHg)\n"
      "1991-02-28, 180 ,15.50,0\n"
      "\n");
  ASSERT_TRUE(f.ok()) << f.reason();
  ASSERT_EQ(f.value().size(), 1u);
  const ImportRow& r = f.value()[0];
  EXPECT_EQ(r.kind, ImportKind::kPhysical);
  ASSERT_EQ(r.values.size(), 31u);
  EXPECT_EQ(r.values[0], 180u);
  EXPECT_EQ(r.values[2], 155u);
  EXPECT_EQ(r.values[17], 0u);  // a 0 is there: it clears the value
  EXPECT_FALSE(r.values[1].has_value());
}

// One bad row refuses the file even after a good one, as the last case shows. The messages are
// compared whole, so a change of wording has to be made here too.
TEST(ImportCsvTest, BadFilesAreRefusedWithTheirLine) {
  const std::string aerobic = "Date,Exercise No.,Distance (mi)\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 1: no header line"},
      {"Name,Value\nA,1\n",
       "line 1: the header is none of the physical, aerobic or bodybuilding tables that export "
       "writes"},
      {"Date,Distance (mi),Colour\n", "line 1: the column \"Colour\" is not one of the table's"},
      {"Exercise No.,Distance (mi)\n", "line 1: there is no \"Date\" column"},
      {"Date,Distance (mi)\n", "line 1: there is no \"Exercise No.\" column"},
      {aerobic + "1991-02-29,1,3.1\n",
       "line 2: \"1991-02-29\" is no date (dates are written YYYY-MM-DD)"},
      // Four-digit years have the whole Gregorian rule: 1900 and 2100 are
      // no leap years, 2000 is one.
      {aerobic + "1900-02-29,1,3.1\n",
       "line 2: \"1900-02-29\" is no date (dates are written YYYY-MM-DD)"},
      {aerobic + "2100-02-29,1,3.1\n",
       "line 2: \"2100-02-29\" is no date (dates are written YYYY-MM-DD)"},
      {aerobic + "1991-04-31,1,3.1\n",
       "line 2: \"1991-04-31\" is no date (dates are written YYYY-MM-DD)"},
      {aerobic + "03/01/91,1,3.1\n",
       "line 2: \"03/01/91\" is no date (dates are written YYYY-MM-DD)"},
      {aerobic + "1991-03-01,0,3.1\n", "line 2: \"0\" is no exercise number"},
      {aerobic + "1991-03-01,1,3.12\n",
       "line 2, Distance (mi): \"3.12\" is not a number with at most one decimal place"},
      {aerobic + "1991-03-01,1,-3\n",
       "line 2, Distance (mi): \"-3\" is not a number with at most one decimal place"},
      {"Date,Body Weight (lb)\n1991-03-01,18.5\n",
       "line 2, Body Weight (lb): \"18.5\" is not a whole number"},
      {aerobic + "1991-03-01,1\n", "line 2: 2 fields where the header has 3"},
      {aerobic + "1991-03-01,1,3.1\n1991-03-02,1,\"3.1\n", "line 3: a quoted field does not close"},
  };
  for (const auto& c : cases) {
    const ImportFile f = read_import_csv(c.text);
    EXPECT_FALSE(f.ok()) << c.text;
    EXPECT_EQ(f.reason(), c.error) << c.text;
  }
}

// The number is 10^20 - 1, more than 64 bits hold. 10^20 is a multiple of 65536, so the low 16
// bits alone would read 65535; asking for more than that catches such a cut as well.
TEST(ImportCsvTest, HugeValuesStayLargeEnoughToBeRefusedLater) {
  const ImportFile f =
      read_import_csv("Date,Exercise No.,Calories\n1991-03-01,1,99999999999999999999\n");
  ASSERT_TRUE(f.ok()) << f.reason();
  ASSERT_EQ(f.value().size(), 1u);
  EXPECT_GT(*f.value()[0].values[6], 65535u);
}

}  // namespace
}  // namespace norbix::tool::testing
