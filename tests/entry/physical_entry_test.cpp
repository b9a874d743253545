/*
 * Plays whole visits to the physical data screen through enter_physical_data, with scripted keys
 * going in and saved files and captured screens coming out. A test prepares the day and the marks,
 * open_date() writes the master file and queues the answers to the date and preload questions, the
 * test adds its own keys, leave() queues the way out, and run() plays it all. Keys are read in the
 * order queued, so these calls cannot be swapped. form_screens and cursors gain one entry at each
 * wait while the screen's title shows.
 */
#include "entry/physical_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "entry/physical_fixture.h"

namespace norbix::testing {
namespace {

struct At {
  int row, col;
  friend bool operator==(const At&, const At&) = default;
};
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const At& a) {
  return os << "(" << a.row << ", " << a.col << ")";
}

class PhysicalScreenTest : public PhysicalFixture {
 protected:
  PhysicalScreenTest() {
    // Undoes the base fixture's loaded month, so a visit starts with none loaded.
    program->actfile = kNoFile;
    program->data_drive = kProgramDrive;
    for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
      write_bytes(data_file(name), std::vector<std::uint8_t>(store::esize, 0));
    }
    // The moments the form waits for a key: the physical screen is up.
    term.on_key_request = [this](HeadlessTerminal& t) {
      // The date screen asks for keys too; the title tells the two apart. A box lying over the
      // form, such as the statistics window with its top at row 7, leaves the title in view, so
      // its waits are recorded as well, with (-1, -1) for the cursor.
      if (t.screen().row_text(1, 28, 23) == " *** PHYSICAL DATA *** ") {
        form_screens.push_back(t.screen());
        // A window over the form hides the cursor.
        cursors.push_back(t.cursor().visible ? At{t.cursor().row, t.cursor().col} : At{-1, -1});
      }
    };
  }

  static std::uint16_t saved(const store::MonthlyImage& m, int d, int c) {
    return store::day_record(m, static_cast<std::size_t>(d - 1))
        .physical(static_cast<std::size_t>(c));
  }

  // The date screen takes the date shown; the preload box gets `preload`.
  void open_date(Key preload = 'N') {
    // Writes the master image as it stands now, so marks and averages have to be set before this
    // call. The preload key is queued second because the date is asked first.
    put_master_file(program->pty);
    term.push(keys::kEnter);
    term.push(preload);
  }
  // Esc on the date screen, then Enter: save and leave.
  void leave() { term.push({keys::kEsc, keys::kEnter}); }
  void run() {
    // The call reads keys until the visit is over, so the whole script has to be queued before it.
    // A key left over would mean that the visit ended sooner than the test planned.
    enter_physical_data(*program, 4, kProgramDrive);
    EXPECT_EQ(term.keys_left(), 0u);
  }

  // Entry i of both lists belongs to the same wait and shows the state before the key given there
  // is handled.
  std::vector<ScreenBuffer> form_screens;
  std::vector<At> cursors;
};

// Where the cursor stands in field f: the window's inside starts at screen
// row 1, column 1.
At field_at(int f) {
  struct Place {
    int row, col;
  };
  // Window row and data column of each field (the "/" of /Dia is skipped).
  static constexpr Place kPlaces[31] = {
      {3, 20},  {4, 21},  {5, 19},  {6, 19},  {7, 19},  {8, 19},  {9, 19},  {10, 19},
      {11, 19}, {13, 17}, {13, 23}, {14, 17}, {14, 23}, {15, 17}, {15, 23}, {16, 17},
      {16, 23}, {3, 66},  {3, 70},  {4, 70},  {6, 70},  {7, 70},  {8, 70},  {9, 70},
      {10, 71}, {12, 70}, {13, 70}, {14, 70}, {15, 70}, {16, 70}, {17, 69},
  };
  // The added row and column are the window's border: weight, at window (3, 20), stands at screen
  // (4, 21).
  return {kPlaces[f].row + 1, kPlaces[f].col + 1};
}

