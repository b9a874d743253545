// The list forms: what the user types, what the form shows, and the list
// that ends up in fty.dat.
#include "lists/list_form.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "list_screen_fixture.h"

namespace norbix::testing {
namespace {

constexpr std::size_t kAerobicSize = store::aerobic_list_entry_size;
constexpr std::size_t kBodybuildingSize = store::bodybuilding_list_entry_size;

// Each test scripts a whole session before anything happens: open_form() takes the menu line and
// the list kind as digits, then come the keys, with mark() noting a screen to look at later, and
// leave_screen() ends it. run() plays the script, so the checks on marked screens and saved bytes
// come after it. Mind the two orders of the same data: set_aerobic() takes {master number,
// personal number, name}, while describe() gives personal number, name, master number. {11, 1,
// "A"} therefore reads back as "1 A/11".
class ListFormTest : public ListScreenTest {
 protected:
  // Both helpers read the saved master file, not the image in memory, so they are of use only
  // after run() has let the form save.
  std::string aerobic() const { return describe(saved_aerobic_bytes(), kAerobicSize); }
  std::string bodybuilding() const {
    return describe(saved_bodybuilding_bytes(), kBodybuildingSize);
  }
  // Enter takes over the field and goes to the next one. In the maintenance form that is number,
  // name, number, name; in the master selection only the numbers are fields. A number that is
  // refused or already in use brings up a box first, and the keys that follow go to that box.
  void enter(const char* typed) {
    type(typed);
    keys({keys::kEnter});
  }
};

// Entries run left to right and then down: entry n, counted from 0, stands on screen row 5 + n /
// 2, on the left when n is even. Entry 2, STAIR CLIMBER, is thus on the left of row 6. With 15
// entries the eighth row, screen row 12, has a left half only, and row 13 must be blank.
TEST_F(ListFormTest, MaintenanceShowsTheListInTwoColumns) {
  set_aerobic({{4, 1, "CYCLING"}, {0, 2, "ROWING"}, {9, 3, "STAIR CLIMBER"}});
  open_form('1', '1');
  const std::size_t at = mark();
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_EQ(lines(at, 1, 13), (std::vector<std::string>{
                                  "                    PERSONAL LIST OF AEROBIC EXERCISES.",
                                  "               FORM FOR MAINTAINING PERSONAL EXERCISES LIST.",
                                  "     PERS                                  PERS",
                                  "      NO.     EXERCISE                      NO.     EXERCISE",
                                  "       1    CYCLING                          2    ROWING",
                                  "       3    STAIR CLIMBER                    0",
                                  "       0                                     0",
                                  "       0                                     0",
                                  "       0                                     0",
                                  "       0                                     0",
                                  "       0                                     0",
                                  "       0",
                                  "",
                              }));
  EXPECT_EQ(attr(at, 1, 6), 0x06);  // title, colour 16
  EXPECT_EQ(attr(at, 2, 6), 0x40);  // subtitle, colour 5
  EXPECT_EQ(attr(at, 3, 6), 0x20);  // column heads, colour 3
  EXPECT_EQ(attr(at, 4, 13), 0x20);
  EXPECT_EQ(attr(at, 5, 7), 0x70);   // the current field, colour 7
  EXPECT_EQ(attr(at, 5, 13), 0x17);  // the other fields, colour 9
  EXPECT_EQ(attr(at, 5, 36), 0x17);  // all 24 places of a name field
  // The first column past the name field, 13 + 24 = 37, has to be back in the window's own colour;
  // a field drawn one place too wide would show here.
  EXPECT_EQ(attr(at, 5, 37), 0x71);
}

// Fifty entries make 25 rows, but only 14 fit on screen rows 5 to 18. Going to the last row must
// scroll the rows and leave the headings where they are.
TEST_F(ListFormTest, BodybuildingMaintenanceHas50EntriesAndScrolls) {
  set_bodybuilding({{1, 1, "SQUAT"}, {2, 2, "BENCH PRESS"}});
  open_form('1', '2');
  const std::size_t top = mark();
  // Down 24 times: from the left number of row 0 to that of row 24.
  for (int i = 0; i < 24; ++i) keys({keys::kDown});
  const std::size_t bottom = mark();
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_EQ(line(top, 1), "                 PERSONAL LIST OF BODYBUILDING EXERCISES.");
  EXPECT_EQ(line(top, 5), "       1    SQUAT                            2    BENCH PRESS");
  // Row 24 holds entries 48 and 49 at the foot of the 14 visible rows.
  EXPECT_EQ(line(bottom, 18), "       0                                     0");
  EXPECT_EQ(line(bottom, 1), line(top, 1));  // the headings stay
  EXPECT_EQ(attr(bottom, 18, 7), 0x70);
  // Scrolling through the empty entries and finishing with F10 adds nothing to the list: two
  // entries are stored and the other 48 stay zero.
  EXPECT_EQ(bodybuilding(), "1 SQUAT/1 | 2 BENCH PRESS/2 | +48 zero");
}

// The entries are typed in the order 3, 1, 2 and come back sorted, each name moving with its
// number. Names typed in small letters are stored in capitals, and an entry typed by hand has
// master number 0. The last name is followed by F10 and not by Enter, so F10 must take over the
// field that is still being edited.
TEST_F(ListFormTest, NumbersAreStoredInTheirOrder) {
  open_form('1', '1');
  enter("3");
  enter("rowing");
  enter("1");
  enter("cycling");
  enter("2");
  type("walking");
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_EQ(aerobic(), "1 CYCLING/0 | 2 WALKING/0 | 3 ROWING/0 | +12 zero");
  // The image the program goes on with holds the same list.
  EXPECT_EQ(describe(store::aerobic_list_bytes(program.pty), kAerobicSize), aerobic());
}

// Setting B's number to 0 drops its name and master number as well, and C and D close the gap with
// their own master numbers 13 and 14.
TEST_F(ListFormTest, NumberZeroRemovesTheEntryAndZeroesTheTail) {
  set_aerobic({{11, 1, "A"}, {12, 2, "B"}, {13, 3, "C"}, {14, 4, "D"}});
  open_form('1', '1');
  keys({keys::kEnter, keys::kEnter});  // to entry 1's number
  type("0");
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_EQ(aerobic(), "1 A/11 | 3 C/13 | 4 D/14 | +12 zero");
  const std::vector<std::uint8_t> bytes = saved_aerobic_bytes();
  // Three entries remain, so the zeroes start at byte 3 * 32 = 96. That is where D stood before
  // the list closed up, and a copy of it left behind would be found here.
  for (std::size_t i = 3 * kAerobicSize; i < bytes.size(); ++i) {
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }
}

// OTHER goes from 3 to 2, the number FIRST already has. With the duplicate accepted the sort has
// to be stable: ONE moves to the front, and FIRST stays ahead of OTHER because it stood earlier in
// the form. An unstable sort could swap the two.
TEST_F(ListFormTest, ADesiredDuplicateKeepsBothInTheirEarlierOrder) {
  set_aerobic({{11, 2, "FIRST"}, {12, 3, "OTHER"}, {13, 1, "ONE"}});
  open_form('1', '1');
  keys({keys::kEnter, keys::kEnter});  // entry 1's number
  type("2");
  keys({keys::kEnter});
  const std::size_t popup = mark();
  // The pop-up starts on its first choice, so one Down reaches the second and two reach the third.
  keys({keys::kDown, keys::kEnter});  // "A DUPLICATE NO. IS DESIRED."
  keys({keys::kF10});
  leave_screen();
  run();

  for (const char* shown :
       {"Verify the no. entered.", "RETURN FOR CORRECTION.", "A DUPLICATE NO. IS DESIRED.",
        "REPLACE THE EXISTING NO.", "This no. is already used."}) {
    EXPECT_TRUE(shows(popup, shown)) << shown << "\n" << all_text(popup);
  }
  EXPECT_EQ(aerobic(), "1 ONE/13 | 2 FIRST/11 | 2 OTHER/12 | +12 zero");
}

// C takes number 1 from A. The form shows the effect at once, before F10: A's number turns to 0
// and its name is blanked, while C has the 1. On saving, A is dropped with its master number 11,
// and C sorts ahead of B.
TEST_F(ListFormTest, ReplacingTheExistingNumberEmptiesTheOtherEntry) {
  set_aerobic({{11, 1, "A"}, {12, 2, "B"}, {13, 3, "C"}});
  open_form('1', '1');
  keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter});  // entry 2's number
  enter("1");
  keys({keys::kDown, keys::kDown, keys::kEnter});  // "REPLACE THE EXISTING NO."
  const std::size_t after = mark();
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_EQ(line(after, 5), "       0                                     2    B");
  EXPECT_EQ(line(after, 6), "       1    C                                0");
  EXPECT_EQ(aerobic(), "1 C/13 | 2 B/12 | +13 zero");
}

