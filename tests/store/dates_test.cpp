/*
 * Checks the path of a date from text to numbers and back: scan_date reads lenient text as sscanf
 * would, format_date writes it out, and calendar_days and is_valid_date_text decide which dates
 * exist. Scanning alone accepts far more than the validity check does, so a count of 3 does not
 * mean a real date. The functions share no state, and the tests can run in any order.
 */
#include "store/dates.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace norbix::store {
namespace {

struct ScanCase {
  const char* text;
  int count, month, day, year;
};

// Numbers that are not reached are expected as 0. Texts whose numbers overflow an int must stay
// out of this table, because the behaviour of %d is undefined for them in the sscanf comparison.
const ScanCase kScanCases[] = {
    {"03/05/91", 3, 3, 5, 91},    {"12/31/99", 3, 12, 31, 99},
    {"01/01/00", 3, 1, 1, 0},     {" 3/ 5/91", 3, 3, 5, 91},  // blanks before a number are skipped
    {"\t3/5/\n91", 3, 3, 5, 91},  {"3 /5/91", 1, 3, 0, 0},    // but not before the '/'
    {"-1/+2/3", 3, -1, 2, 3},     {"03/05/91xyz", 3, 3, 5, 91},  // trailing text is ignored
    {"03/05", 2, 3, 5, 0},        {"03/05/", 2, 3, 5, 0},
    {"03-05-91", 1, 3, 0, 0},     {"", 0, 0, 0, 0},
    {"  ", 0, 0, 0, 0},           {"ab/cd/ef", 0, 0, 0, 0},
    {"/05/91", 0, 0, 0, 0},       {"3//91", 1, 3, 0, 0},
    {"- 3/1/1", 0, 0, 0, 0},  // a sign must be followed by a digit
    {"0000012/7/1", 3, 12, 7, 1},
};

TEST(DatesTest, ScanReadsLikeTheCFormat) {
  for (const ScanCase& c : kScanCases) {
    SCOPED_TRACE(c.text);
    const ScannedDate d = scan_date(c.text);
    EXPECT_EQ(d.count, c.count);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.day, c.day);
    EXPECT_EQ(d.year, c.year);

    // The C library itself, for the same text, agrees on count and values.
    int m = 0, dd = 0, y = 0;
    // The three variables start at 0 because sscanf leaves those it does not reach untouched. It
    // returns EOF for "" and "  ", where the input ends before the first conversion, but 0 for
    // "ab/cd/ef"; both count as no numbers read.
    int n = std::sscanf(c.text, "%d/%d/%d", &m, &dd, &y);
    if (n == EOF) n = 0;
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(dd, c.day);
    EXPECT_EQ(y, c.year);
  }
}

TEST(DatesTest, ScanNeverReadsBeyondTheText) {
  // The view ends before the '5': a NUL-less buffer is read only as far as
  // its size.
  const std::string buffer = "03/05/915";
  const ScannedDate d = scan_date(std::string_view(buffer).substr(0, 7));
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(d.year, 9);
}

TEST(DatesTest, HugeNumbersSaturate) {
  const ScannedDate d = scan_date("99999999999999999999/-99999999999999999999/1");
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(d.month, INT_MAX);
  EXPECT_EQ(d.day, INT_MIN);
  EXPECT_EQ(d.year, 1);
}

TEST(DatesTest, Int16FormLeavesUnreadNumbersAlone) {
  // The start values differ from each other and from 0, so a number that is wrongly cleared or
  // swapped shows.
  std::int16_t m = 11, d = 22, y = 33;
  EXPECT_EQ(scan_date("04/", m, d, y), 1);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(d, 22);
  EXPECT_EQ(y, 33);
  EXPECT_EQ(scan_date("x", m, d, y), 0);
  EXPECT_EQ(m, 4);
  // Values outside 16 bits are clamped; plain truncation would turn 70000 into 4464.
  EXPECT_EQ(scan_date("70000/2/-70000", m, d, y), 3);
  EXPECT_EQ(m, 32767);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(y, -32768);
}

TEST(DatesTest, FormatHasTwoDigitsAtLeast) {
  EXPECT_EQ(format_date(3, 5, 91), "03/05/91");
  EXPECT_EQ(format_date(12, 31, 0), "12/31/00");
  EXPECT_EQ(format_date(1, 1, 100), "01/01/100");
  // The two digits do not include the sign: printf's %02d would give -1 here, not -01.
  EXPECT_EQ(format_date(-1, 0, 9), "-01/00/09");
  EXPECT_EQ(format_date(INT_MIN, INT_MAX, INT_MIN), "-2147483648/2147483647/-2147483648");
}

TEST(CalendarTest, TwoDigitYearsLeapEveryFourthYear) {
  EXPECT_EQ(calendar_days(2, 91), 28);
  EXPECT_EQ(calendar_days(2, 92), 29);
  EXPECT_EQ(calendar_days(2, 0), 29);
  EXPECT_EQ(calendar_days(4, 91), 30);
  EXPECT_EQ(calendar_days(12, 91), 31);
  EXPECT_EQ(calendar_days(13, 91), 0);
  EXPECT_EQ(calendar_days(0, 91), 0);
  for (int y = 0; y < 100; ++y) EXPECT_EQ(calendar_days(2, y), y % 4 == 0 ? 29 : 28) << y;
}

TEST(CalendarTest, FourDigitYearsHaveTheGregorianRule) {
  EXPECT_EQ(calendar_days(2, 1900), 28);
  EXPECT_EQ(calendar_days(2, 2100), 28);
  EXPECT_EQ(calendar_days(2, 2000), 29);
  EXPECT_EQ(calendar_days(2, 1992), 29);
  EXPECT_EQ(calendar_days(2, 1991), 28);
}

TEST(CalendarTest, TheDateFieldsTakeExactlyTheCalendarsDates) {
  EXPECT_TRUE(is_valid_date_text("02/29/92"));
  EXPECT_TRUE(is_valid_date_text("02/29/00"));
  EXPECT_FALSE(is_valid_date_text("02/29/91"));
  EXPECT_FALSE(is_valid_date_text("04/31/91"));
  EXPECT_FALSE(is_valid_date_text("1/2"));
  // scan_date would read three numbers from this text and from the two below; the field check is
  // stricter about form.
  EXPECT_FALSE(is_valid_date_text("1/1/1"));
  EXPECT_FALSE(is_valid_date_text("03/28/91x"));
  EXPECT_FALSE(is_valid_date_text(" 3/28/91"));
}

}  // namespace
}  // namespace norbix::store
