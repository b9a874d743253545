// Exercise lists in the real program on demo data: an exercise renumbered,
// one whose number another takes with REPLACE THE EXISTING NO., and a
// master selection that replaces the whole list.  Afterwards norbix-tool
// export shows every value under its own exercise's name (only the deleted
// exercises' values are gone), check calls the files sound, and the files
// as they were are in previous/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "norbix_session.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

namespace fs = std::filesystem;

// norbix-tool on a terminal wide enough for whole export lines.
int run_tool_wide(const std::vector<std::string>& args, std::string* screen = nullptr) {
  return run_tool(args, screen, 50, 132);
}

// The fields of one CSV line (quoted fields as export writes them).
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      out.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// The rows of every exported table but the lists, each without its
// "Exercise No." (the personal number, which a renumber changes) and
// leaving out the rows that name one of `gone`; "table: a,b,c" each.
std::multiset<std::string> exported(const fs::path& dir, const std::set<std::string>& gone) {
  std::multiset<std::string> rows;
  for (const char* table : {"user", "physical", "aerobic", "bodybuilding", "monthly_physical",
                            "monthly_aerobic", "monthly_bodybuilding", "marks", "charts"}) {
    std::ifstream in(dir / (std::string(table) + ".csv"));
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> head = fields_of(line);
    while (std::getline(in, line)) {
      const std::vector<std::string> f = fields_of(line);
      std::string row = std::string(table) + ":";
      bool named_gone = false;
      for (std::size_t i = 0; i < f.size() && i < head.size(); ++i) {
        if (head[i] == "Exercise No.") continue;
        if ((head[i] == "Exercise" || head[i] == "Item") && gone.count(f[i]) != 0) {
          named_gone = true;
        }
        row += f[i] + ",";
      }
      if (!named_gone) rows.insert(row);
    }
  }
  return rows;
}

int count_rows_naming(const std::multiset<std::string>& rows, const std::string& name) {
  int n = 0;
  for (const std::string& r : rows) n += r.find("," + name + ",") != std::string::npos;
  return n;
}

// Demo data, exported; the session's edits; exported again and checked.
class ListMovesE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(data.path().empty());
    SessionOptions o;
    o.program = build_dir() + "/norbix-tool";
    o.args = {"demo", data.path().string(), "--seed", "11", "--months", "12", "--end", "06/30/91"};
    VtermSession demo(o);
    ASSERT_EQ(demo.wait_exit(120000), 0) << demo.screen_text();
    ASSERT_EQ(run_tool_wide({"--dir", data.path().string(), "export", "--output",
                        (out.path() / "before").string()}),
              0);
  }

  // After the session: export and check.
  void export_after() {
    ASSERT_EQ(run_tool_wide({"--dir", data.path().string(), "export", "--output",
                        (out.path() / "after").string()}),
              0);
    std::string screen;
    EXPECT_EQ(run_tool_wide({"--dir", data.path().string(), "check"}, &screen), 0) << screen;
    EXPECT_NE(screen.find("are sound."), std::string::npos) << screen;
  }

  // Every value of the exercises kept is where it was, under its name.
  void expect_values_kept(const std::set<std::string>& gone) {
    const std::multiset<std::string> before = exported(out.path() / "before", gone);
    const std::multiset<std::string> after = exported(out.path() / "after", gone);
    EXPECT_EQ(after, before);
    // And nothing of the deleted ones is left.
    const std::multiset<std::string> all_after = exported(out.path() / "after", {});
    for (const std::string& name : gone) EXPECT_EQ(count_rows_naming(all_after, name), 0) << name;
    EXPECT_EQ(all_after.size(), after.size());
  }

  // The files as they were, in one dated folder of previous/.
  void expect_previous_files() {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data.path() / "previous", ec)) {
      folders.push_back(e.path());
    }
    ASSERT_EQ(folders.size(), 1u);
    for (const char* name : {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
      EXPECT_TRUE(fs::is_regular_file(folders[0] / name)) << name;
    }
  }

  DataDir data{"list-moves"};
  DataDir out{"list-moves-export"};
};

// At the exercise lists menu: 1. Maintain, Aerobic.
void maintain_aerobic(VtermSession& s) {
  s.type("1");
  s.send_key(keys::kEnter);
  s.send_key(keys::kEnter);
  WAIT_FOR(s, "PERSONAL LIST OF AEROBIC EXERCISES.");
}

