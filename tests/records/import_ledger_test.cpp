// The ledger of imported activities as text: what it writes, that it
// reads back what it wrote, and each kind of damage named with its line.
#include "records/import_ledger.h"

#include <gtest/gtest.h>

#include <vector>

namespace norbix::records {
namespace {

TEST(ImportLedgerTest, ItsTextReadsBackAndControlCharactersBecomeQuestionMarks) {
  Ledger ledger;
  // An empty name still takes its field: the second entry is written with two tabs in a row, so
  // the line keeps its four fields.
  ledger.entries.push_back({668'415'600, 1, "running", "/home/ann/run.gpx"});
  // Tab parts the fields and newline ends the entry, so either one left raw in a path would split
  // the line when it is read back.
  ledger.entries.push_back({668'458'800, 15, "", "/home/ann/a\tb\nc.tcx"});
  const std::string text = ledger_text(ledger);
  EXPECT_EQ(text,
            "norbix imports 1\n"
            "1991-03-08T07:00:00Z\t1\trunning\t/home/ann/run.gpx\n"
            "1991-03-08T19:00:00Z\t15\t\t/home/ann/a?b?c.tcx\n");
  const Result<Ledger> back = read_ledger(text);
  ASSERT_TRUE(back.ok()) << back.reason();
  ASSERT_EQ(back->entries.size(), 2u);
  EXPECT_EQ(back->entries[1].start, 668'458'800);
  EXPECT_EQ(back->entries[1].exercise, 15);
  // The replacement is one-way: the path comes back with its question marks, not with the tab and
  // newline it had.
  EXPECT_EQ(back->entries[1].file, "/home/ann/a?b?c.tcx");
  // Text with nothing in it reads as a ledger without entries, although a wrong first line is
  // damage.
  const Result<Ledger> none = read_ledger("");
  ASSERT_TRUE(none.ok()) << none.reason();
  EXPECT_TRUE(none->entries.empty());
}

TEST(ImportLedgerTest, DamageIsNamedWithItsLine) {
  const std::string head = "norbix imports 1\n";
  const struct {
    std::string text;
    std::string damage;
  } cases[] = {
      {"norbix imports 2\n", "line 1 is not \"norbix imports 1\""},
      {head + "1991-03-08T07:00:00Z\t1\trunning\t/a.gpx",
       "line 2 has no end (the file is cut short)"},
      {head + "1991-03-08T07:00:00Z\t1\t/a.gpx\n", "line 2 does not have its four fields"},
      {head + "1991-02-30T07:00:00Z\t1\trunning\t/a.gpx\n",
       "line 2 has no start time of the form 2027-01-05T07:12:00Z"},
      {head + "1991-03-08 07:00:00\t1\trunning\t/a.gpx\n",
       "line 2 has no start time of the form 2027-01-05T07:12:00Z"},
      {head + "1991-03-08T07:00:00Z\t16\trunning\t/a.gpx\n",
       "line 2 has no exercise number 1 to 15"},
      {head + "1991-03-08T07:00:00Z\tx\trunning\t/a.gpx\n",
       "line 2 has no exercise number 1 to 15"},
  };
  for (const auto& c : cases) {
    const Result<Ledger> read = read_ledger(c.text);
    EXPECT_FALSE(read.ok()) << c.text;
    EXPECT_EQ(read.reason(), c.damage) << c.text;
  }
}

TEST(ImportLedgerTest, TheSameActivityIsTheSameExerciseWithinAMinute) {
  Ledger ledger;
  ledger.entries.push_back({1000, 2, "ride", "a.tcx"});
  // The limit is inclusive in both directions: 60 seconds from 1000 matches, 61 does not.
  EXPECT_NE(ledger.find(1060, 2), nullptr);
  EXPECT_NE(ledger.find(940, 2), nullptr);
  EXPECT_EQ(ledger.find(1061, 2), nullptr);
  EXPECT_EQ(ledger.find(1000, 3), nullptr);
}

// A list save that moves the aerobic exercises moves the ledger's too.
TEST(ImportLedgerTest, EntriesFollowTheirExerciseAndLeaveWithIt) {
  Ledger ledger;
  // Start is 100 times the old exercise number, so it still identifies an entry once its number
  // has changed.
  for (const int exercise : {1, 2, 3}) ledger.entries.push_back({exercise * 100, exercise, "", ""});
  // Position 0 takes position 2's values, 1 keeps its own, 0 leaves.
  const std::vector<int> source = {2, 1, -1};
  // Exercise numbers are positions plus one. Exercise 3 is position 2, found at source[0], so it
  // becomes exercise 1; position 0 appears nowhere, so exercise 1 is dropped. The survivors keep
  // their order in the ledger.
  EXPECT_TRUE(move_ledger_exercises(ledger, source));
  ASSERT_EQ(ledger.entries.size(), 2u);
  EXPECT_EQ(ledger.entries[0].start, 200);
  EXPECT_EQ(ledger.entries[0].exercise, 2);
  EXPECT_EQ(ledger.entries[1].start, 300);
  EXPECT_EQ(ledger.entries[1].exercise, 1);
  // When every position keeps its own values, the result is false.
  EXPECT_FALSE(move_ledger_exercises(ledger, std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace norbix::records
