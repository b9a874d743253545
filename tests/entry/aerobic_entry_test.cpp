/*
 * Checks how row moves skip unused list entries, then drives the whole aerobic entry screen with
 * scripted keys and real data files. Each screen test sets up the list and files, queues every key
 * for the date screen, the form and the way out, and only then calls run(), which returns when the
 * entry screen is left. Meanwhile a hook on key requests copies the screen and cursor whenever the
 * form is showing. The tests compare these copies by index and read the saved files back.
 */
#include "entry/aerobic_entry.h"

#include <gtest/gtest.h>

#include <utility>

#include "entry/aerobic_fixture.h"

namespace norbix::testing {
namespace {

using namespace aerobic;

// ---- row moves ----

TEST(AerobicRowMoveTest, PassesOverEmptyEntriesAndGoesRound) {
  // An entry counts as used when its number is not zero, so this list has rows 0, 3 and 7 only.
  store::MasterImage pty;
  for (int r : {0, 3, 7}) {
    store::aerobic_list(pty, static_cast<std::size_t>(r))
        .set_personal_no(static_cast<std::uint16_t>(r + 1));
  }
  struct Case {
    int row, move, expected;
  };
  // From row 7 the next row is 0, round the end, and the previous is 3, past the unused 6, 5 and
  // 4. Staying returns the same row.
  const Case cases[] = {
      {7, kRowNext, 0}, {0, kRowPrevious, 7}, {7, kRowPrevious, 3}, {3, kRowNext, 7},
      {0, kRowNext, 3}, {3, kRowPrevious, 0}, {7, kRowStay, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_aerobic_row(pty, c.row, c.move), c.expected) << c.row << " move " << c.move;
  }

  // With no used entry to stop at, the search must still end; it gives row 0.
  const store::MasterImage empty;
  EXPECT_EQ(next_aerobic_row(empty, 0, kRowNext), 0);
  EXPECT_EQ(next_aerobic_row(empty, 0, kRowPrevious), 0);
}

// ---- the screen ----

// Where the row form's fields put the cursor: screen column of each
// column's first position.
constexpr int kFieldCol[kColumnCount] = {32, 38, 45, 51, 57, 66, 71};

// Screen position counted from zero. Equality lets whole cursor paths be compared as vectors.
struct At {
  int row, col;
  friend bool operator==(const At&, const At&) = default;
};
// GoogleTest finds this through the argument type and uses it to print positions when a comparison
// fails.
std::ostream& operator<<(std::ostream& os, const At& a) {
  return os << "(" << a.row << ", " << a.col << ")";
}
// The cursor in exercise row r, column c.
At field(int r, int c) {
  // The first exercise row is screen row 6, under the border, title, name, two help rows and
  // headings: field(3, kInt) is (9, 57).
  return {r + 6, kFieldCol[c]};
}

class AerobicScreenTest : public AerobicFixture {
 protected:
  AerobicScreenTest() {
    program->actfile = kNoFile;
    program->data_drive = kProgramDrive;
    put_master_file(program->pty);
    // Blank month files of full size. Zero bytes read as nothing entered, so a test that puts no
    // month of its own starts with empty days.
    for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
      write_bytes(data_file(name), std::vector<std::uint8_t>(store::esize, 0));
    }
    // The moments the row form waits for a key: the aerobic screen is up.
    term.on_key_request = [this](HeadlessTerminal& t) {
      // The title row tells the form from the date screen and the preload question. It stays
      // visible under a pop-up, so screens with a box over the form are recorded too.
      if (t.screen().row_text(1, 26, 28) == "  *** AEROBIC EXERCISE ***  ") {
        form_screens.push_back(t.screen());
        // A pop-up over the form hides the cursor.
        if (t.cursor().visible) form_cursors.push_back({t.cursor().row, t.cursor().col});
      }
    };
  }

  // Takes the day from 1, as the date shows it, while day_record counts from 0.
  static Values saved_values(const store::MonthlyImage& m, int d, int r) {
    return values(
        store::day_record(m, static_cast<std::size_t>(d - 1)).aerobic(static_cast<std::size_t>(r)));
  }

  // The date screen takes the date shown; the preload box gets `preload`.
  void open_date(Key preload = 'N') {
    // Has to be queued before the form's keys, since keys are used up in order. It fits the first
    // date only: the preload question is not asked again for a later one.
    term.push(keys::kEnter);
    term.push(preload);
  }
  // Esc on the date screen, then Enter: save and leave.
  void leave() { term.push({keys::kEsc, keys::kEnter}); }
  void run() {
    // The call comes back only when the script has led out of the screen. A key left over means
    // that the program left earlier than the test intended.
    enter_aerobic_data(*program, 4, kProgramDrive);
    EXPECT_EQ(term.keys_left(), 0u);
  }

