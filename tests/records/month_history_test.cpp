// The month history's names and files: four-digit years as export reads
// them, the names of history files, and a month written whole into
// history/ of a real directory.
#include "records/month_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/temp_dir.h"
#include "records/file_system.h"
#include "store/create.h"

namespace norbix::records {
namespace {

// A two-digit year takes the latest century that does not put it after the newest month's year. 99
// with newest 1 is 1999, because 2099 would lie after 2001; 91 with newest 91 stays 1991, as the
// same year is allowed. With newest -1, 5 gives 2005 and 70 gives 1970. 120 is no two-digit year
// and comes back unchanged.
TEST(MonthHistoryTest, FourDigitYearsAreTheLatestNotAfterTheNewestMonth) {
  const struct {
    int yy, newest, year;
  } cases[] = {
      {90, 91, 1990}, {91, 91, 1991}, {99, 1, 1999},  {1, 1, 2001},   {68, 24, 1968},
      {23, 24, 2023}, {5, -1, 2005},  {70, -1, 1970}, {120, 91, 120},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(four_digit_year(c.yy, c.newest), c.year) << c.yy << " with newest " << c.newest;
  }
}

// Both files of a month end in .dat, so the .fty.dat name has to be turned down here, or one month
// could be found twice.
TEST(MonthHistoryTest, OnlyAMonthsDaysFileNamesAMonth) {
  EXPECT_EQ(history_days_file("1990-12"), "1990-12.dat");
  EXPECT_EQ(history_master_file("1990-12"), "1990-12.fty.dat");
  EXPECT_EQ(history_month_of("1990-12.dat"), "1990-12");
  for (const char* name : {"1990-13.dat", "1990-00.dat", "1990-12.fty.dat", "x990-12.dat",
                           "1990-1.dat", ".1990-12.dat.1.0.tmp", "1990-12.da"}) {
    EXPECT_FALSE(history_month_of(name)) << name;
  }
}

TEST(MonthHistoryTest, AMonthIsWrittenWholeIntoAPrivateHistoryDirectory) {
  const testing::TempDir scratch("history");
  ASSERT_FALSE(scratch.path().empty());
  const std::filesystem::path& dir = scratch.path();
  PosixFileSystem files;
  store::NewUser user;
  user.first_name = "ANN";
  user.start_date_text = "01/05/90";
  const store::MasterImage master = store::create_master_image(user).value();
  store::MonthlyImage days;
  days.bytes.fill(0x5A);

  // This first save also creates history/, which the two streams below need in order to write
  // their files.
  ASSERT_TRUE(save_history_month(files, dir, "1989-10", days, master).ok());
  // A crash's leftover, and a file that only looks like one.
  std::ofstream(dir / "history" / ".1989-10.dat.77.0.tmp") << "half";
  // It lacks the leading dot and the month of a temporary name, so the clean-up must leave it.
  std::ofstream(dir / "history" / "notes.tmp") << "mine";
  days.bytes.fill(0x33);
  ASSERT_TRUE(save_history_month(files, dir, "1989-09", days, master).ok());
  // The leftover belongs to 1989-10 but goes while 1989-09 is saved: the clean-up is not tied to
  // the month being written.
  EXPECT_FALSE(std::filesystem::exists(dir / "history" / ".1989-10.dat.77.0.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / "history" / "notes.tmp"));
  // Removed by hand so that the count of entries at the end covers history files alone.
  std::filesystem::remove(dir / "history" / "notes.tmp");
  ASSERT_TRUE(save_history_month(files, dir, "1989-10", days, master).ok());  // again: replaced

  // A file that cannot be opened gives an empty vector, so the comparison fails instead of the
  // test crashing.
  auto bytes = [&](const char* file) {
    std::ifstream in(dir / "history" / file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  // 0x33 is from the second save of this month; 0x5A would mean that the first file was kept.
  EXPECT_EQ(bytes("1989-10.dat"), std::vector<std::uint8_t>(store::esize, 0x33));
  EXPECT_EQ(bytes("1989-10.fty.dat"),
            std::vector<std::uint8_t>(master.bytes.begin(), master.bytes.end()));
  EXPECT_EQ(history_months(files, dir), (std::vector<std::string>{"1989-09", "1989-10"}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "history").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "history")) {
    (void)e;
    ++entries;
  }
  // Two months with two files each. The iterator also returns names with a leading dot, so a
  // leftover would be counted.
  EXPECT_EQ(entries, 4u);  // no temporary file is left
}

TEST(MonthHistoryTest, AMonthWithoutARealMonthHasNoName) {
  store::NewUser user;
  user.first_name = "ANN";
  user.start_date_text = "01/05/90";
  store::MasterImage master = store::create_master_image(user).value();
  // Summary 0 is the start month, 1990-01, and each index goes one month back: 3 is 1989-10.
  EXPECT_EQ(history_month_name(master, 3), "1989-10");
  store::month_summary(master, 3).set_month(0);
  EXPECT_FALSE(history_month_name(master, 3));
  EXPECT_FALSE(history_month_name(master, 24));
}

}  // namespace
}  // namespace norbix::records