TEST_F(PhysicalScreenTest, TheScreenAsItOpens) {
  store::MonthlyImage m;
  // The values object writes through into m, so it is filled before m is handed to put_month().
  const store::PhysicalValues v = store::day_record(m, 14).physical_values();
  v.set_value(kWeight, 150);
  v.set_value(kWaist, 345);
  v.set_value(kRightArm, 999);
  v.set_value(kSystolic, 120);
  v.set_value(kDiastolic, 80);
  v.set_value(kMisc, 1234);
  put_month(m);
  open_date();
  term.push(keys::kF10);
  leave();
  run();

  ASSERT_EQ(form_screens.size(), 1u);
  const ScreenBuffer& s = form_screens[0];
  EXPECT_EQ(screen_rows(s, 0, 24, 0, 80),
            (Lines{
                "╔══════════════════════════════════════════════════════════════════════════════╗",
                "║Preload Data -NO-           *** PHYSICAL DATA ***           HI/LO Notice -ON- ║",
                "║                                   03/15/91                                   ║",
                "║           MEASUREMENTS                              VITAL DATA               ║",
                "║       Weight(lbs)  150                     Blood Press Sys /Dia  120/ 80     ║",
                "║       Body Fat(%)    0                     Resting Heart Rate          0     ║",
                "║       Neck         0.0                     Recovery Heart Rate               ║",
                "║       Shoudlers    0.0                           Immediate             0     ║",
                "║       Bust/Chest   0.0                           After  1 min.         0     ║",
                "║         Expanded   0.0                           After  5 min.         0     ║",
                "║       Waist/Ab    34.5                           After 10 min.         0     ║",
                "║       Hips         0.0                     General Feeling(1-10)       0     ║",
                "║       Height       0.0                     Cholestrol Levels                 ║",
                "║                 Left  Right                           Total            0     ║",
                "║       Arms       0.0  99.9                            LDL              0     ║",
                "║       Forearms   0.0   0.0                            HDL              0     ║",
                "║       Thighs     0.0   0.0                 Triglycerides               0     ║",
                "║       Calves     0.0   0.0                 Glucose                     0     ║",
                "║                                            Miscellaneous            1234     ║",
                "║       Note: __._ is in (.1) inches.                                          ║",
                "╚══════════════════════════════════════════════════════════════════════════════╝",
                "                                                                                ",
                "    ESC = Go Back     ENTER To Continue   ↑↓ Change Fields    F4=Notices ON/OFF ",
                "   ←→ Lt/Rt a char    Ctrl←→ Lt/Rt Field                        F2=Erase Field  ",
                "  F8=First, Highest, and Lowest Ever.                          F10 = Finished   ",
            }));

  struct Colour {
    const char* what;
    int row, col, colour;
  };
  const Colour colours[] = {
      {"border", 0, 0, 13},
      {"preload switch", 1, 1, 9},
      {"notice switch", 1, 61, 9},
      {"title", 1, 28, 5},
      {"date", 2, 36, 1},
      {"measurements heading", 3, 8, 5},
      {"vital data heading", 3, 45, 5},
      {"label", 4, 8, 1},
      {"current field", 4, 21, 7},
      {"another field", 5, 22, 9},
      {"girth field", 10, 20, 9},
      {"right-hand girth", 15, 24, 9},
      {"right-hand label under the data", 14, 24, 9},
      {"recovery heading", 6, 45, 1},
      {"left right heading", 13, 18, 1},
      {"cholesterol heading", 12, 45, 1},
      {"note", 19, 6, 7},
      {"legend key name", 22, 4, 13},
      {"legend text", 22, 8, 1},
      {"legend: Ctrl<- ->", 23, 27, 13},
      {"legend: after Ctrl<- ->", 23, 28, 1},
      {"legend: F10", 24, 66, 13},
      {"legend: after F10", 24, 67, 1},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(s.attr_at(c.row, c.col), kit.attr_of(c.colour)) << c.what;
  }
  ASSERT_FALSE(cursors.empty());
  EXPECT_EQ(cursors[0], field_at(kWeight));
  // The day was only looked at: it is saved as it was.
  EXPECT_EQ(saved(saved_month(), 15, kRightArm), 999);
  EXPECT_EQ(saved(saved_month(), 15, kMisc), 1234);
}

