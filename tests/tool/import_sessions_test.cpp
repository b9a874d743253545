// norbix-tool import of activities onto demo data, a case a row: sessions
// of one day add up (onto what the day holds), the same activity from a
// second file or a second export changes nothing and says so, a sum past
// its limit refuses the activity that passes it, and a roll-over happens
// only with --roll-over and is told before any change line.  After each,
// the same import once more changes no byte, and check finds all sound.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tool/activity_fixture.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

namespace fs = std::filesystem;

// Moves the times of a GPX text from the hour 07 to another one, so that the same run can serve as
// a second session of the day. `hour` must be two digits and not 07: the search goes on from the
// same place and moves ahead only because the replaced text no longer matches.
std::string at_hour(std::string gpx, const std::string& hour) {
  for (std::size_t p = gpx.find("T07:"); p != std::string::npos; p = gpx.find("T07:", p)) {
    gpx.replace(p + 1, 2, hour);
  }
  return gpx;
}

std::string tcx_activity(const std::string& sport, const std::string& start, int seconds,
                         int metres) {
  return "<Activity Sport=\"" + sport + "\"><Id>" + start + "</Id><Lap StartTime=\"" + start +
         "\"><TotalTimeSeconds>" + std::to_string(seconds) + "</TotalTimeSeconds><DistanceMeters>" +
         std::to_string(metres) + "</DistanceMeters></Lap></Activity>";
}

// Takes several activities joined into one string, for the case where one file holds both a
// refused ride and a good one.
std::string tcx_of(const std::string& activities) {
  return "<TrainingCenterDatabase><Activities>" + activities +
         "</Activities></TrainingCenterDatabase>\n";
}

// Distances are given in metres and come out in tenths of a mile: 3219 metres in 900 seconds are
// entered as 2.0 miles and 15 minutes, 50000 metres as 31.1 miles and 20000 as 12.4.
std::string tcx(const std::string& sport, const std::string& start, int seconds, int metres) {
  return tcx_of(tcx_activity(sport, start, seconds, metres));
}

// The name is relative to the case's temporary directory; "@" before it in arguments and expected
// texts stands for the full path.
struct File {
  std::string name;
  std::string text;
};

// The cases fill this by position, so the order of the fields matters. Those with a default stand
// last and may be left off; a new field belongs there too, or the existing cases would put their
// values into the wrong places.
struct Case {
  const char* name;
  std::vector<File> files;
  // Each import's arguments after "import"; a file named "@x" stands for
  // the path of file x.
  std::vector<std::vector<std::string>> imports;
  int status;  // of the last import
  // The aerobic table's row of the day and exercise ("" for none), or for
  // a physical case the physical row's start.
  std::string row_start, row;
  // Parts without "@" match the end of a path, so "run.gpx: 5 values changed." finds the line
  // whatever the directory is called.
  std::vector<std::string> out;          // in the last import's output, in this order
  std::string err;                       // the last import's error output, whole ("" for none)
  bool history = false;                  // history/ holds DEC 90 afterwards
  std::vector<std::string> absent = {};  // nowhere in the last import's output
  // Without this flag a last import that ends with a status other than 0 must leave the files as
  // they were just before it.
  bool partly = false;                   // a refusal that left the rest taken: the files change
};

// Demo data of MAR 91 and the three months before (seed 7, to 03/10/91):
// 03/09 holds a RUNNING session of 4.9 miles in 42 minutes, 03/12 nothing;
// RUNNING's marks are 2.9 to 4.9 miles, 29 to 43 minutes, one time a day.
class ImportSessionsTest : public UtcTest {
 protected:
  ToolRun tool(const std::vector<std::string>& args) const { return run_tool(args, programs()); }
};

