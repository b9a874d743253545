// The month history through norbix-tool: a demo keeps every month it rolls
// out, export --history gives back every day the demo made, and check reads
// the history files too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "store/layout.h"
#include "tool/import_csv.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

namespace fs = std::filesystem;

// Twelve months of demo data to 06/30/91: JUL 90 .. FEB 91 leave the four.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ToolRun demo =
        run_tool({"demo", dir().string(), "--seed", "11", "--months", "12", "--end", "06/30/91"},
                 programs());
    ASSERT_EQ(demo.status, 0) << demo.err;
    ASSERT_NE(demo.out.find(": 365 days from 07/01/90"), std::string::npos) << demo.out;
  }
  fs::path dir() const { return temp_.path() / "data"; }
  ToolRun tool(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--dir", dir().string()});
    return run_tool(args, programs());
  }
  // The dates of a daily table's rows.
  std::set<std::string> dates(const std::string& table, bool history) const {
    std::vector<std::string> args = {"export", "--table", table};
    if (history) args.push_back("--history");
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<std::string> out;
    std::vector<std::string> cells;
    std::size_t pos = 0;
    next_csv_record(r.out, pos, cells);  // the header
    while (pos < r.out.size() && next_csv_record(r.out, pos, cells)) out.insert(cells[0]);
    return out;
  }

 private:
  TempDir temp_;
};

TEST_F(HistoryTest, TheDemoKeepsEveryMonthItRollsOut) {
  std::set<std::string> kept;
  for (const auto& e : fs::directory_iterator(dir() / "history")) {
    kept.insert(e.path().filename().string());
  }
  std::set<std::string> expected;
  for (const char* m :
       {"1990-07", "1990-08", "1990-09", "1990-10", "1990-11", "1990-12", "1991-01", "1991-02"}) {
    expected.insert(std::string(m) + ".dat");
    expected.insert(std::string(m) + ".fty.dat");
  }
  EXPECT_EQ(kept, expected);
  const ToolRun check = tool({"check"});
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(HistoryTest, ExportWithHistoryGivesBackEveryDayTheDemoMade) {
  std::set<std::string> all;
  // A day may have entries in just one of the three tables, so the union is what has to reach 365
  // days.
  for (const char* table : {"physical", "aerobic", "bodybuilding"}) {
    const std::set<std::string> d = dates(table, true);
    all.insert(d.begin(), d.end());
  }
  EXPECT_EQ(all.size(), 365u);
  // The set is sorted, and dates written YYYY-MM-DD sort as text in calendar order, so its ends
  // are the first and last day.
  EXPECT_EQ(*all.begin(), "1990-07-01");
  EXPECT_EQ(*all.rbegin(), "1991-06-30");
  // Without --history only the four active months.
  const std::set<std::string> active = dates("aerobic", false);
  ASSERT_FALSE(active.empty());
  // With JUN 91 as the newest month the active ones begin with MAR 91.
  EXPECT_EQ(*active.begin() >= "1991-03-01", true) << *active.begin();
}

TEST_F(HistoryTest, CheckReadsTheHistoryFiles) {
  const fs::path h = dir() / "history";
  fs::resize_file(h / "1990-10.fty.dat", 100);
  fs::copy_file(h / "1990-11.dat", h / "1991-05.dat");
  fs::copy_file(h / "1990-11.fty.dat", h / "1991-05.fty.dat");
  const std::string kStillActive =
      "history/1991-05.dat keeps 1991-05, which is still one of the four active "
      "months (f3.dat), with other days than f3.dat holds: one of them is not what "
      "the log says about that month.  A roll-over cut short left it; compare the "
      "two before you remove the history copy.";
  const ToolRun r = tool({"check"});
  EXPECT_EQ(r.status, 1);
  // Long lines are split over literals, not commas forgotten.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  EXPECT_EQ(lines_of(r.out),
            (Lines{"history/1990-10.fty.dat has 100 bytes; a master data file has 50550.",
                   "history/1990-10.fty.dat holds no month 1990-10 among its four active "
                   "months, so history/1990-10.dat belongs to no month it names.",
                   "history/1991-05.fty.dat holds no month 1991-05 among its four active "
                   "months, so history/1991-05.dat belongs to no month it names.",
                   kStillActive, "4 problems found in " + dir().string() + "."}));
  // NOLINTEND(bugprone-suspicious-missing-comma)
}

// The months are read one after another into the same memory: a month
// whose file was cut short shows only the days it holds, never those of
// the month read before it.
TEST_F(HistoryTest, AHistoryFileCutShortShowsOnlyItsOwnDays) {
  const auto november = [this] {
    std::set<std::string> out;
    for (const char* table : {"physical", "aerobic", "bodybuilding"}) {
      for (const std::string& d : dates(table, true)) {
        if (d.starts_with("1990-11-")) out.insert(d);
      }
    }
    return out;
  };
  ASSERT_EQ(november().size(), 30u);
  fs::resize_file(dir() / "history" / "1990-11.dat", 15 * store::day_record_size);
  const std::set<std::string> kept = november();
  EXPECT_EQ(kept.size(), 15u);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(*kept.rbegin(), "1990-11-15");
}

// A second copy of a month and a journal left behind: check names both
// (and changes nothing), export leaves the copy out and says so.
TEST_F(HistoryTest, CheckReportsAConflictCopyAndAJournalLeftBehind) {
  const fs::path h = dir() / "history";
  fs::copy_file(h / "1990-11.dat", h / "1990-12.dat.conflict-1");
  std::ofstream(dir() / ".norbix.journal") << "norbix journal 1\n";
  const ToolRun r = tool({"check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_of(r.out),
            (Lines{"A change to the data files was cut short: its journal .norbix.journal is "
                   "still in the data directory, so the files may hold half of it; norbix, or "
                   "norbix-tool import, export or chart, finishes or undoes it when it starts "
                   "there.",
                   "history/1990-12.dat.conflict-1 is a second copy of 1990-12 with other days "
                   "than history/1990-12.dat; history/ never replaces a month, so both are kept: "
                   "compare them, keep the right one as history/1990-12.dat and remove the "
                   "other.",
                   "2 problems found in " + dir().string() + "."}));
  EXPECT_TRUE(fs::exists(dir() / ".norbix.journal"));
  // export resolves the torn journal first (it undoes it) and reads on.
  const ToolRun e = tool({"export", "--history", "--table", "aerobic"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_NE(e.err.find("it has been undone"), std::string::npos) << e.err;
  EXPECT_NE(e.err.find("history/1990-12.dat.conflict-1 is a second copy"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir() / ".norbix.journal"));
}

}  // namespace
}  // namespace norbix::tool::testing