TEST_F(PhysicalScreenTest, LeavingTheFirstDateSelectionShowsNothing) {
  // open_date() is not used here: the first key is Esc, so no date is taken and nothing after the
  // date screen may run.
  put_master_file(program->pty);
  leave();
  run();
  EXPECT_TRUE(form_screens.empty());
  EXPECT_FALSE(ever_seen(" PRELOAD DATA? "));
  EXPECT_FALSE(anything_written());
}

TEST_F(PhysicalScreenTest, AMainWindowTheKitRefusesEndsTheProgram) {
  // Room for one more window: the date screen's, then the legend's.
  WindowId last = -1;
  // Opening goes on until the kit answers with a negative number, so last is the newest window
  // that did open, and closing it frees exactly one place.
  for (WindowId w; (w = kit.window_open(1, 1, 1, 0)) >= 0;) last = w;
  kit.window_close(last);
  put_master_file(program->pty);
  term.push({keys::kEnter, 'a', 'b'});
  EXPECT_THROW(enter_physical_data(*program, 4, kProgramDrive), ProgramEnd);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_NE(program->deferred_stderr.find("\n Memory-Error! \n Error message 31\n"),
            std::string::npos);
  EXPECT_NE(program->deferred_stderr.find("\n Special Code "), std::string::npos);
}

TEST_F(PhysicalScreenTest, CtrlArrowsJumpAlongTheScreenRows) {
  struct Case {
    int from;
    Key key;
    int to;
  };
  // Fields are numbered down the left half, 0 to 16, and then down the right, so partners are far
  // apart in number: height, 8, leads to total cholesterol, 25. Plain numbers are fields that
  // Measurement does not name.
  const Case cases[] = {
      {kHeight, keys::kCtrlRight, kTotalCholesterol},
      {kSystolic, keys::kCtrlLeft, kWeight},  // through field 30 and round
      {kWeight, keys::kCtrlRight, kSystolic},
      {kBodyFat, keys::kCtrlRight, kDiastolic},
      {kNeck, keys::kCtrlRight, kResting},
      {kWaist, keys::kCtrlRight, 23},
      {9, keys::kCtrlRight, kRightArm},
      {kRightArm, keys::kCtrlRight, 26},
      {kRightArm, keys::kCtrlLeft, 9},
      {kRightCalf, keys::kCtrlRight, kGlucose},
      {kDiastolic, keys::kCtrlLeft, kSystolic},
      {kResting, keys::kCtrlLeft, kBodyFat},
      {24, keys::kCtrlLeft, 7},
      {kTotalCholesterol, keys::kCtrlLeft, kHeight},
      {28, keys::kCtrlLeft, 14},
      {kMisc, keys::kCtrlLeft, kRightCalf},
      // The ends of the rows: the key is ignored.
      {kWeight, keys::kCtrlLeft, kWeight},
      {kLeftCalf, keys::kCtrlLeft, kLeftCalf},
      {kDiastolic, keys::kCtrlRight, kDiastolic},
      {kMisc, keys::kCtrlRight, kMisc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << " key " << c.key);
    // Each case is a full visit of its own, with no month loaded and empty lists; otherwise the
    // indexes below would count the waits of earlier cases.
    program->actfile = kNoFile;
    form_screens.clear();
    cursors.clear();
    open_date();
    // The form opens in field 0 and Down goes one field on, so c.from presses reach the starting
    // field.
    for (int i = 0; i < c.from; ++i) term.push(keys::kDown);
    term.push(c.key);
    term.push(keys::kF10);
    leave();
    run();
    // One wait for each Down, one for the jump key and one for F10. From height, 8, that makes
    // ten: entry 8 is the starting field and entry 9 the target.
    ASSERT_EQ(cursors.size(), static_cast<std::size_t>(c.from) + 2);
    EXPECT_EQ(cursors[static_cast<std::size_t>(c.from)], field_at(c.from));
    EXPECT_EQ(cursors.back(), field_at(c.to));
  }
}

