/*
 * Checks how file names and day counts read from a master image are held within known bounds
 * before they are used. The tests write raw bytes straight into the image at the name table's
 * offset, because damaged content is what they are after. The lookup of one name, the check of the
 * whole set and the day count are then tried on such images.
 */
#include "store/monthly_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace norbix::store {
namespace {

constexpr std::size_t kNamesAt = 50386;  // monthly_file_names, 5 x 12 bytes

// Puts raw bytes (not a NUL-ended text) into entry k.
void put_raw_name(MasterImage& pty, std::size_t k, std::string_view raw) {
  // Entries are 12 bytes apart, so k 2 starts at 50386 + 24 = 50410.
  auto* field = pty.bytes.data() + kNamesAt + 12 * k;
  // Clearing first leaves NULs behind a shorter name. A text of 12 bytes fills the field and
  // leaves no NUL, and a longer one is cut.
  std::memset(field, 0, 12);
  std::memcpy(field, raw.data(), std::min<std::size_t>(raw.size(), 12));
}

MasterImage with_names(std::string_view f0, std::string_view f1, std::string_view f2,
                       std::string_view f3) {
  MasterImage pty;
  put_raw_name(pty, 0, f0);
  put_raw_name(pty, 1, f1);
  put_raw_name(pty, 2, f2);
  put_raw_name(pty, 3, f3);
  return pty;
}

TEST(MonthlyFilesTest, OnlyTheFourKnownNamesAreUsed) {
  struct Case {
    std::string_view raw;
    bool used;
  };
  // The case with a NUL inside needs its length of 13 spelled out, since a view made from the bare
  // literal would end at the NUL.
  const Case cases[] = {
      {"f1.dat", true},
      {"f2.dat", true},
      {"f3.dat", true},
      {"f4.dat", true},
      {std::string_view("f1.dat\0../etc", 13), true},  // bytes after the NUL do not count
      {"f5.dat", false},
      {"f0.dat", false},
      {"F1.DAT", false},
      {"f1.dat ", false},
      {" f1.dat", false},
      {"f1.da", false},
      {"../f1.dat", false},
      {"/etc/passwd", false},
      {"a:\\f1.dat", false},
      {"", false},
      {"f1.datf1.dat", false},  // 12 bytes, no NUL
      {"fty.dat", false},
      {"famlist.dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.raw));
    MasterImage pty;
    // The name goes into entry 2 whichever it is, so f1.dat being accepted shows that a name is
    // not tied to its position.
    put_raw_name(pty, 2, c.raw);
    const auto name = monthly_file_name(pty, 2);
    EXPECT_EQ(name.has_value(), c.used);
    if (c.used) {
      EXPECT_EQ(*name, std::string(c.raw.substr(0, 6)));
    }
  }
}

TEST(MonthlyFilesTest, OnlyEntriesZeroToThreeNameAMonth) {
  MasterImage pty = with_names("f1.dat", "f2.dat", "f3.dat", "f4.dat");
  put_raw_name(pty, 4, "f4.dat");  // the scratch entry of the rotation
  EXPECT_EQ(monthly_file_name(pty, 0), "f1.dat");
  EXPECT_EQ(monthly_file_name(pty, 3), "f4.dat");
  EXPECT_EQ(monthly_file_name(pty, 4), std::nullopt);
  EXPECT_EQ(monthly_file_name(pty, 77), std::nullopt);  // actfile "none"
}

TEST(MonthlyFilesTest, NameSetValidity) {
  // Any order of the four names will do, as the rotation moves them around, but a repeated,
  // foreign or empty name makes the set invalid.
  EXPECT_TRUE(monthly_file_names_valid(with_names("f1.dat", "f2.dat", "f3.dat", "f4.dat")));
  EXPECT_TRUE(monthly_file_names_valid(with_names("f3.dat", "f4.dat", "f1.dat", "f2.dat")));
  EXPECT_FALSE(monthly_file_names_valid(with_names("f1.dat", "f2.dat", "f1.dat", "f4.dat")));
  EXPECT_FALSE(monthly_file_names_valid(with_names("f1.dat", "f2.dat", "f3.dat", "x.dat")));
  EXPECT_FALSE(monthly_file_names_valid(MasterImage{}));
}

TEST(MonthlyFilesTest, DaysInMonthIsBoundedForLoops) {
  struct Case {
    std::int16_t stored;
    int bounded;
  };
  // Stored values are clamped to 1..31, so a loop over the days runs at least once and at most 31
  // times. The cases include both ends of the 16-bit range.
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{-32768, 1}, Case{1, 1}, Case{29, 29},
                       Case{30, 30}, Case{31, 31}, Case{32, 31}, Case{32767, 31}}) {
    SCOPED_TRACE(c.stored);
    MasterImage pty;
    month_summary(pty, 5).set_days_in_month(c.stored);
    EXPECT_EQ(bounded_days_in_month(month_summary(pty, 5)), c.bounded);
  }
}

}  // namespace
}  // namespace norbix::store