// Choosing the correction leads to a second box, the same error box that an out-of-range number
// brings up, so two Enters are needed before the form takes keys again. The field then has its old
// 2 back and is still the current one, and F10 saves the list as it was.
TEST_F(ListFormTest, ReturnForCorrectionRefusesTheNumber) {
  set_aerobic({{11, 1, "A"}, {12, 2, "B"}});
  open_form('1', '1');
  keys({keys::kEnter, keys::kEnter});
  enter("1");
  keys({keys::kEnter});  // "RETURN FOR CORRECTION."
  const std::size_t error = mark();
  keys({keys::kEnter});  // GO BACK
  const std::size_t back = mark();
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_TRUE(shows(error, "Error in the no. entered!")) << all_text(error);
  EXPECT_EQ(line(back, 5), "       1    A                                2    B");
  EXPECT_EQ(attr(back, 5, 45), 0x70);  // still on entry 1's number
  EXPECT_EQ(aerobic(), "1 A/11 | 2 B/12 | +13 zero");
}

// The upper limit for a number is the size of the list, so it differs by kind. Each case pairs the
// first number past the limit with the limit itself.
struct RangeCase {
  const char* what;
  char kind;
  const char* refused;
  const char* accepted;
  const char* message;
  const char* saved;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case;
// without it the raw bytes of the struct would be shown.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.what;
}