TEST_F(PhysicalScreenTest, AJumpChecksTheFieldItLeaves) {
  program->hilo_notice_off = true;
  open_date();
  for (int i = 0; i < kHeight; ++i) term.push(keys::kDown);
  term.type("70.5");
  // Ctrl+Right is the key that leaves height here, so 705 reaches the day, the highest mark and
  // the average only if a jump runs the check that Enter runs.
  term.push({keys::kCtrlRight, keys::kF10});
  leave();
  run();
  EXPECT_EQ(saved(saved_month(), 15, kHeight), 705);
  const store::MasterImage master = saved_master();
  EXPECT_EQ(store::physical_marks(master, store::mark_highest).value(kHeight), 705);
  EXPECT_EQ(store::month_summary(master, 0).physical_summary(kHeight), 705);
}

TEST_F(PhysicalScreenTest, EscPutsTheDayAndItsMarksBack) {
  // set_marks() does not touch the last value, which starts at 0; that 0 is what must be back
  // after the visit.
  set_marks(kWeight, 150, 150, 150);
  store::MonthlyImage m;
  store::day_record(m, 14).set_physical(kWeight, 150);
  store::day_record(m, 14).set_physical(kWaist, 345);
  // These averages agree with the stored day, so after the Esc they have to be 150 and 345 and not
  // 160 and 360.
  month(0).set_physical_summary(kWeight, 150);
  month(0).set_physical_summary(kWaist, 345);
  put_month(m);
  open_date();
  term.push(keys::kF4);  // notices off: the new highest goes in without a box
  term.type("160");
  term.push(keys::kEnter);
  term.type("20");
  term.push(keys::kEnter);
  // Four Enters pass neck and the fields before waist without a number.
  for (int i = kNeck; i < kWaist; ++i) term.push(keys::kEnter);
  term.type("36.0");
  term.push(keys::kEnter);
  term.type("99");  // typed into Hips, never taken
  term.push(keys::kEsc);
  // The Esc above only went back to the date screen; leave() still has to end the visit from
  // there.
  leave();
  run();

  ASSERT_FALSE(form_screens.empty());
  EXPECT_EQ(form_screens.back().row_text(1, 61, 18), "HI/LO Notice -OFF-");
  const store::MonthlyImage day = saved_month();
  EXPECT_EQ(saved(day, 15, kWeight), 150);
  // 20 was taken into body fat and then undone, while 99 in field 7 had only been typed. Both end
  // as 0.
  EXPECT_EQ(saved(day, 15, kBodyFat), 0);
  EXPECT_EQ(saved(day, 15, kWaist), 345);
  EXPECT_EQ(saved(day, 15, 7), 0);

  const store::MasterImage master = saved_master();
  const auto mark = [&](std::size_t block, int c) {
    return store::physical_marks(master, block).value(static_cast<std::size_t>(c));
  };
  // No mark of the visit stays: a highest, a first value ever and the
  // last values of the fields taken are as they were.
  EXPECT_EQ(mark(store::mark_highest, kWeight), 150);
  EXPECT_EQ(mark(store::mark_last, kWeight), 0);
  EXPECT_EQ(mark(store::mark_first, kBodyFat), 0);
  EXPECT_EQ(mark(store::mark_highest, kBodyFat), 0);
  EXPECT_EQ(mark(store::mark_highest, kWaist), 0);
  EXPECT_EQ(mark(store::mark_last, kWaist), 0);
  EXPECT_EQ(mark(store::mark_last, 7), 0);
  // The averages describe what the month holds after the Esc.
  EXPECT_EQ(store::month_summary(master, 0).physical_summary(kWeight), 150);
  EXPECT_EQ(store::month_summary(master, 0).physical_summary(kBodyFat), 0);
  EXPECT_EQ(store::month_summary(master, 0).physical_summary(kWaist), 345);
}

