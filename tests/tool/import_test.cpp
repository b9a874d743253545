// norbix-tool import on demo data: the export-edit-import round trip with
// its month figures and marks, activity files as sessions, a roll-over with
// its month history, and every refusal leaving the files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "records/directory_lock.h"
#include "store/monthly_files.h"
#include "tool/activity_fixture.h"
#include "tool/fit_encoder.h"
#include "tool/import_command.h"
#include "tool/import_csv.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as given, so the line numbers in the expected messages hold on
// every platform.
void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The line of a CSV table whose first cells are `start`.
std::string row_starting(const std::string& csv, const std::string& start) {
  // Returns the first match, or an empty string when there is none. The start should end in a
  // comma: "1991-03-08,1" would also match exercise 10, while "1991-03-08,1," cannot.
  for (const std::string& line : lines_of(csv)) {
    if (line.rfind(start, 0) == 0) return line;
  }
  return {};
}

// A GPX file without the name of its track, which would tell the sport.
std::string unnamed(std::string gpx) {
  // The name has to be in the text. If the fixture changes it, find gives npos and erase throws,
  // so the tests stop here instead of quietly running with a sport that can still be told.
  const std::string name = "<name>Morning run</name>";
  gpx.erase(gpx.find(name), name.size());
  return gpx;
}

// Demo data of MAR 91 and the three months before (seed 7, to 03/10/91).
class ImportTest : public UtcTest {
 protected:
  // The base set-up runs first, as the tool is already called here. The demo data is made anew for
  // each test, and its seed and end date fix the sessions and marks that the expected texts rely
  // on.
  void SetUp() override {
    UtcTest::SetUp();
    ASSERT_EQ(
        tool({"demo", dir().string(), "--seed", "7", "--months", "4", "--end", "03/10/91"}).status,
        0);
  }

  fs::path dir() const { return temp_.path() / "data"; }
  fs::path file(const std::string& name) const { return temp_.path() / name; }