// UPDATE RECORDS / AEROBICS for 06/30/91 and straight back, saving: the
// month is in the monthly image afterwards.  `bars` from the bar the menu
// is on to UPDATE RECORDS.
void visit_june(VtermSession& s, int bars) {
  ASSERT_NO_FATAL_FAILURE(choose_menu(s, bars, "1. AEROBICS"));
  ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "063091", "*** AEROBIC EXERCISE ***", true));
  s.send_key(keys::kF10);
  ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));
}

TEST_F(ListMovesE2eTest, ARenumberedExerciseKeepsItsValuesAlsoThroughTheMonthHeld) {
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "063091"));
    ASSERT_NO_FATAL_FAILURE(visit_june(s, 0));
    ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));
    ASSERT_NO_FATAL_FAILURE(maintain_aerobic(s));
    s.type("6");  // RUNNING: from 1 to 6
    s.send_key(keys::kEnter);
    s.send_key(keys::kF10);
    WAIT_FOR(s, "1. Maintain Existing Exercise Lists.");
    EXPECT_FALSE(s.wait_for_text("Delete Verification.", 200)) << s.screen_text();
    ASSERT_NO_FATAL_FAILURE(leave_exercise_lists(s));
    // June again: the month held in memory is saved once more, so it must
    // have moved with its file.
    ASSERT_NO_FATAL_FAILURE(visit_june(s, -2));
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, -1));
  }
  ASSERT_NO_FATAL_FAILURE(export_after());
  expect_values_kept({});
  std::ifstream lists(out.path() / "after" / "lists.csv");
  std::stringstream text;
  text << lists.rdbuf();
  EXPECT_NE(text.str().find("Aerobic,1,2,13,CYCLING - ROAD\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Aerobic,5,6,7,RUNNING\n"), std::string::npos) << text.str();
  ASSERT_NO_FATAL_FAILURE(expect_previous_files());
}

TEST_F(ListMovesE2eTest, ANumberReplacedDeletesTheValuesOfTheExerciseThatHadIt) {
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "063091"));
    ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));
    ASSERT_NO_FATAL_FAILURE(maintain_aerobic(s));
    for (int i = 0; i < 8; ++i) s.send_key(keys::kEnter);  // WALKING - TREADMILL's number
    s.type("2");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "Verify the no. entered.");
    s.send_key(keys::kDown);
    s.send_key(keys::kDown);
    s.send_key(keys::kEnter);  // REPLACE THE EXISTING NO.
    s.send_key(keys::kF10);
    WAIT_FOR(s, "Delete Verification.");
    WAIT_FOR(s, "Values of CYCLING - ROAD will be deleted.");
    WAIT_FOR(s, "The files as they are now are kept in previous/");
    s.type("2");
    s.send_key(keys::kEnter);  // YES DELETE
    WAIT_FOR(s, "1. Maintain Existing Exercise Lists.");
    ASSERT_NO_FATAL_FAILURE(leave_exercise_lists(s));
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 1));
  }
  ASSERT_NO_FATAL_FAILURE(export_after());
  expect_values_kept({"CYCLING - ROAD"});
  ASSERT_NO_FATAL_FAILURE(expect_previous_files());
}

TEST_F(ListMovesE2eTest, AMasterSelectionDeletesTheValuesOfTheWholeList) {
  const std::set<std::string> all = {"RUNNING", "CYCLING - ROAD", "SWIMMING - FREESTYLE",
                                     "ROWING MACHINE", "WALKING - TREADMILL"};
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "063091"));
    ASSERT_NO_FATAL_FAILURE(open_exercise_lists(s));
    s.type("2");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "NOTE: When selecting prenamed exercises");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "MASTER LIST OF AEROBIC EXERCISES.");
    s.type("1");
    s.send_key(keys::kEnter);
    s.send_key(keys::kF10);
    WAIT_FOR(s, "Delete Verification.");
    WAIT_FOR(s, "Values of RUNNING, CYCLING - ROAD, SWIMMING - FREESTYLE, ROWING MACHINE,");
    WAIT_FOR(s, "WALKING - TREADMILL will be deleted.");
    s.type("2");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, "1. Maintain Existing Exercise Lists.");
    ASSERT_NO_FATAL_FAILURE(leave_exercise_lists(s));
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 1));
  }
  ASSERT_NO_FATAL_FAILURE(export_after());
  expect_values_kept(all);
  // No aerobic value is left at all: the new exercise starts empty.
  for (const std::string& row : exported(out.path() / "after", {})) {
    EXPECT_NE(row.rfind("aerobic:", 0), 0u) << row;
    EXPECT_NE(row.rfind("monthly_aerobic:", 0), 0u) << row;
  }
  ASSERT_NO_FATAL_FAILURE(expect_previous_files());
}

}  // namespace
}  // namespace norbix::e2e