// The day and the last values differ in each measurement set here, so a saved number shows where
// it came from: weight 150 or 155, waist 300 or 345, glucose 90 or 0, miscellaneous 0 or 7.
class PhysicalPreloadTest : public PhysicalScreenTest {
 protected:
  PhysicalPreloadTest() {
    store::MonthlyImage m;
    const store::PhysicalValues v = store::day_record(m, 14).physical_values();
    v.set_value(kWeight, 150);
    v.set_value(kWaist, 300);
    v.set_value(kGlucose, 90);
    put_month(m);
    marks(store::mark_last).set_value(kWeight, 155);
    marks(store::mark_last).set_value(kWaist, 345);
    marks(store::mark_last).set_value(kMisc, 7);
  }
};

TEST_F(PhysicalPreloadTest, PreloadReplacesTheDaysValues) {
  open_date('Y');
  term.push(keys::kF10);
  leave();
  run();

  ASSERT_EQ(form_screens.size(), 1u);
  EXPECT_EQ(form_screens[0].row_text(1, 1, 18), "Preload Data -YES-");
  EXPECT_EQ(form_screens[0].row_text(4, 20, 4), " 155");
  EXPECT_EQ(form_screens[0].row_text(10, 19, 5), " 34.5");
  const store::MonthlyImage day = saved_month();
  EXPECT_EQ(saved(day, 15, kWeight), 155);
  EXPECT_EQ(saved(day, 15, kWaist), 345);
  // Glucose has no last value, so the preload puts 0 over the day's 90 instead of leaving it.
  EXPECT_EQ(saved(day, 15, kGlucose), 0);
  EXPECT_EQ(saved(day, 15, kMisc), 7);
  // The copied values count in the month although no field was left.
  const store::MasterImage master = saved_master();
  EXPECT_EQ(store::month_summary(master, 0).physical_summary(kWeight), 155);
  EXPECT_EQ(store::month_summary(master, 0).physical_summary(kGlucose), 0);
  EXPECT_EQ(store::master_fields(master).preload_flag(), 1);
}

TEST_F(PhysicalPreloadTest, EscAfterAPreloadKeepsWhatTheDayHeld) {
  open_date('Y');
  // The form already shows the copied values at this wait, so Esc has to bring back the day as it
  // was before the copy, down to the 0 in miscellaneous.
  term.push(keys::kEsc);
  leave();
  run();
  const store::MonthlyImage day = saved_month();
  EXPECT_EQ(saved(day, 15, kWeight), 150);
  EXPECT_EQ(saved(day, 15, kWaist), 300);
  EXPECT_EQ(saved(day, 15, kGlucose), 90);
  EXPECT_EQ(saved(day, 15, kMisc), 0);
}

TEST_F(PhysicalScreenTest, NoOnTheNoticeKeepsTheOldValueInTheField) {
  set_marks(kWeight, 150, 160, 140);
  marks(store::mark_last).set_value(kWeight, 150);
  store::MonthlyImage m;
  store::day_record(m, 14).set_physical(kWeight, 150);
  put_month(m);
  open_date();
  term.type("170");
  // The first Enter takes the field and brings up the box; Down and Enter then choose NO.
  term.push({keys::kEnter, keys::kDown, keys::kEnter});  // the notice: NO
  term.push(keys::kF10);
  leave();
  run();

  EXPECT_TRUE(ever_seen("\"170\" will be the \"HIGHEST\" no. ever recorded in your"));
  EXPECT_TRUE(ever_seen("file for \" Body Weight\"."));
  EXPECT_TRUE(ever_seen("\"160\" was the \"HIGHEST\" no. previously recorded."));
  ASSERT_FALSE(form_screens.empty());
  // The last wait is the one for F10, after the box: the field shows 150 again and the cursor has
  // not moved on.
  EXPECT_EQ(form_screens.back().row_text(4, 20, 4), " 150");
  EXPECT_EQ(cursors.back(), field_at(kWeight));
  EXPECT_EQ(saved(saved_month(), 15, kWeight), 150);
  const store::MasterImage master = saved_master();
  EXPECT_EQ(store::physical_marks(master, store::mark_highest).value(kWeight), 160);
  // A number the user called wrong is not offered by the next preload.
  EXPECT_EQ(store::physical_marks(master, store::mark_last).value(kWeight), 150);
}