  ToolRun tool(const std::vector<std::string>& args) const { return run_tool(args, programs()); }
  // Takes the arguments by value because it puts --dir in front of them; the option comes before
  // the command's name.
  ToolRun in_dir(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--dir", dir().string()});
    return tool(args);
  }
  // Gives just the standard output. The status of the export is not checked, so a failed one shows
  // up as a missing row in the test that called this.
  std::string table(const std::string& name) const {
    return in_dir({"export", "--table", name}).out;
  }
  // The master file comes first, and the roll-over test relies on that index. The ledger and
  // history/ are not included, so a test that cares about those has to look at them itself.
  std::vector<std::vector<std::uint8_t>> data_bytes() const {
    std::vector<std::vector<std::uint8_t>> all;
    for (const char* f : {"fty.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
      all.push_back(read_bytes(dir() / f));
    }
    return all;
  }

 private:
  TempDir temp_;
};

// Changes one cell of an exported row and imports it again, then follows the value through the
// change line, the day, the checks and the marks. An import that wrote the day but left the mark
// behind would fail on the last part.
TEST_F(ImportTest, AnEditedExportComesBackWithItsMonthFiguresAndMarks) {
  const std::string aerobic = table("aerobic");
  const std::string before = row_starting(aerobic, "1991-03-01,");
  ASSERT_FALSE(before.empty());
  // The distance of MAR 1's session, put up by 5 miles: a new highest.
  std::vector<std::string> cells;
  std::size_t pos = 0;
  // Reading moves pos past the record, so it is set back to 0 before each new text. Cells 1, 2 and
  // 4 are the exercise number, its name and the distance.
  ASSERT_TRUE(next_csv_record(before, pos, cells));
  const std::string exercise = cells[1];
  const std::string old_distance = cells[4];
  // Worked in whole tenths so that the text comes out with exactly one decimal: 4.9 becomes 49,
  // plus 50 makes 99, written as 9.9. The product may fall just short of 49 in floating point, and
  // rounding instead of cutting keeps it from becoming 48.
  const int tenths = static_cast<int>(std::lround(std::stod(old_distance) * 10)) + 50;
  cells[4] = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  std::string edited = lines_of(aerobic)[0] + "\n";
  // The cells are joined without quotes, so this holds for an exercise name without a comma. One
  // such as "WALKING, BRISK" would have to be quoted again.
  for (std::size_t i = 0; i < cells.size(); ++i) edited += (i ? "," : "") + cells[i];
  write_text(file("aerobic.csv"), edited + "\n");

  const ToolRun r = in_dir({"import", file("aerobic.csv").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("1991-03-01 " + cells[2] + ", Distance (mi): " + old_distance + " -> " +
                       cells[4] + "\n"),
            std::string::npos)
      << r.out;
  // The whole row goes in, but a cell equal to what is stored is not counted as a change; the
  // distance is the one that differs.
  EXPECT_NE(r.out.find(": 1 value changed.\n"), std::string::npos) << r.out;

  // The day, the month's distance total and the highest distance follow.
  std::vector<std::string> after;
  pos = 0;
  const std::string now = row_starting(table("aerobic"), "1991-03-01,");
  ASSERT_TRUE(next_csv_record(now, pos, after));
  EXPECT_EQ(after[4], cells[4]);
  const ToolRun check = in_dir({"check"});
  EXPECT_EQ(check.status, 0) << check.out;
  const std::string marks = table("marks");
  EXPECT_NE(marks.find("Aerobic," + exercise + "," + cells[2] + ",Distance (mi),,"),
            std::string::npos);
  const std::string mark_row =
      row_starting(marks, "Aerobic," + exercise + "," + cells[2] + ",Distance");
  std::vector<std::string> mark;
  pos = 0;
  ASSERT_TRUE(next_csv_record(mark_row, pos, mark));
  // The two cells after the title are empty, as the search above asks, so the highest value stands
  // in cell 6.
  EXPECT_EQ(mark[6], cells[4]);  // Highest
}

// The dry run and the real one are given the same arguments. The row they lead to shows the
// conversions: 990 seconds in the target range are 16.5 minutes and are entered as 17, and 5000
// metres as 3.1 miles. Intensity and calories stay empty, as the file gives nothing for them.
TEST_F(ImportTest, AGpxRunBecomesASessionOfTheNamedExercise) {
  write_text(file("run.gpx"), five_km_run_gpx("1991-03-08"));
  const ToolRun dry = in_dir({"import", file("run.gpx").string(), "--exercise", "1", "--dry-run"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("Dry run: nothing was written.\n"), std::string::npos);
  // Taken after the dry run, as the state from which the real import must then differ.
  const auto untouched = data_bytes();

  const ToolRun r = in_dir({"import", file("run.gpx").string(), "--exercise", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The two outputs may differ in the verb alone: 14 characters of " would change." give way to
  // the 9 of " changed.". The cut on the left is thus 5 characters longer than the text expected,
  // so the real output also has to end there; a further line would make the two unequal.
  EXPECT_EQ(r.out.substr(0, dry.out.find("Dry run")),
            dry.out.substr(0, dry.out.find("Dry run"))
                .replace(dry.out.find(" would change."), 14, " changed."));
  EXPECT_NE(untouched, data_bytes());
  // The demo user, born APR 68, is 22 in MAR 91: a target range of 138 to
  // 158, which the run's 150 bpm lies in for 990 s.  25 minutes moving,
  // 3.1 miles, a 2 % climb, once.
  EXPECT_EQ(row_starting(table("aerobic"), "1991-03-08,1,"),
            "1991-03-08,1,RUNNING,17,3.1,1,25,,2,");
  EXPECT_EQ(in_dir({"check"}).status, 0);
}

// No --exercise is given, so the sport "Biking" has to lead to exercise 2. 32186.88 metres are
// exactly 20 miles, and 3600 seconds are 60 minutes. The file has neither heart rate nor height,
// so those cells stay empty instead of becoming 0.
TEST_F(ImportTest, ATcxActivityFindsItsExerciseBySport) {
  write_text(file("ride.tcx"),
             "<TrainingCenterDatabase><Activities><Activity Sport=\"Biking\">"
             "<Id>1991-03-09T10:00:00Z</Id><Lap StartTime=\"1991-03-09T10:00:00Z\">"
             "<TotalTimeSeconds>3600</TotalTimeSeconds><DistanceMeters>32186.88</DistanceMeters>"
             "<Calories>640</Calories></Lap></Activity></Activities></TrainingCenterDatabase>\n");
  const ToolRun r = in_dir({"import", file("ride.tcx").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("activity 1 (Biking) is entered as exercise 2, CYCLING - ROAD.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(row_starting(table("aerobic"), "1991-03-09,2,"),
            "1991-03-09,2,CYCLING - ROAD,,20.0,1,60,,,640");
}

TEST_F(ImportTest, ADateInTheNextMonthRollsOverAndKeepsTheLeavingMonth) {
  // Must be read before the import, which changes these files; the copy of fty.dat in history/ is
  // compared with it afterwards.
  const auto before = data_bytes();
  store::MasterImage pty;
  // The copy is not bounded by the image, so the file must not be longer than the image's bytes.
  std::copy(before[0].begin(), before[0].end(), pty.bytes.begin());
  // The master file decides which file holds which month, so the name is asked from it instead of
  // being written here. 3 counts back from the newest month: MAR 91 less three is DEC 90. It has
  // to be asked of the old master, as the import writes a new one.
  const std::string dec90 = store::monthly_file_name(pty, 3).value();
  const auto dec90_days = read_bytes(dir() / dec90);
  write_text(file("weight.csv"), "Date,Body Weight (lb)\n1991-04-02,181\n");
  const ToolRun r =
      in_dir({"import", file("weight.csv").string(), "--today", "04/02/91", "--roll-over"});
  ASSERT_EQ(r.status, 0) << r.err;
  // rfind from position 0 matches at the very beginning or not at all, so the roll-over must be
  // the first thing told, before the change lines.
  EXPECT_EQ(r.out.rfind("the files roll over to APR 91; DEC 90 leaves for history/.\n", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("1990-12 leaves the four active months and is kept in history/.\n"),
            std::string::npos)
      << r.out;
  // DEC 90's file as the demo left it, and fty.dat as it stood.
  EXPECT_EQ(read_bytes(dir() / "history" / "1990-12.dat"), dec90_days);
  EXPECT_EQ(read_bytes(dir() / "history" / "1990-12.fty.dat"), before[0]);
  // A physical row has 31 values. The weight is the first, and the 30 empty ones after it leave a
  // comma each.
  EXPECT_EQ(row_starting(table("physical"), "1991-04-02,"),
            "1991-04-02,181" + std::string(30, ','));
  const ToolRun check = in_dir({"check"});
  EXPECT_EQ(check.status, 0) << check.out;
}

// Without --today the day is 1991-03-20, so 03-21 is already too late. The cases about months set
// it to the end of 1999, so that the date passes that rule and meets the next one: three months
// after MAR 91 is JUN 91, and JUL 91 is one too many. Several files begin with a good row, which
// must not be taken either.
TEST_F(ImportTest, RefusedFilesLeaveTheDataByteForByte) {
  const std::string aerobic_header = "Date,Exercise No.,Distance (mi)\n";
  const struct {
    std::string name;
    std::string text;
    std::vector<std::string> options;
    std::string reason;
  } cases[] = {
      {"ahead.csv",
       aerobic_header + "1991-03-02,1,3.0\n1991-07-01,1,3.0\n",
       {"--today", "12/31/99"},
       "line 3: 1991-07-01 is more than three months after the newest month, MAR 91: the four "
       "active months cannot take that date"},
      {"future.csv",
       aerobic_header + "1991-03-02,1,3.0\n1991-03-21,1,3.0\n",
       {},
       "line 3: 1991-03-21 is after today, 1991-03-20 (--today sets another day when the clock "
       "is wrong)"},
      {"before.csv",
       aerobic_header + "1990-11-30,1,3.0\n",
       {},
       "line 2: 1990-11-30 is before the oldest of the four active months (the newest is MAR "
       "91): the four active months cannot take that date"},
      {"range.csv",
       aerobic_header + "1991-03-02,1,120.0\n",
       {},
       "line 2: Distance (mi): 120.0 is out of range (at most 99.9)"},
      {"unknown.csv",
       aerobic_header + "1991-03-02,14,3.0\n",
       {},
       "line 2: there is no exercise 14 in the personal aerobic list"},
      {"bad.csv",
       aerobic_header + "1991-03-02,1,three\n",
       {},
       "line 2, Distance (mi): \"three\" is not a number with at most one decimal place"},
      {"broken.gpx",
       "<gpx><trk><trkseg>",
       {"--exercise", "1"},
       "it is not well-formed XML (line 1: no element found)"},
      {"later.gpx",
       five_km_run_gpx("1991-07-04"),
       {"--exercise", "1", "--today", "12/31/99"},
       "activity 1 (line 2): 1991-07-04 is more than three months after the newest month, MAR 91: "
       "the "
       "four active months cannot take that date"},
      {"nosport.gpx",
       unnamed(five_km_run_gpx("1991-03-04")),
       {},
       "activity 1 (line 2): no exercise of the personal aerobic list fits its sport; name one "
       "with "
       "--exercise N"},
      {"exercise.gpx",
       five_km_run_gpx("1991-03-04"),
       {"--exercise", "9"},
       "activity 1 (line 2): there is no exercise 9 in the personal aerobic list"},
  };
  // Read once for all cases: none of them may change anything, so each one starts from these same
  // bytes.
  const auto before = data_bytes();
  for (const auto& c : cases) {
    write_text(file(c.name), c.text);
    std::vector<std::string> args = {"import", file(c.name).string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun r = in_dir(args);
    EXPECT_EQ(r.status, 1) << c.name;
    // The error output is compared whole, so a second message or a warning would fail as well.
    EXPECT_EQ(r.err, "norbix-tool: import: " + file(c.name).string() + ": " + c.reason +
                         "; nothing of it is imported.\n");
    EXPECT_EQ(data_bytes(), before) << c.name;
  }
  // data_bytes does not look into history/, so a month put there before the refusal would
  // otherwise go unseen.
  EXPECT_FALSE(fs::exists(dir() / "history"));
}

// The bad file comes first, so the good one is taken only if the import goes on after a refusal.
// The status is still 1, which tells a script that not all was taken.
TEST_F(ImportTest, OneBadFileDoesNotStopTheOthers) {
  write_text(file("bad.csv"), "Date,Body Weight (lb)\n1991-03-32,181\n");
  write_text(file("good.csv"), "Date,Body Weight (lb)\n1991-03-04,181\n");
  const ToolRun r = in_dir({"import", file("bad.csv").string(), file("good.csv").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.csv: line 2: \"1991-03-32\" is no date"), std::string::npos);
  // 15 characters are the date, the weight and their two commas. The rest of the row is left out,
  // as the day may hold other values from the demo data.
  EXPECT_EQ(row_starting(table("physical"), "1991-03-04,").substr(0, 15), "1991-03-04,181,");
}

// The test takes the lock itself, so the process named in the message is its own. The lock object
// has to live on until the import has run.
TEST_F(ImportTest, ADirectoryInUseIsRefused) {
  records::DirectoryLock lock;
  ASSERT_EQ(records::lock_data_directory(dir(), lock).outcome, records::LockOutcome::kHeld);
  write_text(file("good.csv"), "Date,Body Weight (lb)\n1991-03-04,181\n");
  const auto before = data_bytes();
  const ToolRun r = in_dir({"import", file("good.csv").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("in use by process " + std::to_string(::getpid())), std::string::npos)
      << r.err;
  EXPECT_EQ(data_bytes(), before);
}

}  // namespace
}  // namespace norbix::tool::testing

namespace norbix::tool::testing {
namespace {

// A save that fails part way: the change lines are not printed as done,
// and the message says what was not written.
TEST_F(ImportTest, AFailedSaveTellsNoChangeAsDone) {
  write_text(file("good.csv"), "Date,Body Weight (lb)\n1991-03-04,181\n");
  ImportAccess access;
  // Just a label for the messages; the loading function below uses the real directory.
  access.dir = "DIR";
  // A default Status is a success, so the lock counts as taken.
  access.lock = [] { return records::Status(); };
  // Copies no more than both sides hold, and reports a file without bytes as not loaded.
  access.load = [&](const std::string& name, std::span<std::uint8_t> bytes) {
    const auto b = read_bytes(dir() / name);
    std::copy_n(b.begin(), std::min(b.size(), bytes.size()), bytes.begin());
    return !b.empty();
  };
  access.commit = [](const records::FileChange&) { return records::Status::failure("fty.dat"); };
  ImportOptions options;
  options.files = {file("good.csv")};
  std::ostringstream out, err;
  EXPECT_EQ(run_import(options, access, out, err), 1);
  // The change lines have to be held back until the save has succeeded. If they were printed as
  // they are worked out, this output would already tell of the new weight.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "norbix-tool: import: DIR: fty.dat could not be written, so nothing was changed: "
            "every file is as it was.  Import the files again once the disk is right.\n");
}

}  // namespace
}  // namespace norbix::tool::testing

namespace norbix::tool::testing {
namespace {

// Needs gzip on the search path. The quotes let the paths contain blanks, though not a single
// quote, and -n keeps the file's name and time out of the result. A failed assertion leaves this
// helper but not the test that called it.
void gzip_to(const fs::path& from, const fs::path& to) {
  const std::string command = "gzip -n -c '" + from.string() + "' > '" + to.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// A FIT session without records: `minutes` of `sport` (FIT's number),
// `metres` and `kcal`, beginning at `start` (UTC).
std::vector<std::uint8_t> fit_session(const std::string& start, int sport, int minutes, int metres,
                                      int kcal) {
  // The start must be a valid time, since the result of iso_time is used without a look at whether
  // there is one.
  const std::uint32_t t = fit_time(*iso_time(start));
  FitWriter w;
  // Each define gives the layout under a number, and the data with that number must follow it with
  // as many values, in the same order.
  w.define(0, 0, {{0, 1, kEnum}});
  w.data(0, {4});
  w.define(1, 18,
           {{253, 4, kUint32},
            {2, 4, kUint32},
            {5, 1, kEnum},
            {8, 4, kUint32},
            {9, 4, kUint32},
            {11, 2, kUint16}});
  // In the order defined above: the end, the start, the sport, the time in thousandths of a
  // second, the distance in hundredths of a metre and the kcal. For the 40-minute swim of 1500
  // metres that is 2400 seconds after the start, then 2400000 and 150000. The kcal have 16 bits,
  // so they must stay below 65536.
  w.data(1, {t + 60u * static_cast<unsigned>(minutes), t, static_cast<std::uint64_t>(sport),
             60000u * static_cast<unsigned>(minutes), 100u * static_cast<unsigned>(metres),
             static_cast<std::uint64_t>(kcal)});
  return w.file();
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::string tcx_ride(const std::string& start, int seconds) {
  return "<Activity Sport=\"Biking\"><Id>" + start + "</Id><Lap StartTime=\"" + start +
         "\"><TotalTimeSeconds>" + std::to_string(seconds) +
         "</TotalTimeSeconds><DistanceMeters>16093.44</DistanceMeters></Lap></Activity>\n";
}

// Follows a folder given as one argument: files in it and in its subfolder are found, compressed
// ones are unpacked, and those that are not for import are passed over without making the run
// fail.
TEST_F(ImportTest, AFolderOfABulkExportIsReadWhole) {
  const fs::path exported = file("export");
  fs::create_directories(exported / "activities");
  std::string run = unnamed(five_km_run_gpx("2026-12-05"));
  // With the name gone, the type is what tells the sport. It goes before the first segment, as it
  // belongs to the track.
  run.insert(run.find("<trkseg>"), "<type>running</type>");
  write_text(file("run.gpx"), run);
  gzip_to(file("run.gpx"), exported / "activities" / "1001.gpx.gz");
  write_bytes(file("swim.fit"), fit_session("2026-12-06T18:00:00Z", 5, 40, 1500, 350));
  gzip_to(file("swim.fit"), exported / "activities" / "1002.fit.gz");
  write_text(exported / "activities" / "1003.tcx", "<TrainingCenterDatabase><Activities>" +
                                                       tcx_ride("2026-12-07T10:00:00Z", 3600) +
                                                       "</Activities></TrainingCenterDatabase>\n");
  // Not even counted: the five files of the summary are the three activities and the two CSV
  // files.
  write_text(exported / "activities" / "photo.jpg", "not an activity");
  write_text(
      exported / "activities.csv",
      "Activity ID,Activity Date,Activity Name,Activity Type\n1001,\"Mar 5, 1991\",Run,Run\n");
  // A CSV file with unknown titles is refused by the reader itself, but in a folder it is passed
  // over and the status stays 0.
  write_text(exported / "profile.csv", "Athlete ID,Email Address\n1,a@b.c\n");

  // FIT cannot write dates before 1998: demo data of DEC 26.
  const fs::path later = file("later");
  ASSERT_EQ(
      tool({"demo", later.string(), "--seed", "7", "--months", "4", "--end", "12/04/26"}).status,
      0);
  const auto in_later = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--dir", later.string()});
    return tool(args);
  };
  // The three activities lie on 5, 6 and 7 December, after the end of the demo data, so today has
  // to be set past them or they would be refused as being in the future.
  const ToolRun r = in_later({"import", exported.string(), "--today", "12/20/26"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("activities.csv: a list of activities as Strava exports it, not one of "
                       "norbix's tables: passed over"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("profile.csv: not one of norbix's tables: passed over.\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("5 files: 3 taken, 0 refused, 2 passed over.\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("1002.fit.gz: activity 1 (swimming) is entered as exercise 3, SWIMMING - "
                       "FREESTYLE.\n"),
            std::string::npos)
      << r.out;
  const std::string aerobic = in_later({"export", "--table", "aerobic"}).out;
  EXPECT_NE(row_starting(aerobic, "2026-12-05,1,").find(",RUNNING,"), std::string::npos);
  // Begins with the distance, so the minutes in the target range before it are left open.
  EXPECT_NE(row_starting(aerobic, "2026-12-05,1,").find(",3.1,1,25,,2,"), std::string::npos);
  // 1500 metres are 0.93 miles, entered as 0.9.
  EXPECT_EQ(row_starting(aerobic, "2026-12-06,3,"),
            "2026-12-06,3,SWIMMING - FREESTYLE,,0.9,1,40,,,350");
  EXPECT_EQ(row_starting(aerobic, "2026-12-07,2,"), "2026-12-07,2,CYCLING - ROAD,,10.0,1,60,,,");
  EXPECT_EQ(in_later({"check"}).status, 0);
}

// Of the three rides the first lasts 300 minutes, over the limit of 250, the second 30 minutes,
// and the third lies five days after today. Only the second can be taken, and only with
// --skip-refused; without it the whole file is refused and the data keeps its bytes.
TEST_F(ImportTest, SkipRefusedTakesTheGoodActivitiesAndListsTheOthers) {
  write_text(file("rides.tcx"),
             "<TrainingCenterDatabase><Activities>\n" + tcx_ride("1991-03-11T10:00:00Z", 5 * 3600) +
                 tcx_ride("1991-03-12T10:00:00Z", 1800) + tcx_ride("1991-03-25T10:00:00Z", 1800) +
                 "</Activities></TrainingCenterDatabase>\n");
  const auto before = data_bytes();
  const ToolRun whole = in_dir({"import", file("rides.tcx").string()});
  EXPECT_EQ(whole.status, 1);
  EXPECT_NE(whole.err.find("activity 3 (line 4): 1991-03-25 is after today, 1991-03-20"),
            std::string::npos)
      << whole.err;
  EXPECT_NE(whole.err.find("nothing of it is imported"), std::string::npos);
  EXPECT_EQ(data_bytes(), before);

  const ToolRun some = in_dir({"import", file("rides.tcx").string(), "--skip-refused"});
  // Still 1, although a ride was taken: the status tells that something was refused, not that
  // nothing was done.
  EXPECT_EQ(some.status, 1);
  EXPECT_NE(some.err.find("rides.tcx: activity 1 (line 2): Time (min): 300 is out of range (at "
                          "most 250); refused, the rest of the file is taken.\n"),
            std::string::npos)
      << some.err;
  EXPECT_NE(some.err.find("rides.tcx: activity 3 (line 4): 1991-03-25 is after today"),
            std::string::npos);
  EXPECT_EQ(row_starting(table("aerobic"), "1991-03-12,2,"),
            "1991-03-12,2,CYCLING - ROAD,,10.0,1,30,,,");
  // Holds as well when the day has no such row, since an empty string does not contain the value
  // either.
  EXPECT_EQ(row_starting(table("aerobic"), "1991-03-11,2,").find(",300,"), std::string::npos);
  EXPECT_EQ(in_dir({"check"}).status, 0);
}

TEST_F(ImportTest, AHostileFileIsRefusedWithItsLineAndLeavesTheData) {
  write_text(file("nested.gpx"),
             "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\">\n<trk>"
             "</trk></trkpt></trkseg></trk></gpx>");
  std::vector<std::uint8_t> bad = fit_session("1991-03-06T18:00:00Z", 5, 40, 1500, 350);
  // A FIT file ends in its checksum, so one flipped bit in the last byte leaves the records as
  // they were and still makes the file unsound.
  bad.back() ^= 1;
  write_bytes(file("bad.fit"), bad);
  const auto before = data_bytes();
  const ToolRun r = in_dir({"import", file("nested.gpx").string(), file("bad.fit").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("nested.gpx: line 2: a <trk> inside another <trk>; nothing of it is "
                       "imported.\n"),
            std::string::npos)
      << r.err;
  // FIT is binary and has no lines, so the message gives a byte position instead.
  EXPECT_NE(r.err.find("bad.fit: byte "), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("2 files: 0 taken, 2 refused, 0 passed over.\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(data_bytes(), before);
}

}  // namespace
}  // namespace norbix::tool::testing

namespace norbix::tool::testing {
namespace {

// The progress goes to the error output, which keeps the standard output for the change lines and
// the summary. "\r\x1b[K" returns to the start of the line and clears it, so each file's line
// replaces the one before.
TEST_F(ImportTest, AProgressLineIsShownAndWipedOnATerminal) {
  write_text(file("a.csv"), "Date,Body Weight (lb)\n1991-03-04,181\n");
  write_text(file("b.csv"), "Date,Body Weight (lb)\n1991-03-05,182\n");
  ImportAccess access;
  access.dir = "DIR";
  access.lock = [] { return records::Status(); };
  access.load = [&](const std::string& name, std::span<std::uint8_t> bytes) {
    const auto b = read_bytes(dir() / name);
    std::copy_n(b.begin(), std::min(b.size(), bytes.size()), bytes.begin());
    return !b.empty();
  };
  // Reports success without writing, so the demo files on disk stay as they are.
  access.commit = [](const records::FileChange&) { return records::Status(); };
  ImportOptions options;
  options.files = {file("a.csv"), file("b.csv")};
  options.progress = true;
  // Set here because run_import is called without the command line that would otherwise give the
  // day.
  options.today = {1991, 3, 20};
  std::ostringstream out, err;
  EXPECT_EQ(run_import(options, access, out, err), 0) << err.str();
  EXPECT_NE(err.str().find("\r\x1b[Kimport: 1/2 " + file("a.csv").string()), std::string::npos);
  EXPECT_NE(err.str().find("\r\x1b[Kimport: 2/2 " + file("b.csv").string()), std::string::npos);
  // The last four characters are the return and the clearing sequence: after the last file the
  // line is wiped, so nothing of it is left on the terminal.
  EXPECT_EQ(err.str().substr(err.str().size() - 4), "\r\x1b[K");
  EXPECT_NE(out.str().find("2 files: 2 taken, 0 refused, 0 passed over.\n"), std::string::npos);
}

// The text has the right form, but February has no 30th day, so checking the form alone would let
// it through. The status is 2, for a wrong command line, and not the 1 of a refused file.
TEST_F(ImportTest, TodayIsADate) {
  write_text(file("a.csv"), "Date,Body Weight (lb)\n1991-03-04,181\n");
  const ToolRun r = in_dir({"import", file("a.csv").string(), "--today", "02/30/91"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--today is a date MM/DD/YY, not '02/30/91'"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace norbix::tool::testing
