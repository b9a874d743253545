#include "store/rollover.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "store/create.h"

namespace norbix::store {
namespace {

// Files created in December 1989, every summary marked with its original
// position (aerobic cal_total 1000 + k) and summary 0 carrying the two
// reserved words.
MasterImage december_89() {
  auto pty = create_master_image(NewUser{"ANN", "", "LEE", "01/01/50", "12/01/89"});
  EXPECT_TRUE(pty);
  for (std::size_t k = 0; k < 24; ++k)
    month_summary(*pty, k).aerobic(0).set_cal_total(static_cast<std::uint32_t>(1000 + k));
  month_summary(*pty, 0).set_reserved_1608(0xA1B2C3D4);
  month_summary(*pty, 0).set_reserved_1616(0x01020304);
  return *pty;
}

std::string header(const MasterImage& pty, std::size_t k) {
  const auto s = month_summary(pty, k);
  return s.month_name() + " " + std::to_string(s.year()) + " (" + std::to_string(s.month()) + ", " +
         std::to_string(s.days_in_month()) + " days)";
}

std::vector<std::string> names(const MasterImage& pty) {
  std::vector<std::string> n;
  for (std::size_t k = 0; k < 5; ++k) n.push_back(master_fields(pty).monthly_file_name(k));
  return n;
}

// Newest month DEC 89, data entered for 03/02/90: three passes.
TEST(RolloverTest, ThreeMonthsAheadCreatesJanuaryFebruaryMarchInOrder) {
  MasterImage pty = december_89();
  std::vector<std::string> created, reused_files;
  ASSERT_TRUE(roll_over(pty, 3, 90, 3, [&](int) {
    created.push_back(header(pty, 0));
    reused_files.push_back(master_fields(pty).monthly_file_name(0));
  }));
  EXPECT_EQ(created, (std::vector<std::string>{"JAN 90 (1, 31 days)", "FEB 90 (2, 29 days)",
                                               "MAR 90 (3, 31 days)"}));
  // The oldest active month's file is reused each time: SEP, OCT, NOV 89.
  EXPECT_EQ(reused_files, (std::vector<std::string>{"f4.dat", "f3.dat", "f2.dat"}));

  EXPECT_EQ(header(pty, 0), "MAR 90 (3, 31 days)");
  EXPECT_EQ(header(pty, 1), "FEB 90 (2, 29 days)");
  EXPECT_EQ(header(pty, 2), "JAN 90 (1, 31 days)");
  EXPECT_EQ(header(pty, 3), "DEC 89 (12, 31 days)");
  EXPECT_EQ(header(pty, 4), "NOV 89 (11, 30 days)");
  EXPECT_EQ(names(pty),
            (std::vector<std::string>{"f2.dat", "f3.dat", "f4.dat", "f1.dat", "f2.dat"}));

  // The old summaries moved three places; the three oldest fell off.
  for (std::size_t k = 3; k < 24; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(month_summary(pty, k).aerobic(0).cal_total(), 1000 + k - 3);
  }
  // The new months start empty but for their header and the reserved words.
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const auto s = month_summary(pty, k);
    EXPECT_EQ(s.aerobic(0).cal_total(), 0u);
    EXPECT_EQ(s.reserved_1608(), 0xA1B2C3D4u);
    EXPECT_EQ(s.reserved_1616(), 0x01020304u);
    for (std::size_t i = 10; i < 1608; ++i) ASSERT_EQ(s.bytes()[i], 0) << "byte " << i;
    for (std::size_t i = 1612; i < 1616; ++i) ASSERT_EQ(s.bytes()[i], 0) << "byte " << i;
  }
  // Bookkeeping of the newest month is the caller's step.
  EXPECT_EQ(master_fields(pty).current_month(), 12);
  EXPECT_EQ(master_fields(pty).current_year(), 89);
}

TEST(RolloverTest, OnePassAcrossTheYearEnd) {
  MasterImage pty = december_89();
  roll_over_one_month(pty, 1, 90, 1);
  EXPECT_EQ(header(pty, 0), "JAN 90 (1, 31 days)");
  EXPECT_EQ(header(pty, 1), "DEC 89 (12, 31 days)");
  EXPECT_EQ(names(pty),
            (std::vector<std::string>{"f4.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat"}));

  // Two months ahead to 01/90: the first new month is DEC of the year before.
  MasterImage nov = december_89();
  roll_over_one_month(nov, 1, 90, 2);
  EXPECT_EQ(header(nov, 0), "DEC 89 (12, 31 days)");
}

// The reserved words come from the month before, not from the summary that
// was lost.
TEST(RolloverTest, ReservedWordsAreCarriedFromTheMonthBefore) {
  MasterImage pty = december_89();
  month_summary(pty, 23).set_reserved_1608(0xDEAD);
  roll_over_one_month(pty, 1, 90, 1);
  EXPECT_EQ(month_summary(pty, 0).reserved_1608(), 0xA1B2C3D4u);
  EXPECT_EQ(month_summary(pty, 0).reserved_1616(), 0x01020304u);
  month_summary(pty, 0).set_reserved_1608(7);
  roll_over_one_month(pty, 2, 90, 1);
  EXPECT_EQ(month_summary(pty, 0).reserved_1608(), 7u);
}

TEST(RolloverTest, OnlyOneToThreeMonthsRollOver) {
  for (const int n : {0, 4, -1, 24}) {
    SCOPED_TRACE(n);
    MasterImage pty = december_89();
    int passes = 0;
    EXPECT_FALSE(roll_over(pty, 3, 90, n, [&](int) { ++passes; }));
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(pty.bytes, december_89().bytes);
  }
}

TEST(RolloverTest, MonthHeaderAlwaysNamesARealMonth) {
  for (const int sel_month : {0, 13, -5, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(sel_month);
    MasterImage pty = december_89();
    roll_over_one_month(pty, sel_month, 90, 1);
    const auto s = month_summary(pty, 0);
    EXPECT_GE(s.month(), 1);
    EXPECT_LE(s.month(), 12);
    EXPECT_NE(s.month_name(), "XXX");
    EXPECT_GT(s.days_in_month(), 0);
  }
  // A year at the edge of int does not overflow (the sanitizers would say).
  MasterImage pty = december_89();
  roll_over_one_month(pty, 1, INT_MIN, 2);
  EXPECT_EQ(month_summary(pty, 0).month(), 12);
}

TEST(RolloverTest, MonthDistance) {
  struct Case {
    int sel_month, sel_year, cur_month, cur_year, distance;
  };
  const Case cases[] = {
      {12, 89, 12, 89, 0},
      {1, 90, 12, 89, 1},
      {3, 90, 12, 89, 3},
      {5, 90, 1, 90, 4},
      {11, 89, 1, 90, -2},
      {9, 89, 1, 90, -4},
      {1, 91, 11, 89, 14},
      {12, 87, 1, 90, -25},
      {1, 0, 12, 99, -1199},  // two-digit years: 00 comes before 99
      {12, 99, 1, 0, 1199},
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX},  // numbers from a damaged file
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sel_month) + "/" + std::to_string(c.sel_year));
    EXPECT_EQ(month_distance(c.sel_month, c.sel_year, c.cur_month, c.cur_year), c.distance);
  }
}

}  // namespace
}  // namespace norbix::store