TEST_F(PhysicalScreenTest, AltHMakesTheNextValueTheHighest) {
  set_marks(kWeight, 150, 160, 140);
  open_date();
  term.push(keys::kAltH);
  term.type("120");
  // 120 lies below the lowest 140 as well, and the override covers the highest alone, so one
  // question remains.
  term.push({keys::kEnter, keys::kEnter});  // no HIGHEST box; YES to the LOWEST one
  term.push(keys::kF10);
  leave();
  run();
  EXPECT_FALSE(ever_seen("\"HIGHEST\""));
  EXPECT_TRUE(ever_seen("\"140\" was the \"LOWEST\" no. previously recorded."));
  const store::MasterImage master = saved_master();
  EXPECT_EQ(store::physical_marks(master, store::mark_highest).value(kWeight), 120);
  EXPECT_EQ(store::physical_marks(master, store::mark_lowest).value(kWeight), 120);
  EXPECT_EQ(store::physical_marks(master, store::mark_first).value(kWeight), 150);
}

TEST_F(PhysicalScreenTest, F8ShowsTheStatisticsOfTheCurrentField) {
  set_marks(kRightCalf, 141, 152, 139);
  open_date();
  for (int i = 0; i < kRightCalf; ++i) term.push(keys::kDown);
  term.push({keys::kF8, ' ', keys::kF10});
  leave();
  run();
  // Field 16 has its window text from column 8, and the name is set in by five more, hence column
  // 13.
  const ScreenBuffer* box = first_seen(8, 13, "Right Calf");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->row_text(11, 10, 28), "Highest ever            15.2");
  // The form goes on in the same field once the window is gone.
  EXPECT_EQ(cursors.back(), field_at(kRightCalf));
  // Rows 7 to 19 from column 7, 34 wide, are the whole area of the window, so this compares the
  // form there before F8 and after the window has closed.
  EXPECT_EQ(screen_rows(form_screens.back(), 7, 19, 7, 34),
            screen_rows(form_screens.front(), 7, 19, 7, 34));
}

TEST_F(PhysicalScreenTest, TwoDatesInOneVisit) {
  program->hilo_notice_off = true;
  open_date();
  term.type("150");
  // F10 takes the number in the current field too: no Enter was pressed after 150, yet it is
  // saved.
  term.push(keys::kF10);
  // The second date gets no preload answer; its Enter leads straight to the form.
  term.type("031791");  // the date screen again: another day
  term.push(keys::kEnter);
  term.type("160");
  term.push(keys::kF10);
  leave();
  run();

  ASSERT_FALSE(form_screens.empty());
  EXPECT_EQ(form_screens.front().row_text(2, 36, 8), "03/15/91");
  EXPECT_EQ(form_screens.back().row_text(2, 36, 8), "03/17/91");
  const store::MonthlyImage day = saved_month();
  EXPECT_EQ(saved(day, 15, kWeight), 150);
  EXPECT_EQ(saved(day, 17, kWeight), 160);
  const store::MasterImage master = saved_master();
  // One month holds both days: (150 + 160) / 2 is 155.
  EXPECT_EQ(store::month_summary(master, 0).physical_summary(kWeight), 155);
  EXPECT_EQ(store::physical_marks(master, store::mark_lowest).value(kWeight), 150);
  EXPECT_EQ(store::physical_marks(master, store::mark_highest).value(kWeight), 160);
}

}  // namespace
}  // namespace norbix::testing