class ListFormRange : public ListFormTest, public ::testing::WithParamInterface<RangeCase> {};

// For the aerobic list 16 brings up the error box, and after GO BACK the same field accepts 15.
TEST_P(ListFormRange, RefusesNumbersAboveTheListSize) {
  const RangeCase& c = GetParam();
  open_form('1', c.kind);
  enter(c.refused);
  const std::size_t error = mark();
  keys({keys::kEnter});  // GO BACK
  const std::size_t back = mark();
  type(c.accepted);
  keys({keys::kF10});
  leave_screen();
  run();

  for (const char* shown : {"Error in the no. entered!", c.message, "GO BACK"}) {
    EXPECT_TRUE(shows(error, shown)) << shown << "\n" << all_text(error);
  }
  // The old number is back and the field is still the current one.
  EXPECT_EQ(text(back, 5, 7, 2), " 0");
  EXPECT_EQ(attr(back, 5, 7), 0x70);
  // The message is not only shown in the box but also left in the program state.
  EXPECT_EQ(program.entry_message, c.message);
  // An entry with a number and no name counts as used: it is stored as "15 /0" and not dropped
  // like one numbered 0.
  EXPECT_EQ(c.kind == '1' ? aerobic() : bodybuilding(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Lists, ListFormRange,
                         ::testing::Values(RangeCase{"aerobic", '1', "16", "15",
                                                     "Only 1 thru 15 allowed!", "15 /0 | +14 zero"},
                                           RangeCase{"bodybuilding", '2', "51", "50",
                                                     "Only 1 thru 50 allowed!",
                                                     "50 /0 | +49 zero"}));

// Where the cursor stands after some keys in a list form.
struct MoveCase {
  const char* what;
  char menu_line;  // '1' maintenance, '2' master selection
  std::vector<Key> keys;
  int row;  // screen row and column of the cursor
  int col;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.what;
}

// The cursor is read from the live terminal while the script runs, since by the time run() returns
// it has moved on. The handler in the test puts it here for the checks.
class ListFormMoves : public ListFormTest, public ::testing::WithParamInterface<MoveCase> {
 protected:
  CursorState seen;
};

TEST_P(ListFormMoves, LandOnTheRightField) {
  const MoveCase& c = GetParam();
  open_form(c.menu_line, '1');
  for (Key k : c.keys) keys({k});
  const std::size_t at = mark();
  // Esc and "2. YES ABORT": nothing of the moves is kept.
  keys({keys::kEsc, keys::kDown, keys::kEnter});
  leave_screen();
  // mark() gives the index of a screen in the history. When the program asks for a key and the
  // history has at + 1 screens, that screen is the newest one: for at = 5, screens 0 to 5 exist.
  // The handler must be in place before run(), and the abort keys queued after the mark make sure
  // that a key is still asked for there.
  term.on_key_request = [this, at](HeadlessTerminal& t) {
    if (t.history().size() == at + 1) seen = t.cursor();
  };
  run();
  EXPECT_TRUE(seen.visible);
  EXPECT_EQ(seen.row, c.row);
  EXPECT_EQ(seen.col, c.col);
}

// In the maintenance form a row has its fields at columns 7, 13, 45 and 51, and the rows stand on
// screen rows 5 to 12. Seven Downs from row 5 reach row 12 and the eighth wraps to field 0.
// Ctrl-Left from field 0 wraps to the last field, the name of entry 15 at row 12, column 13. Down
// keeps the column, but Up on the first row goes to field 0 from the right half too. The master
// form has just two fields a row, at columns 4 and 42.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListFormMoves,
    ::testing::Values(
        MoveCase{"starts on the first number", '1', {}, 5, 7},
        MoveCase{"down: the left number of the next row", '1', {keys::kDown}, 6, 7},
        MoveCase{"down from a name: the name below", '1', {keys::kEnter, keys::kDown}, 6, 13},
        MoveCase{"down from the right number", '1', {keys::kTab, keys::kTab, keys::kDown}, 6, 45},
        MoveCase{"down then up comes back", '1', {keys::kDown, keys::kDown, keys::kUp}, 6, 7},
        MoveCase{
            "up on the first row goes to field 0", '1', {keys::kTab, keys::kTab, keys::kUp}, 5, 7},
        MoveCase{"up on field 0 stays there", '1', {keys::kUp}, 5, 7},
        MoveCase{"down after the last row wraps to field 0",
                 '1',
                 {keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown,
                  keys::kDown, keys::kDown},
                 5,
                 7},
        MoveCase{"down seven times reaches the last row",
                 '1',
                 {keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown,
                  keys::kDown},
                 12,
                 7},
        MoveCase{"ctrl-right: the next field", '1', {keys::kCtrlRight}, 5, 13},
        MoveCase{"ctrl-left: the previous field, wrapping", '1', {keys::kCtrlLeft}, 12, 13},
        MoveCase{"enter walks the row", '1', {keys::kEnter, keys::kEnter}, 5, 45},
        MoveCase{"master: down goes one row lower", '2', {keys::kDown}, 6, 4},
        MoveCase{"master: down from the right", '2', {keys::kEnter, keys::kDown}, 6, 42},
        MoveCase{"master: up on the first row", '2', {keys::kEnter, keys::kUp}, 5, 4}));

// Down also takes over what was typed, just as Enter does. The numbers 5 and 7 are stored as
// typed: the entries move to the front of the list, but gaps in the numbering are not closed.
TEST_F(ListFormTest, DownLandsOnTheNumberOfTheNextRow) {
  open_form('1', '1');
  keys({keys::kDown});
  type("5");
  keys({keys::kDown});
  type("7");
  keys({keys::kF10});
  leave_screen();
  run();
  // Entries 2 and 4 (the left entries of rows 1 and 2) got the numbers.
  EXPECT_EQ(aerobic(), "5 /0 | 7 /0 | +13 zero");
}

// The abort throws away what was typed, even the 9 that Enter had already taken over, yet the list
// as it stood before the form is still put in order and written. C, A, B with the numbers 3, 1, 2
// therefore ends up as A, B, C.
TEST_F(ListFormTest, AnAbortedMaintenanceIsStillSortedAndSaved) {
  set_aerobic({{13, 3, "C"}, {11, 1, "A"}, {12, 2, "B"}});
  open_form('1', '1');
  enter("9");
  type("NEW NAME");
  keys({keys::kEsc});
  const std::size_t popup = mark();
  keys({keys::kDown, keys::kEnter});  // "2. YES ABORT"
  const std::size_t menu = mark();
  leave_screen();
  run();

  for (const char* shown :
       {"Abort Verification.", "1. NO", "2. YES ABORT", "ARE YOU SURE YOU WANT TO ABORT??"}) {
    EXPECT_TRUE(shows(popup, shown)) << shown << "\n" << all_text(popup);
  }
  EXPECT_EQ(line(menu, 2), "                                EXERCISE LISTS");
  EXPECT_EQ(aerobic(), "1 A/11 | 2 B/12 | 3 C/13 | +12 zero");
}

// The pop-up starts on "1. NO", so a plain Enter returns to the form, and Esc on the pop-up does
// the same. Both times the half-finished name must still be in its field. F10 then stores it, and
// the entry keeps its master number 11 although the name is new.
TEST_F(ListFormTest, EscThenNoReturnsToTheForm) {
  set_aerobic({{11, 1, "A"}});
  open_form('1', '1');
  keys({keys::kEnter});
  type("CHANGED");
  keys({keys::kEsc});
  keys({keys::kEnter});  // "1. NO"
  const std::size_t back = mark();
  keys({keys::kEsc, keys::kEsc});  // Esc on the pop-up stays as well
  const std::size_t again = mark();
  keys({keys::kF10});
  leave_screen();
  run();

  for (std::size_t at : {back, again}) {
    EXPECT_EQ(line(at, 5), "       1    CHANGED                          0");
    EXPECT_EQ(attr(at, 5, 13), 0x70);  // still in the name field
  }
  EXPECT_EQ(aerobic(), "1 CHANGED/11 | +14 zero");
}

// Only the personal number at column 4 is a field here; the master number and the name are printed
// text. Two exercises share a row, so screen row 18, the 14th, starts with master number 2 * 13 +
// 1 = 27.
TEST_F(ListFormTest, MasterSelectionShowsTheMasterList) {
  open_form('2', '2');
  const std::size_t at = mark();
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_EQ(lines(at, 1, 7),
            (std::vector<std::string>{
                "                  MASTER LIST OF BODYBUILDING EXERCISES.",
                "        FORM FOR SELECTING INDIVIDUAL EXERCISES FROM THE MASTER LIST.",
                "  PERS MSTR                             PERS MSTR",
                "   NO.  NO.   EXERCISE                   NO.  NO.   EXERCISE",
                "    0    1  WEIGHTS 1                     0    2  WEIGHTS 2",
                "    0    3  WEIGHTS 3                     0    4  WEIGHTS 4",
                "    0    5  WEIGHTS 5                     0    6  WEIGHTS 6",
            }));
  EXPECT_EQ(line(at, 18), "    0   27  WEIGHTS 27                    0   28  WEIGHTS 28");
  EXPECT_EQ(attr(at, 5, 4), 0x70);
  EXPECT_EQ(attr(at, 5, 9), 0x71);  // printed in the form window's colour
  EXPECT_EQ(attr(at, 5, 13), 0x71);
}

// A finished selection replaces the personal list and is not merged with it: none of the three old
// entries may survive. The numbers are handed out in falling order, so the sort has to turn the
// whole selection round.
TEST_F(ListFormTest, TwentyMasterExercisesBecomeTheBodybuildingList) {
  set_bodybuilding({{1, 1, "OLD ONE"}, {2, 2, "OLD TWO"}, {3, 3, "OLD THREE"}});
  open_form('2', '2');
  // Master rows 1, 4, 7, ... 58 get the numbers 20, 19, ... 1; the rows in
  // between are passed with Enter and keep no number.
  int number = 20;
  // Each master row has one field, so one Enter passes one exercise. Fields count from 0: field 1
  // is master exercise 2 and gets 20, and field 58 is master exercise 59 and gets 1.
  for (int field = 0; field < 60; ++field) {
    if (field % 3 == 1) {
      type(std::to_string(number--).c_str());
    }
    keys({keys::kEnter});
  }
  keys({keys::kF10});
  leave_screen();
  run();

  std::string expected;
  for (int n = 1; n <= 20; ++n) {
    // This inverts the loop above: number n was typed in field 3 * (20 - n) + 1, and the master
    // number is one more. For n = 20 that is 2, for n = 1 it is 59.
    const int master_no = 3 * (20 - n) + 2;  // field 3k + 1 is master entry 3k + 2
    expected += std::to_string(n) + " WEIGHTS " + std::to_string(master_no) + "/" +
                std::to_string(master_no) + " | ";
  }
  expected += "+30 zero";
  EXPECT_EQ(bodybuilding(), expected);
}

// The search for a number in use must cover the rows after the current one too, including those
// scrolled out of sight. Master row 100 gets 7 first, then row 1 asks for it and is turned back,
// so only row 100 is stored.
TEST_F(ListFormTest, MasterSelectionFindsANumberGivenToALaterRow) {
  open_form('2', '2');
  keys({keys::kShiftTab});  // wraps to master row 100
  enter("7");               // and on to row 1
  enter("7");
  const std::size_t popup = mark();
  keys({keys::kEnter});  // "RETURN FOR CORRECTION."
  keys({keys::kEnter});  // GO BACK
  keys({keys::kF10});
  leave_screen();
  run();

  EXPECT_TRUE(shows(popup, "Verify the no. entered.")) << all_text(popup);
  EXPECT_EQ(bodybuilding(), "7 WEIGHTS 100/100 | +49 zero");
}

// In the maintenance form a replaced entry loses its name as well; here the name belongs to the
// master list and must stay, or row 100 would be stored nameless once it gets the 8. After the
// replacement the cursor has moved on to row 2, which is why two Shift-Tabs lead through row 1 to
// row 100.
TEST_F(ListFormTest, AMasterRowKeepsItsNameWhenItsNumberIsReplaced) {
  open_form('2', '1');
  keys({keys::kShiftTab});                         // master row 100
  enter("7");                                      // on to row 1
  enter("7");                                      // the same number
  keys({keys::kDown, keys::kDown, keys::kEnter});  // REPLACE: row 100 loses it
  keys({keys::kShiftTab, keys::kShiftTab});        // back to row 100
  type("8");
  keys({keys::kF10});
  leave_screen();
  run();
  EXPECT_EQ(aerobic(), "7 AEROBIC 1/1 | 8 AEROBIC 100/100 | +13 zero");
}

// A finished selection would delete both entries; after an abort the 3 typed for a master exercise
// is dropped and the personal list stays.
TEST_F(ListFormTest, AnAbortedMasterSelectionKeepsThePersonalList) {
  set_aerobic({{5, 1, "MINE"}, {6, 2, "ALSO MINE"}});
  open_form('2', '1');
  enter("3");
  keys({keys::kEsc, keys::kDown, keys::kEnter});  // "2. YES ABORT"
  leave_screen();
  run();
  EXPECT_EQ(aerobic(), "1 MINE/5 | 2 ALSO MINE/6 | +13 zero");
}

}  // namespace
}  // namespace norbix::testing