// Sessions of one import are summed before they are judged. Two runs of 2.0 miles enter the day as
// 4.0, which lies between RUNNING's marks of 2.9 and 4.9, so no new lowest is told, while Times 2
// beats the mark of 1. In two imports the day first holds 2.0 and then goes from 2.0 to 4.0. A sum
// past a limit refuses the later ride: 200 and 60 minutes make 260, over 250, but 200 and 30 make
// 230 and are taken, with 31.1 and 6.2 miles giving 37.3.
TEST_F(ImportSessionsTest, SessionsAddUpAndAnImportTwiceChangesNothing) {
  // Alone this run is entered as 17 minutes in the target range, 3.1 miles, 25 minutes and an
  // elevation of 2. Twice on one day it gives 34, 6.2 and 50, but the elevation stays 2, since it
  // is not added up. Onto the 4.9 miles and 42 minutes of 03/09 it gives 8.0 and 67. Its TCX twin
  // starts 30 seconds later and is still known as the same activity, so the starts need not be
  // equal.
  const std::string run = five_km_run_gpx("1991-03-12");
  // A date in APR 91 lies one month past the newest month of the demo data, so this one line is
  // enough to call for a roll-over.
  const std::string weight = "Date,Body Weight (lb)\n1991-04-02,181\n";
  // Long expected lines are split over literals, not commas forgotten.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::vector<Case> cases = {
      {"two runs on one day in one import: entered once as their sum, NU 2",
       {{"morning.gpx", run}, {"evening.gpx", at_hour(run, "18")}},
       {{"@morning.gpx", "@evening.gpx"}},
       0,
       "1991-03-12,1,",
       "1991-03-12,1,RUNNING,34,6.2,2,50,,2,",
       {"@morning.gpx: 0 values changed; 1 activity is summed into its day, told with "
        "@evening.gpx.\n",
        "1991-03-12 RUNNING: 2 sessions summed, from 2 files\n",
        "1991-03-12 RUNNING, Distance (mi): (none) -> 6.2\n",
        "1991-03-12 RUNNING, Times: (none) -> 2\n",
        "1991-03-12 RUNNING, Time (min): (none) -> 50\n",
        "new highest distance for RUNNING: 6.2 (was 4.9)\n", "@evening.gpx: 5 values changed.\n"},
       "",
       false,
       {"-> 1\n", "-> 3.1\n", "3.1 (was"}},
      {"two short runs in one import: no record for the first alone, the lowest kept",
       {{"a.tcx", tcx("Running", "1991-03-12T07:00:00Z", 900, 3219)},
        {"b.tcx", tcx("Running", "1991-03-12T18:00:00Z", 900, 3219)}},
       {{"@a.tcx", "@b.tcx"}},
       0,
       "1991-03-12,1,",
       "1991-03-12,1,RUNNING,,4.0,2,30,,,",
       {"1991-03-12 RUNNING: 2 sessions summed: a.tcx activity 1 (line 1), b.tcx activity 1 "
        "(line 1)\n",
        "1991-03-12 RUNNING, Distance (mi): (none) -> 4.0\n",
        "new highest times for RUNNING: 2 (was 1)\n", "@b.tcx: 3 values changed.\n",
        "2 files: 2 taken, 0 refused, 0 passed over.\n"},
       "",
       false,
       {"new lowest", "-> 2.0\n", "-> 1\n"}},
      {"the same two runs in two imports: the second adds onto the day as typed",
       {{"a.tcx", tcx("Running", "1991-03-12T07:00:00Z", 900, 3219)},
        {"b.tcx", tcx("Running", "1991-03-12T18:00:00Z", 900, 3219)}},
       {{"@a.tcx"}, {"@b.tcx"}},
       0,
       "1991-03-12,1,",
       "1991-03-12,1,RUNNING,,4.0,2,30,,,",
       {"1991-03-12 RUNNING, Distance (mi): 2.0 -> 4.0\n", "1991-03-12 RUNNING, Times: 1 -> 2\n",
        "1991-03-12 RUNNING, Time (min): 15 -> 30\n", "new highest times for RUNNING: 2 (was 1)\n",
        "@b.tcx: 3 values changed.\n"},
       "",
       false,
       {"sessions summed"}},
      {"two rides past 250 minutes in one import: the second refused, named",
       {{"long.tcx", tcx("Biking", "1991-03-12T08:00:00Z", 200 * 60, 50000)},
        {"more.tcx", tcx("Biking", "1991-03-12T16:00:00Z", 60 * 60, 20000)}},
       {{"@long.tcx", "@more.tcx"}},
       1,
       "1991-03-12,2,",
       "1991-03-12,2,CYCLING - ROAD,,31.1,1,200,,,",
       {"1991-03-12 CYCLING - ROAD, Time (min): (none) -> 200\n", "@long.tcx: 3 values changed.\n",
        "2 files: 1 taken, 1 refused, 0 passed over.\n"},
       "norbix-tool: import: @more.tcx: activity 1 (line 1): Time (min): 200 on the day already "
       "and 60 more make 260, out of range (at most 250); nothing of it is imported.\n",
       false,
       {"more.tcx: 0 values", "sessions summed"},
       true},
      {"with --skip-refused, the good ride of a file is summed with the day's, the other refused",
       {{"long.tcx", tcx("Biking", "1991-03-12T08:00:00Z", 200 * 60, 50000)},
        {"more.tcx", tcx_of(tcx_activity("Biking", "1991-03-12T16:00:00Z", 60 * 60, 20000) +
                            tcx_activity("Biking", "1991-03-12T19:00:00Z", 30 * 60, 10000))}},
       {{"@long.tcx", "@more.tcx", "--skip-refused"}},
       1,
       "1991-03-12,2,",
       "1991-03-12,2,CYCLING - ROAD,,37.3,2,230,,,",
       {"1991-03-12 CYCLING - ROAD: 2 sessions summed, from 2 files\n",
        "1991-03-12 CYCLING - ROAD, Time (min): (none) -> 230\n", "@more.tcx: 3 values changed.\n"},
       "norbix-tool: import: @more.tcx: activity 1 (line 1): Time (min): 200 on the day already "
       "and 60 more make 260, out of range (at most 250); refused, the rest of the file is "
       "taken.\n",
       false,
       {},
       true},
      {"a run onto a day that holds a session: added, INT and CAL stay, a record told",
       {{"run.gpx", five_km_run_gpx("1991-03-09")}},
       {{"@run.gpx"}},
       0,
       "1991-03-09,1,",
       "1991-03-09,1,RUNNING,48,8.0,2,67,11.0,2,482",
       {"1991-03-09 RUNNING, Distance (mi): 4.9 -> 8.0\n", "1991-03-09 RUNNING, Times: 1 -> 2\n",
        "new highest distance for RUNNING: 8.0 (was 4.9)\n", "run.gpx: 5 values changed.\n"},
       ""},
      {"the same run as GPX and as TCX: the second changes nothing",
       {{"run.gpx", run}, {"run.tcx", tcx("Running", "1991-03-12T07:00:30Z", 1500, 5000)}},
       {{"@run.gpx"}, {"@run.tcx"}},
       0,
       "1991-03-12,1,",
       "1991-03-12,1,RUNNING,17,3.1,1,25,,2,",
       {"run.tcx: activity 1 (line 1): imported before, from @run.gpx (RUNNING at "
        "1991-03-12T07:00:00Z): nothing changes.\n",
        "run.tcx: 0 values changed.\n"},
       ""},
      {"a file imported twice: the second time changes nothing",
       {{"run.gpx", run}},
       {{"@run.gpx"}, {"@run.gpx"}},
       0,
       "1991-03-12,1,",
       "1991-03-12,1,RUNNING,17,3.1,1,25,,2,",
       {"run.gpx: activity 1 (line 2): imported before, from @run.gpx",
        "run.gpx: 0 values changed.\n"},
       "",
       false,
       {"is entered as exercise"}},
      {"a ride that takes the day past 250 minutes is refused with the limit",
       {{"long.tcx", tcx("Biking", "1991-03-12T08:00:00Z", 200 * 60, 50000)},
        {"more.tcx", tcx("Biking", "1991-03-12T16:00:00Z", 60 * 60, 20000)}},
       {{"@long.tcx"}, {"@more.tcx"}},
       1,
       "1991-03-12,2,",
       "1991-03-12,2,CYCLING - ROAD,,31.1,1,200,,,",
       {},
       "norbix-tool: import: @more.tcx: activity 1 (line 1): Time (min): 200 on the day already "
       "and 60 more make 260, out of range (at most 250); nothing of it is imported.\n"},
      {"a roll-over without --roll-over: refused with the sentence, nothing changed",
       {{"weight.csv", weight}},
       {{"@weight.csv", "--today", "04/02/91"}},
       1,
       "1991-04-02,",
       "",
       {},
       "norbix-tool: import: @weight.csv: line 2: the files roll over to APR 91; DEC 90 leaves "
       "for history/; an import rolls the files over only with --roll-over; nothing of it is "
       "imported.\n"},
      {"a roll-over with --roll-over: told first, DEC 90 kept in history/",
       {{"weight.csv", weight}},
       {{"@weight.csv", "--today", "04/02/91", "--dry-run", "--roll-over"},
        {"@weight.csv", "--today", "04/02/91", "--roll-over"}},
       0,
       "1991-04-02,",
       "1991-04-02,181" + std::string(30, ','),
       {"the files roll over to APR 91; DEC 90 leaves for history/.\n",
        "1991-04-02 physical, Body Weight (lb): (none) -> 181\n",
        "1990-12 leaves the four active months and is kept in history/.\n"},
       "",
       true},
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  for (const Case& c : cases) {
    // The trace names the case in a failure, as the checks below are the same lines for all of
    // them.
    SCOPED_TRACE(c.name);
    TempDir temp;
    const fs::path dir = temp.path() / "data";
    // Each case starts from its own fresh demo data, so neither the days nor the ledger carry over
    // from the case before. Seed and end date are fixed because the expected figures, such as the
    // 4.9 miles of 03/09, are those of this very data.
    ASSERT_EQ(
        tool({"demo", dir.string(), "--seed", "7", "--months", "4", "--end", "03/10/91"}).status,
        0);
    // Puts the real paths in place of the "@" names. The names are replaced one after the other,
    // so no file name of a case may be the beginning of another one of that case, or the longer
    // one would be cut up.
    const auto path_of = [&](std::string text) {
      for (const File& f : c.files) {
        const std::string mark = "@" + f.name;
        for (std::size_t p = text.find(mark); p != std::string::npos; p = text.find(mark, p)) {
          text.replace(p, mark.size(), (temp.path() / f.name).string());
        }
      }
      return text;
    };
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before an import reads it.
    for (const File& f : c.files) std::ofstream(temp.path() / f.name, std::ios::binary) << f.text;
    const auto import = [&](const std::vector<std::string>& args) {
      std::vector<std::string> full = {"--dir", dir.string(), "import"};
      for (const std::string& a : args) full.push_back(path_of(a));
      return tool(full);
    };
    // The ledger is compared along with the five data files, so an activity noted in it without
    // its values, or noted twice, counts as a change too. history/ is not covered here and has its
    // own check below.
    const auto files_now = [&] {
      std::vector<std::vector<std::uint8_t>> all;
      for (const char* f : {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat", "imports.txt"}) {
        all.push_back(read_bytes(dir / f));
      }
      return all;
    };
    // Taken anew before each import, so after the loop it holds the state just before the last
    // one. In a case of two imports the first may change the files; it is the second that a
    // refusal must leave without a trace.
    std::vector<std::vector<std::uint8_t>> before;
    ToolRun last;
    for (const auto& args : c.imports) {
      before = files_now();
      last = import(args);
    }
    EXPECT_EQ(last.status, c.status) << last.err;
    EXPECT_EQ(last.err, path_of(c.err));
    // Looking on from one character past the last match checks the order as well as the presence
    // of the parts. A part that is not found leaves the position alone, so the parts after it are
    // still looked for.
    std::size_t from = 0;
    for (const std::string& part : c.out) {
      const std::size_t at = last.out.find(path_of(part), from);
      EXPECT_NE(at, std::string::npos) << path_of(part) << "\nin\n" << last.out;
      if (at != std::string::npos) from = at + 1;
    }
    // These are lines that a session judged by itself would have caused, such as "-> 3.1" for a
    // run that must show up only in the sum of 6.2.
    for (const std::string& part : c.absent) {
      EXPECT_EQ(last.out.find(path_of(part)), std::string::npos) << part << "\nin\n" << last.out;
    }
    // Both tables are searched, as a case does not say which one it means. Its row start tells
    // them apart: an aerobic one goes on with the exercise number, a physical one ends after the
    // date. An empty expected row means that neither table has such a line.
    std::string row;
    for (const char* table : {"aerobic", "physical"}) {
      for (const std::string& line :
           lines_of(tool({"--dir", dir.string(), "export", "--table", table}).out)) {
        if (line.rfind(c.row_start, 0) == 0) row = line;
      }
    }
    EXPECT_EQ(row, c.row);
    // Checked both ways: the month file must be there after a roll-over and must not be there in
    // the other cases, a refused roll-over included.
    EXPECT_EQ(fs::exists(dir / "history" / "1990-12.dat"), c.history);
    if (c.status != 0 && !c.partly) {
      EXPECT_TRUE(files_now() == before) << "a refused import changed the files";
    }
    // The row alone does not show whether the figures derived from it still agree, so check has to
    // pass after refusals as well.
    const ToolRun check = tool({"--dir", dir.string(), "check"});
    EXPECT_EQ(check.status, 0) << check.out;

    // Once more: not a byte changes.
    const auto after = files_now();
    // The status is not looked at, as a refused import is refused again. What counts is the files:
    // activities taken before are found in the ledger, 181 is already the day's weight, and the
    // files have already rolled over, so a repeat has nothing to write.
    const ToolRun again = import(c.imports.back());
    EXPECT_TRUE(files_now() == after) << again.out << again.err;
    EXPECT_EQ(tool({"--dir", dir.string(), "check"}).status, 0);
  }
}

// The ledger as check and export read it, and an import that finds it
// damaged: refused before anything is read, with check named.
TEST_F(ImportSessionsTest, TheLedgerIsExportedAndADamagedOneStopsImportAndIsReported) {
  TempDir temp;
  const fs::path dir = temp.path() / "data";
  ASSERT_EQ(
      tool({"demo", dir.string(), "--seed", "7", "--months", "4", "--end", "03/10/91"}).status, 0);
  const fs::path run = temp.path() / "run.gpx";
  std::ofstream(run, std::ios::binary) << five_km_run_gpx("1991-03-12");
  ASSERT_EQ(tool({"--dir", dir.string(), "import", run.string()}).status, 0);
  // The mask leaves out the set-id and sticky bits and keeps the nine access bits, of which just
  // the owner's read and write may be set: the ledger holds file paths.
  EXPECT_EQ(fs::status(dir / "imports.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The Sport cell is the track's name, "Morning run", because that is what the exercise was found
  // by. The path is the one given on the command line.
  EXPECT_EQ(tool({"--dir", dir.string(), "export", "--table", "imports"}).out,
            "Start (UTC),Exercise No.,Exercise,Sport,File\n"
            "1991-03-12T07:00:00Z,1,RUNNING,Morning run," +
                run.string() + "\n");

  std::ofstream(dir / "imports.txt", std::ios::app) << "1991-03-13T07:00:00Z\t1\n";
  const ToolRun check = tool({"--dir", dir.string(), "check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("imports.txt, the ledger of imported activities, is damaged: line 3 "
                           "does not have its four fields; import refuses to run until it is "
                           "mended (docs/file_format.md) or removed, and without it an activity "
                           "imported again is added twice.\n"),
            std::string::npos)
      << check.out;
  // The file is one the ledger already knew. With the ledger unreadable the import cannot tell
  // that, and going on could add the run a second time; so it stops, and the message names the
  // data directory instead of the file.
  const ToolRun again = tool({"--dir", dir.string(), "import", run.string()});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "norbix-tool: import: " + dir.string() +
                           ": imports.txt is damaged (line 3 does not have its four fields; "
                           "norbix-tool check tells more).\n");
}

}  // namespace
}  // namespace norbix::tool::testing