  // One entry for each key the form or a box over it waits for, so index n is the screen after n
  // keys. The cursor list skips the boxes, so the two can differ in length.
  std::vector<ScreenBuffer> form_screens;
  std::vector<At> form_cursors;
};

TEST_F(AerobicScreenTest, TheScreenAsItOpens) {
  set_list({{0, 1, "WALKING"}, {1, 2, "STAIR CLIMBER"}, {3, 4, "ROWING"}});
  store::MonthlyImage m;
  const store::AerobicEntry walking = store::day_record(m, 14).aerobic(0);
  // DS and INT are given in tenths: 25 shows as 2.5 and 125 as 12.5.
  set_values(walking, {30, 25, 1, 40, 125, 5, 300});
  store::day_record(m, 14).aerobic(3).set_cal(450);
  put_month(m);
  open_date();
  term.push(keys::kF10);
  leave();
  run();

  // F10 is the one key the form reads here, so there is a single screen: the form before any edit.
  ASSERT_EQ(form_screens.size(), 1u);
  const ScreenBuffer& s = form_screens[0];
  EXPECT_EQ(screen_rows(s, 0, 24, 0, 80),
            (Lines{
                "╔══════════════════════════════════════════════════════════════════════════════╗",
                "║Preload Data -NO-          *** AEROBIC EXERCISE ***         HI/LO Notice -ON- ║",
                "║ JANE Q DOE                                                         03/15/91  ║",
                "║   THR = Time at Target Heart Rate. For age 30 THR is typically 142, with     ║",
                "║   a MAX Heart Rate of 190, and a Heart Rate Range of 133 to 152.             ║",
                "║ No.│  Exercise Name         │ THR │  DS  │  NU │ TIME│   INT  │ EL │  CAL │  ║",
                "║ 001│WALKING                 │  30 │  2.5 │   1 │  40 │   12.5 │  5 │  300 │  ║",
                "║ 002│STAIR CLIMBER           │   0 │  0.0 │   0 │   0 │    0.0 │  0 │    0 │  ║",
                "║                                                                              ║",
                "║ 004│ROWING                  │   0 │  0.0 │   0 │   0 │    0.0 │  0 │  450 │  ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "║                                                                              ║",
                "╚══════════════════════════════════════════════════════════════════════════════╝",
                "    ESC = Go Back     ENTER To Continue   ↑↓ Change Fields    F4=Notices ON/OFF ",
                "  Ctrl←→ Lt/Rt Field  ↑↓ Up/Down a Line    ←→ Lt/Rt a char      F2=Erase Field  ",
                "  F8=First, Highest, and Lowest Ever.                          F10 = Finished   ",
            }));

  struct Colour {
    const char* what;
    int row, col, colour;
  };
  // Several cells are neighbours on purpose, such as columns 6 and 7 of row 22, to catch a colour
  // that runs one cell too far. Colour 13 marks the row being edited, and it moves with the
  // cursor.
  const Colour colours[] = {
      {"border", 0, 0, 13},
      {"preload switch", 1, 1, 9},
      {"title", 1, 27, 5},
      {"between title and switch", 1, 55, 1},
      {"name", 2, 2, 1},
      {"date", 2, 69, 1},
      {"help", 3, 4, 5},
      {"headings", 5, 2, 5},
      {"row being edited: number", 6, 1, 13},
      {"row being edited: name", 6, 29, 13},
      {"edit line", 6, 30, 13},
      {"edit line: last column", 6, 78, 13},
      {"another row", 7, 2, 1},
      {"another row's values", 7, 33, 1},
      {"legend key name", 22, 6, 13},
      {"legend text", 22, 7, 1},
      {"legend: Ctrl<- ->", 23, 7, 13},
      {"legend: F8", 24, 4, 13},
      {"legend: F8 text", 24, 5, 1},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(s.attr_at(c.row, c.col), kit.attr_of(c.colour)) << c.what;
  }
  ASSERT_EQ(form_cursors.size(), 1u);
  EXPECT_EQ(form_cursors[0], field(0, kThr));
}

TEST_F(AerobicScreenTest, EnterInCalStartsTheNextRowInThrAndDownKeepsTheColumn) {
  set_list({{0, 1, "WALKING"}, {1, 2, "STAIR CLIMBER"}, {3, 4, "ROWING"}});
  open_date();
  // Seven Enters go through the seven columns and wrap into THR of the next row; four more reach
  // INT, and Down then keeps that column.
  for (int i = 0; i < 7; ++i) term.push(keys::kEnter);  // THR .. CAL, then on
  for (int i = 0; i < 4; ++i) term.push(keys::kEnter);  // THR .. INT
  term.push(keys::kDown);
  term.push(keys::kF10);
  leave();
  run();

  EXPECT_EQ(form_cursors,
            (std::vector<At>{
                field(0, kThr), field(0, kDs), field(0, kNu), field(0, kTime), field(0, kInt),
                field(0, kEl), field(0, kCal), field(1, kThr), field(1, kDs), field(1, kNu),
                field(1, kTime), field(1, kInt), field(3, kInt),  // row 2 is empty
            }));
  // The row left is written again without its highlight; the row entered
  // is highlighted.
  ASSERT_EQ(form_screens.size(), 13u);
  // The screen after seven keys, the first one with row 1 being edited.
  const ScreenBuffer& in_row_1 = form_screens[7];
  EXPECT_EQ(in_row_1.attr_at(6, 2), kit.attr_of(1));
  EXPECT_EQ(in_row_1.attr_at(7, 2), kit.attr_of(13));
  EXPECT_EQ(in_row_1.row_text(6, 0, 80),
            "║ 001│WALKING                 │   0 │  0.0 │   0 │   0 │    0.0 │  0 │    0 │  ║");
  // The help follows the column kept by Down, so it explains INT and not THR.
  EXPECT_EQ(form_screens[12].row_text(3, 2, 76),
            "            INT =  Intensity level this exercise was performed at.          ");
}

TEST_F(AerobicScreenTest, UpAndDownGoRoundPastEmptyEntries) {
  set_list({{0, 1, "WALKING"}, {3, 4, "ROWING"}, {7, 8, "SKIING"}});
  open_date();
  // Up from row 0 goes round to 7 and then to 3, and two Downs lead back through 7 to 0.
  // Ctrl-Right steps to DS, and the last Down carries DS along to row 3.
  term.push(
      {keys::kUp, keys::kUp, keys::kDown, keys::kDown, keys::kCtrlRight, keys::kDown, keys::kF10});
  leave();
  run();
  EXPECT_EQ(form_cursors,
            (std::vector<At>{field(0, kThr), field(7, kThr), field(3, kThr), field(7, kThr),
                             field(0, kThr), field(0, kDs), field(3, kDs)}));
}

TEST_F(AerobicScreenTest, AnEmptyListEditsRowZeroOnly) {
  open_date();
  // Down accepts the number typed and looks for the next used row; with none, it comes back to row
  // 0 at the start of THR.
  term.type("25");
  term.push({keys::kDown, keys::kUp, keys::kF10});
  leave();
  run();
  // Typing moves the cursor along the field; Down and Up come back to row 0.
  EXPECT_EQ(form_cursors,
            (std::vector<At>{field(0, kThr), {6, 33}, {6, 34}, field(0, kThr), field(0, kThr)}));
  // Nothing is written at first; after its first edit row 0 shows number 000.
  ASSERT_EQ(form_screens.size(), 5u);
  EXPECT_EQ(form_screens[0].row_text(6, 0, 30), "║                             ");
  EXPECT_EQ(form_screens[3].row_text(6, 0, 80),
            "║ 000│                        │  25 │  0.0 │   0 │   0 │    0.0 │  0 │    0 │  ║");
  // The value is stored even though row 0 has no exercise in the list.
  EXPECT_EQ(saved_values(saved_month(), 15, 0), (Values{25, 0, 0, 0, 0, 0, 0}));
}

TEST_F(AerobicScreenTest, EscKeepsTheFieldsAcceptedInTheRow) {
  set_list({{0, 1, "WALKING"}});
  store::MonthlyImage m;
  // A value already in the file, in a column the test does not visit: it must survive the save.
  store::day_record(m, 14).aerobic(0).set_cal(120);
  put_month(m);
  open_date();
  term.type("30");
  term.push(keys::kEnter);
  term.type("5.5");
  term.push(keys::kEnter);
  term.type("7");  // typed into NU, never accepted
  term.push(keys::kEsc);
  leave();
  run();

  EXPECT_EQ(saved_values(saved_month(), 15, 0), (Values{30, 55, 0, 0, 0, 0, 120}));
  const store::MasterImage master = saved_master();
  // Only the fields accepted set marks. The 120 in CAL came from the file and was not entered
  // here, so its mark stays 0, as does that of the 7 dropped with Esc.
  EXPECT_EQ(values(store::aerobic_marks(master, store::mark_first, 0)),
            (Values{30, 55, 0, 0, 0, 0, 0}));
  EXPECT_EQ(values(store::aerobic_marks(master, store::mark_last, 0)),
            (Values{30, 55, 0, 0, 0, 0, 0}));
  const store::ConstAerobicSummary month0 = store::month_summary(master, 0).aerobic(0);
  EXPECT_EQ(month0.thr_count(), 1);
  EXPECT_EQ(month0.ds_total(), 55u);
  EXPECT_EQ(month0.nu_count(), 0);
}

TEST_F(AerobicScreenTest, PreloadCopiesTheLastValuesIntoTheDay) {
  set_list({{0, 1, "WALKING"}, {1, 2, "ROWING"}});
  set_values(marks(store::mark_last, 0), {30, 25, 1, 40, 125, 5, 300});
  set_values(marks(store::mark_last, 1), {0, 0, 0, 0, 0, 0, 80});
  store::MonthlyImage m;
  // Older values that the preload has to overwrite: THR 10 becomes 30 and CAL 99 becomes 300.
  set_values(store::day_record(m, 14).aerobic(0), {10, 0, 0, 0, 0, 0, 99});
  put_month(m);
  open_date('Y');
  // No field is accepted by hand, so what is saved comes from the preload alone.
  term.push(keys::kEsc);  // left at once
  leave();
  run();

  ASSERT_EQ(form_screens.size(), 1u);
  EXPECT_EQ(form_screens[0].row_text(1, 1, 18), "Preload Data -YES-");
  EXPECT_EQ(form_screens[0].row_text(6, 30, 49),
            "│  30 │  2.5 │   1 │  40 │   12.5 │  5 │  300 │  ");
  const store::MonthlyImage saved = saved_month();
  EXPECT_EQ(saved_values(saved, 15, 0), (Values{30, 25, 1, 40, 125, 5, 300}));
  // The copy is made when a row is entered, not for the whole list at once: row 1 has a last value
  // of 80 for CAL but stays blank.
  EXPECT_EQ(saved_values(saved, 15, 1), (Values{}));  // never entered
  // The copied values count in the month like typed ones.
  const store::MasterImage master = saved_master();
  const store::ConstAerobicSummary month0 = store::month_summary(master, 0).aerobic(0);
  // Each count is 1 and each average equals the single value, though none of these went through
  // typing.
  EXPECT_EQ(month0.thr_count(), 1);
  EXPECT_EQ(month0.thr_total(), 30);
  EXPECT_EQ(month0.cal_count(), 1);
  EXPECT_EQ(month0.cal_total(), 300u);
  EXPECT_EQ(month0.cal_avg(), 300);
  EXPECT_EQ(month0.int_avg(), 125);
  EXPECT_EQ(store::master_fields(master).preload_flag(), 1);
}

TEST_F(AerobicScreenTest, ARefusedValueKeepsTheCursorInTheField) {
  set_list({{0, 1, "WALKING"}});
  open_date();
  term.type("251");
  term.push(keys::kEnter);  // refused: the error box
  term.push(keys::kEnter);  // GO BACK
  // Typing from the start of the field replaces the refused number as a whole. If the old digits
  // stayed, 25 over 251 would read 251 again and be refused once more.
  term.type("25");
  term.push({keys::kEnter, keys::kF10});
  leave();
  run();
  EXPECT_TRUE(ever_shown("Error in the no. entered!"));
  // The box that shows this text hides the cursor, so it leaves no entry between (6, 35) and the
  // return to THR in the path below.
  EXPECT_TRUE(ever_shown("Only 1 thru 250 allowed!"));
  // After GO BACK the cursor is at the start of THR again.
  EXPECT_EQ(form_cursors, (std::vector<At>{field(0, kThr),
                                           {6, 33},
                                           {6, 34},
                                           {6, 35},
                                           field(0, kThr),
                                           {6, 33},
                                           {6, 34},
                                           field(0, kDs)}));
  EXPECT_EQ(saved_values(saved_month(), 15, 0)[kThr], 25);
}

TEST_F(AerobicScreenTest, F8ShowsTheStatisticsAndEditingGoesOn) {
  set_list({{0, 1, "WALKING"}});
  open_date();
  term.type("4");
  term.push(keys::kF8);
  // This key is used up by the window and does not reach the field: the 4 typed before F8 is still
  // there, and the Enter that follows accepts it.
  term.push('x');  // closes the window
  term.push({keys::kEnter, keys::kF10});
  leave();
  run();
  EXPECT_TRUE(ever_shown("Ex. no.   1    WALKING"));
  EXPECT_EQ(saved_values(saved_month(), 15, 0)[kThr], 4);
}

TEST_F(AerobicScreenTest, F4TurnsTheNoticesOff) {
  set_list({{0, 1, "WALKING"}});
  open_date();
  // F4 leaves the cursor in the form, so a second screen is recorded before F10. The flag is the
  // reverse of the label: true means -OFF-.
  term.push({keys::kF4, keys::kF10});
  leave();
  run();
  ASSERT_EQ(form_screens.size(), 2u);
  EXPECT_EQ(form_screens[0].row_text(1, 61, 18), "HI/LO Notice -ON- ");
  EXPECT_EQ(form_screens[1].row_text(1, 61, 18), "HI/LO Notice -OFF-");
  EXPECT_TRUE(program->hilo_notice_off);
}

TEST_F(AerobicScreenTest, AnotherDateWithoutThePreloadQuestion) {
  set_list({{0, 1, "WALKING"}});
  open_date();
  term.type("20");
  term.push({keys::kEnter, keys::kF10});
  term.type("03/16/91");  // the date screen again
  // Enter alone takes the second date; an answer to the preload question here would end up as a
  // key for the form.
  term.push(keys::kEnter);
  term.type("35");
  term.push(keys::kEnter);
  // The 20 entered for the first day has set the marks, so 35 beats the highest and the box needs
  // this extra key.
  term.push(keys::kEnter);  // YES: 35 is the new highest
  term.push(keys::kF10);
  leave();
  run();
  EXPECT_TRUE(ever_shown("\"35\" will be the \"HIGHEST\" no. ever recorded in your"));
  // Four keys for the first day (2, 0, Enter, F10) and five for the second, with the notice's
  // answer among them. Index 4 is thus the first screen of the new date.
  ASSERT_EQ(form_screens.size(), 9u);
  EXPECT_EQ(form_screens[4].row_text(2, 69, 8), "03/16/91");
  EXPECT_EQ(form_screens[4].row_text(6, 30, 6), "│   0 ");
  const store::MonthlyImage saved = saved_month();
  EXPECT_EQ(saved_values(saved, 15, 0)[kThr], 20);
  EXPECT_EQ(saved_values(saved, 16, 0)[kThr], 35);
  const store::MasterImage master = saved_master();
  EXPECT_EQ(store::month_summary(master, 0).aerobic(0).thr_count(), 2);
  // (20 + 35) / 2 = 27.5, with the fraction dropped.
  EXPECT_EQ(store::month_summary(master, 0).aerobic(0).thr_avg(), 27);
}

TEST_F(AerobicScreenTest, LeavingAtTheFirstDateShowsNothing) {
  // No date is taken first, so Esc and Enter act on the opening date screen. Nothing was entered,
  // and no file may be written.
  leave();
  run();
  EXPECT_TRUE(form_screens.empty());
  EXPECT_FALSE(ever_shown("AEROBIC EXERCISE"));
  EXPECT_FALSE(anything_written());
}

TEST_F(AerobicScreenTest, TheWindowsAreGoneAfterwards) {
  // A window opened beforehand shows whether the entry screen gives back what it covered.
  const WindowId main = open_main_window();
  kit.print_at(main, 5, 5, "MAIN MENU");
  open_date();
  term.push(keys::kF10);
  leave();
  run();
  EXPECT_EQ(kit.current_window(), main);
  // Position 5, 5 in the window is 6, 6 on the screen, as the border takes one row and one column.
  EXPECT_EQ(kit.compose().row_text(6, 6, 9), "MAIN MENU");
  EXPECT_EQ(kit.compose().row_text(23, 1, 20), std::string(20, ' '));
  // The form colours belong to the kit and outlive the entry screen, so colours left changed would
  // show up in the next form drawn.
  EXPECT_EQ(kit.form_settings().colours[0], 1);
  EXPECT_EQ(kit.form_settings().colours[2], 7);
}

}  // namespace
}  // namespace norbix::testing
