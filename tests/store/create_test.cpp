/*
 * Checks the master image built for a new user, mainly how the start date fills the first four
 * month summaries and how names are cut to their fields. Each test builds its input, passes it to
 * create_master_image and asserts that a result came back before dereferencing it. The fields are
 * then read through master_fields and month_summary, and in places as raw bytes, so that the file
 * layout is pinned as well as the getters. The tests share no state.
 */
#include "store/create.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/monthly_files.h"

namespace norbix::store {
namespace {

// Only the start date and the initial vary; the UserFields expectations depend on the fixed names
// and birth date.
NewUser user(std::string start, std::string initial = "Q") {
  return NewUser{"JOHN", std::move(initial), "PUBLIC", "07/04/60", std::move(start)};
}

struct Header {
  int days;
  std::string name;
  int month, year;
  std::string file;
};

// Entry k is checked against summary k and file name slot k, so the list must run from the start
// month backwards.
void expect_active_months(const MasterImage& pty, const std::vector<Header>& expected) {
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE("summary " + std::to_string(k));
    const auto s = month_summary(pty, k);
    EXPECT_EQ(s.days_in_month(), expected[k].days);
    EXPECT_EQ(s.month_name(), expected[k].name);
    EXPECT_EQ(s.month(), expected[k].month);
    EXPECT_EQ(s.year(), expected[k].year);
    EXPECT_EQ(master_fields(pty).monthly_file_name(k), expected[k].file);
  }
}

TEST(CreateTest, StartInMarchGivesTheThreeMonthsBefore) {
  const auto pty = create_master_image(user("03/05/91"));
  ASSERT_TRUE(pty);
  // Stepping back from month 1 gives month 12 and lowers the year from 91 to 90. February is
  // expected to have 29 days although 91 is not divisible by 4.
  expect_active_months(*pty, {{31, "MAR", 3, 91, "f1.dat"},
                              {29, "FEB", 2, 91, "f2.dat"},
                              {31, "JAN", 1, 91, "f3.dat"},
                              {31, "DEC", 12, 90, "f4.dat"}});
  const auto f = master_fields(*pty);
  EXPECT_EQ(f.current_month(), 3);
  EXPECT_EQ(f.current_year(), 91);
  EXPECT_EQ(f.start_date_text(), "03/05/91");
  EXPECT_EQ(f.last_saved_date(), "03/05/91");
  EXPECT_EQ(f.created_flag(), 1);
  EXPECT_EQ(f.preload_flag(), 0);
  EXPECT_TRUE(monthly_file_names_valid(*pty));
  // The header of summary 0 as it lies in the file.
  const std::vector<std::uint8_t> header(pty->bytes.begin() + 112, pty->bytes.begin() + 122);
  // Ten bytes: the day count as a little-endian 16-bit number, the name with its NUL in four
  // bytes, then month and year as 16-bit numbers.
  EXPECT_EQ(header, (std::vector<std::uint8_t>{31, 0, 'M', 'A', 'R', 0, 3, 0, 91, 0}));
}

TEST(CreateTest, StartInJanuaryReachesBackIntoTheYearBefore) {
  const auto pty = create_master_image(user("01/20/90"));
  ASSERT_TRUE(pty);
  expect_active_months(*pty, {{31, "JAN", 1, 90, "f1.dat"},
                              {31, "DEC", 12, 89, "f2.dat"},
                              {30, "NOV", 11, 89, "f3.dat"},
                              {31, "OCT", 10, 89, "f4.dat"}});
}

TEST(CreateTest, StartInDecemberStaysInItsYear) {
  const auto pty = create_master_image(user("12/01/89"));
  ASSERT_TRUE(pty);
  expect_active_months(*pty, {{31, "DEC", 12, 89, "f1.dat"},
                              {30, "NOV", 11, 89, "f2.dat"},
                              {31, "OCT", 10, 89, "f3.dat"},
                              {30, "SEP", 9, 89, "f4.dat"}});
}

TEST(CreateTest, UserFields) {
  const auto pty = create_master_image(user("03/05/91"));
  ASSERT_TRUE(pty);
  const auto f = master_fields(*pty);
  EXPECT_EQ(f.first_name(), "JOHN");
  EXPECT_EQ(f.middle_initial(), "Q");
  EXPECT_EQ(f.last_name(), "PUBLIC");
  EXPECT_EQ(f.full_name(), "JOHN Q PUBLIC");
  EXPECT_EQ(f.full_name_len(), 13);
  EXPECT_EQ(f.birth_date_text(), "07/04/60");
  EXPECT_EQ(f.birth_month(), 7);
  EXPECT_EQ(f.birth_day(), 4);
  EXPECT_EQ(f.birth_year(), 60);
  // The explicit length 14 keeps the NUL in the expected string, so the terminator after the 13
  // characters is compared too.
  const std::string at43(pty->bytes.begin() + 43, pty->bytes.begin() + 57);
  EXPECT_EQ(at43, std::string("JOHN Q PUBLIC\0", 14));
}

TEST(CreateTest, FullNameWithoutInitialKeepsTwoBlanks) {
  const auto pty = create_master_image(user("03/05/91", ""));
  ASSERT_TRUE(pty);
  // Both separators stay when the initial is empty: 4 + 1 + 0 + 1 + 6 = 12.
  EXPECT_EQ(master_fields(*pty).full_name(), "JOHN  PUBLIC");
  EXPECT_EQ(master_fields(*pty).full_name_len(), 12);
}

TEST(CreateTest, OverlongNamesAreCutToTheirFieldsAndTheFullNameFits) {
  // The full name is joined from the cut parts: 12 + 1 + 1 + 1 + 12 = 27 characters, which with
  // the NUL fits the 29-byte field. The uncut names would need 37.
  NewUser u{"BARTHOLOMEW-JAMES", "XY", "VANDERWESTHUIZEN", "01/02/03", "03/05/91"};
  const auto pty = create_master_image(u);
  ASSERT_TRUE(pty);
  const auto f = master_fields(*pty);
  EXPECT_EQ(f.first_name(), "BARTHOLOMEW-");
  EXPECT_EQ(f.middle_initial(), "X");
  EXPECT_EQ(f.last_name(), "VANDERWESTHU");
  EXPECT_EQ(f.full_name(), "BARTHOLOMEW- X VANDERWESTHU");
  EXPECT_EQ(f.full_name_len(), 27);
}

// Everything outside the fields creation writes is zero: empty lists,
// marks, chart definitions, summaries 4..23 and every reserved gap.
TEST(CreateTest, EverythingElseIsZero) {
  const auto pty = create_master_image(user("03/05/91"));
  ASSERT_TRUE(pty);
  struct Range {
    std::size_t from, to;
  };
  // Half-open byte ranges. Summaries lie 1620 bytes apart, and four 12-byte file names end at
  // 50434, so the unused fifth slot up to 50446 must be zero.
  const Range written[] = {
      {4, 14},         // start_date_text
      {14, 27},        // first_name
      {27, 29},        // middle_initial
      {30, 43},        // last_name
      {43, 72},        // full_name
      {72, 74},        // full_name_len
      {84, 100},       // birth date text and numbers
      {112, 122},      // header of summary 0
      {1732, 1742},    // header of summary 1
      {3352, 3362},    // header of summary 2
      {4972, 4982},    // header of summary 3
      {50360, 50362},  // created_flag
      {50376, 50386},  // last_saved_date
      {50386, 50434},  // monthly_file_names 0..3
      {50446, 50450},  // current_month, current_year
  };
  for (std::size_t i = 0; i < pty->bytes.size(); ++i) {
    bool inside = false;
    for (const Range r : written) inside = inside || (i >= r.from && i < r.to);
    if (!inside) {
      // ASSERT stops at the first stray byte instead of reporting thousands.
      ASSERT_EQ(pty->bytes[i], 0) << "byte " << i;
    }
  }
}

TEST(CreateTest, AStartDateWithoutAMonthIsRefused) {
  // Months 0 and 13 lie just outside 1..12. A valid month is not enough: the year must also be
  // present, not negative and below 100.
  for (const char* bad : {"", "  /  /  ", "00/05/91", "13/05/91", "03/05", "x", "03/05/100",
                          "03/05/-1", "03/05/-99999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(create_master_image(user(bad)));
  }
}

}  // namespace
}  // namespace norbix::store
