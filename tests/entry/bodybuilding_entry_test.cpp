/*
 * Runs whole visits to the bodybuilding entry screen from a queue of keys, then checks the screens
 * drawn on the way and the sets, totals and records left behind. The terminal keeps one screen and
 * one cursor state for each key request, so a position in the script finds what the user saw while
 * that key was awaited. visit puts the keys that enter and leave the screen around a script; tests
 * with several dates, or with none accepted, queue their keys themselves. RTA is held in tenths,
 * so 2.5 is stored as 25.
 */
#include "entry/bodybuilding_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "entry/bodybuilding_fixture.h"
#include "entry/set_check.h"

namespace norbix::testing {
namespace {

// The keys of one visit, with places marked to look at the screen the user
// saw while that key was awaited.
struct Script {
  std::vector<Key> keys;
  // The index that the next added key will get. Taken right after a key is added, it finds the
  // screen which that key produced; at the end of a script it finds the screen shown while visit's
  // closing F10 is awaited.
  std::size_t mark() const { return keys.size(); }
  // Returns the script so that calls can be chained. With times 0 nothing is added, which the
  // empty-list case uses.
  Script& key(Key k, int times = 1) {
    for (int i = 0; i < times; ++i) keys.push_back(k);
    return *this;
  }
  Script& type(const char* text) {
    // The cast keeps a character above 127 from becoming a negative key.
    for (const char* p = text; *p != '\0'; ++p) keys.push_back(static_cast<unsigned char>(*p));
    return *this;
  }
};

class BodybuildingScreenTest : public BodybuildingFixture {
 protected:
  BodybuildingScreenTest() {
    open_main_window();
    // Runs on each key request, so cursors grows in step with seen() and one index serves both.
    // This holds only while the terminal keeps its history.
    term.on_key_request = [this](HeadlessTerminal& t) { cursors.push_back(t.cursor()); };
  }

  // One visit: the entry date accepted as it stands, PRELOAD DATA? answered
  // with `preload`, the keys of `script`, then F10 (leave the date), Esc on
  // the date form and Enter to save and leave.
  void visit(const Script& script, Key preload = 'n') {
    // Taken before the visit waits for a key. A test may make several visits, and marks count from
    // the latest.
    first_seen_by_visit = seen().size();
    put_data_files();
    term.push({keys::kEnter, preload});
    for (Key k : script.keys) term.push(k);
    term.push({keys::kF10, keys::kEsc, keys::kEnter});
    enter_bodybuilding_data(*program, 4, kProgramDrive);
    // A key left over means that the screen closed early or that a step took fewer keys than the
    // script assumes.
    EXPECT_EQ(term.keys_left(), 0u);
  }
  // The screen while key `mark` of the script was awaited.
  const ScreenBuffer& at_mark(std::size_t mark) const {
    // The 2 stands for the keys that visit puts before the script: Enter on the date and the
    // preload answer. at() throws when a mark lies beyond the screens seen.
    return seen().at(first_seen_by_visit + 2 + mark);
  }
  const CursorState& cursor_at_mark(std::size_t mark) const {
    return cursors.at(first_seen_by_visit + 2 + mark);
  }

  // Screen rows of the list (list rows 0..14), columns 2..56.
  Lines list_rows(const ScreenBuffer& s) const { return screen_rows(s, 6, 20, 2, 55); }
  // The row of the highlight bar (-1: none, -2: more than one).
  int bar_row(const ScreenBuffer& s) const {
    // A row counts as lit only if all 55 columns from 2 to 56 have colour 9, so a bar drawn over
    // part of a row gives -1. Once the result is -2, further lit rows leave it there.
    int found = -1;
    for (int line = 0; line < kListRows; ++line) {
      bool lit = true;
      for (int c = 2; c <= 56; ++c) lit = lit && s.attr_at(6 + line, c) == kit.attr_of(9);
      if (lit) found = found == -1 ? line : -2;
    }
    return found;
  }

  std::vector<CursorState> cursors;     // one per key request, as seen()
  std::size_t first_seen_by_visit = 0;  // the first screen of the last visit
};

// Just the day's totals are written, not its sets, so the 3 sets and 12,345 on screen can come
// only from the stored totals. The third name has 25 characters and is cut to the 24 of its
// column.
TEST_F(BodybuildingScreenTest, TheListWithTheDaysTotals) {
  set_list({{0, 1, "BENCH PRESS"}, {1, 2, "SQUAT"}, {2, 12, "SEATED CALF RAISE MACHINE"}});
  const store::BodybuildingEntry bench = day(15, 0);
  bench.set_sets(3);
  bench.set_reps_total(30);
  bench.set_wxr(12345);
  bench.set_rta_avg(15);
  const store::BodybuildingEntry squat = day(15, 1);
  squat.set_sets(1);
  squat.set_reps_total(9);
  squat.set_wxr(999);
  squat.set_rta_avg(205);
  // With an empty script, mark 0 is the closing F10, awaited while the list is up.
  visit({});

  const ScreenBuffer& s = at_mark(0);
  Lines expected = {
      "╔══════════════════════════════════════════════════════════════════════════════╗",
      "║Preload Data -NO-       *** BODYBUILDING EXERCISE ***       HI/LO Notice -ON- ║",
      "║ JANE Q DOE                                                         03/15/91  ║",
      "║   Depress the -ENTER- key to open a Window Form which allows entering data.  ║",
      "║                             │      TOTALS       │ AVG.│                      ║",
      "║ No.│  Exercise Name         │ SETS│ REPS│ W x R │  RTA│                      ║",
      "║ 001│BENCH PRESS             │   3 │  30 │ 12,345│  1.5│                      ║",
      "║ 002│SQUAT                   │   1 │   9 │    999│ 20.5│                      ║",
      "║ 012│SEATED CALF RAISE MACHIN│   0 │   0 │      0│  0.0│                      ║",
  };
  // The list has screen rows 6 to 20. Three exercises fill rows 6 to 8, which leaves 12 blank rows
  // above the bottom border.
  expected.insert(expected.end(), 12, "║" + std::string(78, ' ') + "║");
  expected.insert(
      expected.end(),
      {
          "╚══════════════════════════════════════════════════════════════════════════════╝",
          "    ESC = Go Back          ENTER To Open Data Entry Area.     F4=Notices ON/OFF ",
          "  Ctrl←→ Lt/Rt Field  ↑↓ Up/Down a Line    ←→ Lt/Rt a char      F2=Erase Field  ",
          "  F8=First, Highest, and Lowest Ever.                          F10 = Finished   ",
      });
  EXPECT_EQ(screen_rows(s, 0, 24, 0, 80), expected);
  // Title, prompt and headings in colour 5 ('r'), the switches and the
  // highlight bar on the first exercise in colour 9 ('#'), the rest in
  // colour 1 ('.'); the key names of the legend in colour 13 ('k').
  const auto marks = [&](int row) {
    return colour_marks(s, kit, row, 1, 78, {{1, '.'}, {5, 'r'}, {9, '#'}, {13, 'k'}});
  };
  // Columns 57 to 78, to the right of the list. With the blank in column 1 and the list's 55
  // columns they make up the 78 inside the border.
  const std::string rest(22, '.');
  EXPECT_EQ(marks(1),
            std::string(18, '#') + "...." + std::string(33, 'r') + "....." + std::string(18, '#'));
  EXPECT_EQ(marks(2), std::string(78, '.'));
  EXPECT_EQ(marks(3), "." + std::string(76, 'r') + ".");
  EXPECT_EQ(marks(4), "." + std::string(55, 'r') + rest);
  EXPECT_EQ(marks(5), "." + std::string(55, 'r') + rest);
  EXPECT_EQ(marks(6), "." + std::string(55, '#') + rest);
  EXPECT_EQ(marks(7), std::string(78, '.'));
  EXPECT_EQ(colour_marks(s, kit, 22, 0, 80, {{1, '.'}, {13, 'k'}}),
            "." + std::string(6, 'k') + std::string(14, '.') + std::string(11, 'k') +
                std::string(29, '.') + std::string(3, 'k') + std::string(16, '.'));
}

// With 20 exercises in 15 rows, the list scrolls only when the bar already stands at the edge. 14
// downs take the bar to row 14 with 001 still on top, and 5 more bring 006 to 020 into view. Going
// up, 14 keys move the bar alone and the 15th scrolls back to 005.
TEST_F(BodybuildingScreenTest, TheBarMovesOverTheUsedEntriesAndTheListScrolls) {
  set_numbered_list(20);
  Script script;
  const std::size_t start = script.mark();
  script.key(keys::kDown, 14);
  const std::size_t last_row = script.mark();
  script.key(keys::kDown);
  const std::size_t scrolled = script.mark();
  script.key(keys::kDown, 4);
  const std::size_t last_entry = script.mark();
  script.key(keys::kDown);
  const std::size_t past_last = script.mark();
  script.key(keys::kUp, 14);
  const std::size_t first_row = script.mark();
  script.key(keys::kUp);
  const std::size_t scrolled_back = script.mark();
  visit(script);

  // Joins the first three columns of the list rows, so one comparison covers which exercises are
  // in view and their order.
  auto numbers = [&](std::size_t mark) {
    std::string out;
    for (const std::string& row : list_rows(at_mark(mark))) out += row.substr(0, 3) + " ";
    return out;
  };
  EXPECT_EQ(numbers(start), "001 002 003 004 005 006 007 008 009 010 011 012 013 014 015 ");
  EXPECT_EQ(bar_row(at_mark(start)), 0);
  EXPECT_EQ(numbers(last_row), numbers(start));
  EXPECT_EQ(bar_row(at_mark(last_row)), 14);
  EXPECT_EQ(numbers(scrolled), "002 003 004 005 006 007 008 009 010 011 012 013 014 015 016 ");
  EXPECT_EQ(bar_row(at_mark(scrolled)), 14);
  EXPECT_EQ(numbers(last_entry), "006 007 008 009 010 011 012 013 014 015 016 017 018 019 020 ");
  EXPECT_EQ(bar_row(at_mark(last_entry)), 14);
  // Down on the last used exercise does nothing.
  EXPECT_EQ(numbers(past_last), numbers(last_entry));
  EXPECT_EQ(bar_row(at_mark(past_last)), 14);
  EXPECT_EQ(numbers(first_row), numbers(last_entry));
  EXPECT_EQ(bar_row(at_mark(first_row)), 0);
  EXPECT_EQ(numbers(scrolled_back), "005 006 007 008 009 010 011 012 013 014 015 016 017 018 019 ");
  EXPECT_EQ(bar_row(at_mark(scrolled_back)), 0);
}

// Set 4 has a weight but no reps, so it is not counted as a set and adds nothing to W x R: 3 sets,
// 30 reps and 12 x 135 + 10 x 155 + 8 x 175 = 4,570. Its RTA does enter the average: (15 + 20 +
// 250) / 3 = 95 tenths, shown as 9.5.
TEST_F(BodybuildingScreenTest, TheSetWindowStandsBesideTheHighlightedRow) {
  set_numbered_list(8);
  set_sets(day(15, 5), {{12, 135, 15}, {10, 155, 20}, {8, 175, 0}, {0, 1950, 250}});
  // The list shows stored totals, so they are brought up to date once the sets are written.
  records::update_day_totals(day(15, 5));
  Script script;
  script.key(keys::kDown, 5).key(keys::kEnter);
  const std::size_t editing = script.mark();
  script.key(keys::kF10);
  const std::size_t back = script.mark();
  visit(script);

  const ScreenBuffer& s = at_mark(editing);
  // bb_line 5: the window's inside at screen row 5 / 2 + 6 = 8, column 58.
  EXPECT_EQ(screen_rows(s, 7, 16, 57, 22), (Lines{
                                               "┌────────────────────┐",
                                               "│SET│REPS│ WGT│ RTA ││",
                                               "│ 1 │  12│ 135│  1.5││",
                                               "│ 2 │  10│ 155│  2.0││",
                                               "│ 3 │   8│ 175│  0.0││",
                                               "│ 4 │   0│1950│ 25.0││",
                                               "│ 5 │   0│   0│  0.0││",
                                               "│ 6 │   0│   0│  0.0││",
                                               "│                    │",
                                               "└────────────────────┘",
                                           }));
  // The set being edited: its number and fields in colour 13 ('k'), the
  // closing line in the window's colour 16 ('.'); the other sets plain.
  EXPECT_EQ(colour_marks(s, kit, 9, 58, 20, {{16, '.'}, {13, 'k'}}), std::string(19, 'k') + ".");
  // Set 2, on the next row, shows that the highlight covers the edited set and does not spill
  // over.
  EXPECT_EQ(colour_marks(s, kit, 10, 58, 20, {{16, '.'}, {13, 'k'}}), std::string(20, '.'));
  // The prompt in row 3 goes with the window: it names F10 while the form is open and ENTER again
  // after it has closed.
  EXPECT_EQ(s.row_text(3, 2, 76),
            "         Depress -F10- when finished entering data for this exercise.       ");
  EXPECT_EQ(screen_rows(s, 4, 5, 57, 21),
            (Lines{"    Reps = no. of    ", "    repetitions.     "}));
  EXPECT_EQ(list_rows(s)[5], "006│EXERCISE 6              │   3 │  30 │  4,570│  9.5│");
  EXPECT_EQ(bar_row(s), 5);

  // F10 closes the window; the list and its prompt are back.
  const ScreenBuffer& after = at_mark(back);
  // Row 8 held the window's headings, so 22 blanks from its left border on show that nothing of it
  // is left.
  EXPECT_EQ(after.row_text(8, 57, 22), std::string(22, ' '));
  EXPECT_EQ(after.row_text(3, 2, 76),
            "  Depress the -ENTER- key to open a Window Form which allows entering data. ");
}

// One path through the set form, starting in REPS of set 1. The value typed at the end reveals
// where the path led, because it lands in the field that has the focus.
struct MoveCase {
  const char* what;
  Script keys;        // after Enter on the first exercise
  // Counts from 0, one less than the number on screen: set 6 is 5 here.
  std::size_t set;    // 0..5: the set that ends up holding `typed`
  int field;          // kRepsField .. kRtaField
  const char* typed;  // typed into the field the form opened in, then F10
};

// The three fields form a ring, and so do the six sets. Up and Down change the set and keep the
// field. Enter goes to the next field, and from RTA to REPS of the next set. Ctrl+Left in REPS
// goes round to RTA, a short cut that two of the paths take.
TEST_F(BodybuildingScreenTest, SetMovesAndTheFieldEditingResumesIn) {
  const MoveCase cases[] = {
      {"Up in set 1 goes to set 6", Script().key(keys::kUp), 5, kRepsField, "7"},
      {"Enter in RTA of set 6 goes to set 1, in REPS",
       Script().key(keys::kUp).key(keys::kEnter, 2).key(keys::kEnter), 0, kRepsField, "9"},
      {"Down in RTA of set 6 goes to set 1, in RTA",
       Script().key(keys::kUp).key(keys::kCtrlLeft).key(keys::kDown), 0, kRtaField, "2.5"},
      {"Down from WGT of set 2 opens set 3 in WGT",
       Script().key(keys::kDown).key(keys::kEnter).key(keys::kDown), 2, kWeightField, "135"},
      {"Enter in RTA of set 2 opens set 3 in REPS",
       Script().key(keys::kDown).key(keys::kCtrlLeft).key(keys::kEnter), 2, kRepsField, "8"},
      {"Up from WGT of set 3 opens set 2 in WGT",
       Script().key(keys::kDown, 2).key(keys::kCtrlRight).key(keys::kUp), 1, kWeightField, "90"},
      {"Ctrl+Right from RTA goes round to REPS", Script().key(keys::kCtrlRight, 3), 0, kRepsField,
       "11"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh month for each case. Otherwise the value typed in the case before would still be in
    // the day and spoil the comparison of all six sets.
    program->pte = store::MonthlyImage{};
    set_numbered_list(3);
    // With notices on, a new record could bring up a notice that takes a key meant for the form.
    program->hilo_notice_off = true;
    Script script;
    script.key(keys::kEnter);
    // Follows the Enter that opens the form, so a case lists just its own moves.
    for (Key k : c.keys.keys) script.key(k);
    script.type(c.typed).key(keys::kF10);
    visit(script);

    // All six sets are compared, so a value that landed in another field, or in two, fails as
    // well.
    std::vector<SetValues> expected(6, {0, 0, 0});
    // atoi stops at the decimal point and would give 2 for 2.5, so the single RTA case has its 25
    // tenths written out.
    const int value = c.field == kRtaField ? 25 : std::atoi(c.typed);
    if (c.field == kRepsField) expected[c.set].reps = value;
    if (c.field == kWeightField) expected[c.set].weight = value;
    if (c.field == kRtaField) expected[c.set].rta = value;
    EXPECT_EQ(sets_of(day(15, 0)), expected);
  }
}

// The keys open the form in set 1, go down to set 2, across to WGT and down again, which must end
// in WGT of set 3.
TEST_F(BodybuildingScreenTest, TheCursorStandsInTheFieldOfTheSetMovedTo) {
  set_numbered_list(3);
  Script script;
  script.key(keys::kEnter).key(keys::kDown).key(keys::kEnter).key(keys::kDown);
  const std::size_t moved = script.mark();
  script.key(keys::kF10);
  visit(script);
  // bb_line 0: the set window's inside at screen row 7 (below the help
  // lines), column 58; set 3 on its row 3, WGT from column 9.
  EXPECT_TRUE(cursor_at_mark(moved).visible);
  EXPECT_EQ(cursor_at_mark(moved).row, 7 + 3);
  EXPECT_EQ(cursor_at_mark(moved).col, 58 + 9);
  // Screen row 10 is set 3. Colour 13 there shows that the highlight has moved along with the
  // cursor.
  EXPECT_EQ(colour_marks(at_mark(moved), kit, 10, 58, 4, {{16, '.'}, {13, 'k'}}), "kkkk");
}

// Enter accepts the 10 reps, but Esc comes while 100 is still being typed, so the weight stays 0.
// The list then shows 10 reps and 0 sets, because a set without a weight is not counted.
TEST_F(BodybuildingScreenTest, EscKeepsWhatWasAccepted) {
  set_numbered_list(3);
  program->hilo_notice_off = true;
  Script script;
  script.key(keys::kDown).key(keys::kEnter).type("10").key(keys::kEnter).type("100");
  script.key(keys::kEsc);
  const std::size_t listed = script.mark();
  visit(script);
  EXPECT_EQ(sets_of(day(15, 1))[0], (SetValues{10, 0, 0}));
  EXPECT_EQ(list_rows(at_mark(listed))[1],
            "002│EXERCISE 2              │   0 │  10 │      0│  0.0│");
}

// 251 is one above the allowed 1 to 250. The popup takes the next Enter, and typing then goes on
// in the same field, where 25 must replace the refused number and not be added to it.
TEST_F(BodybuildingScreenTest, ARefusedValueIsExplainedAndTheFieldKeepsTheFocus) {
  set_numbered_list(3);
  program->hilo_notice_off = true;
  Script script;
  script.key(keys::kEnter).type("251").key(keys::kEnter);
  const std::size_t popup = script.mark();
  script.key(keys::kEnter);  // GO BACK
  script.type("25").key(keys::kF10);
  visit(script);
  const ScreenBuffer& s = at_mark(popup);
  // Looks at this one screen, so the explanation has to be up at the moment when the key that
  // dismisses it is awaited.
  bool explained = false;
  for (int r = 0; r < ScreenBuffer::kRows; ++r) {
    explained = explained || s.row_text(r).find("Only 1 thru 250 allowed!") != std::string::npos;
  }
  EXPECT_TRUE(explained);
  EXPECT_TRUE(ever_seen("Error in the no. entered!"));
  EXPECT_EQ(sets_of(day(15, 0))[0], (SetValues{25, 0, 0}));
}

// The set last edited is remembered when the window closes, but only until the list is drawn
// again. The second opening therefore starts in set 4, where the 6 goes, and the third, after the
// statistics, starts in set 1, where the 3 goes.
TEST_F(BodybuildingScreenTest, EnterAfterTheSetWindowReopensItAtTheSameSet) {
  set_numbered_list(3);
  program->hilo_notice_off = true;
  Script script;
  script.key(keys::kEnter).key(keys::kDown, 3).key(keys::kF10);  // left in set 4
  script.key(keys::kEnter).type("6").key(keys::kF10);            // set 4 again
  script.key(keys::kF8).key(keys::kEsc);                         // the list is drawn again
  script.key(keys::kEnter).type("3").key(keys::kF10);            // set 1
  visit(script);
  const std::vector<SetValues> sets = sets_of(day(15, 0));
  EXPECT_EQ(sets[3].reps, 6);
  EXPECT_EQ(sets[0].reps, 3);
}

// With preload on, the window opens with the sets last recorded for the exercise, and the day
// takes them only on F10. The reps erased in set 1 must stay 0 through a move to set 2 and reach
// the day as 0, yet the next opening must show the 12 again.
TEST_F(BodybuildingScreenTest, PreloadFillsTheSetWindowOnEachOpening) {
  set_numbered_list(3);
  program->hilo_notice_off = true;
  const std::vector<SetValues> last = {{12, 135, 15}, {10, 155, 20}, {8, 175, 20},
                                       {6, 185, 25},  {4, 195, 30},  {2, 205, 0}};
  set_sets(marks(store::mark_last, 1), last);
  Script script;
  script.key(keys::kDown).key(keys::kEnter);
  const std::size_t opened = script.mark();
  script.key(keys::kF2).key(keys::kDown);  // set 1's reps erased
  const std::size_t erased = script.mark();
  script.key(keys::kF10);
  const std::size_t closed = script.mark();
  script.key(keys::kEnter);
  const std::size_t reopened = script.mark();
  script.key(keys::kEsc);
  visit(script, 'y');

  const Lines all_six = {"│ 1 │  12│ 135│  1.5││", "│ 2 │  10│ 155│  2.0││",
                         "│ 3 │   8│ 175│  2.0││", "│ 4 │   6│ 185│  2.5││",
                         "│ 5 │   4│ 195│  3.0││", "│ 6 │   2│ 205│  0.0││"};
  EXPECT_EQ(screen_rows(at_mark(opened), 8, 13, 57, 22), all_six);
  // The window shows the last values; the day has none of them yet.
  EXPECT_EQ(list_rows(at_mark(opened))[1],
            "002│EXERCISE 2              │   0 │   0 │      0│  0.0│");
  // An erased value stays erased while the window is open...
  EXPECT_EQ(at_mark(erased).row_text(8, 57, 22), "│ 1 │   0│ 135│  1.5││");
  // ...F10 gives the day the sets as the window shows them...
  EXPECT_EQ(list_rows(at_mark(closed))[1],
            "002│EXERCISE 2              │   5 │  30 │  5,250│  2.2│");
  // ...and the erased value comes back when the window is opened again,
  // where Esc leaves the day as F10 left it.
  EXPECT_EQ(screen_rows(at_mark(reopened), 8, 13, 57, 22), all_six);
  // The day as F10 left it: the last sets with no reps in set 1. Esc on the second opening must
  // not bring the 12 back.
  std::vector<SetValues> taken = last;
  taken[0].reps = 0;
  EXPECT_EQ(sets_of(day(15, 1)), taken);
  // 10 x 155 + 8 x 175 + 6 x 185 + 4 x 195 + 2 x 205 = 5250. Set 1 has a weight but no reps and
  // adds nothing. The RTA in the list is 110 tenths over 5, shown as 2.2.
  EXPECT_EQ(day(15, 1).wxr(), 5250u);
  // The month holds this one day, with the same W x R as the day itself, so opening the window a
  // second time has added nothing.
  EXPECT_EQ(month(0, 1).days(), 1);
  EXPECT_EQ(month(0, 1).wxr_total(), 5250u);
}

// The exercise has last values here too, but the preload question is answered n. Set 1 must open
// empty in spite of its recorded 12 reps, next to the day's own set 2.
TEST_F(BodybuildingScreenTest, WithoutPreloadTheDayIsShownAsItStands) {
  set_numbered_list(3);
  set_sets(marks(store::mark_last, 0), {{12, 135, 15}});
  set_sets(day(15, 0), {{0, 0, 0}, {5, 50, 10}});
  Script script;
  script.key(keys::kEnter);
  const std::size_t opened = script.mark();
  script.key(keys::kEsc);
  visit(script);
  EXPECT_EQ(screen_rows(at_mark(opened), 8, 9, 57, 22),
            (Lines{"│ 1 │   0│   0│  0.0││", "│ 2 │   5│  50│  1.0││"}));
  // The first exercise's window leaves both help lines of its field whole.
  EXPECT_EQ(screen_rows(at_mark(opened), 4, 5, 57, 21),
            (Lines{"    Reps = no. of    ", "    repetitions.     "}));
  // The last values must not slip into the day on leaving either.
  EXPECT_EQ(sets_of(day(15, 0))[0], (SetValues{0, 0, 0}));
}

// Enter on an entry without an exercise must neither open the form nor put sets in the day. The
// bar can stand on such an entry, for instance in a gap between two used ones.
TEST_F(BodybuildingScreenTest, AnEmptyEntryOpensNoSetWindow) {
  struct Case {
    const char* what;
    std::vector<BodybuildingExercise> list;
    int downs;  // to the empty entry
  };
  const Case cases[] = {
      {"an empty list", {}, 0},
      {"a damaged list with a gap", {{0, 1, "SQUAT"}, {2, 3, "BENCH PRESS"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_list(c.list);
    Script script;
    script.key(keys::kDown, c.downs).key(keys::kEnter);
    const std::size_t after = script.mark();
    // Had the form opened, the F10 that follows the script would have closed the form and not left
    // the date.
    visit(script);
    EXPECT_FALSE(ever_seen("SET│REPS│ WGT│ RTA │"));
    EXPECT_EQ(bar_row(at_mark(after)), c.downs);
    // The bar is lit although its row is blank across all 55 columns.
    EXPECT_EQ(list_rows(at_mark(after))[static_cast<std::size_t>(c.downs)], std::string(55, ' '));
    EXPECT_EQ(sets_of(day(15, c.downs)), std::vector<SetValues>(6, {0, 0, 0}));
  }
}

// Accepted values count in the month at once. From the list the month shows zeros; inside the
// form, before any F10, it already shows 1, 10 and 10 x 100 = 1000.
TEST_F(BodybuildingScreenTest, StatisticsFromTheListAndFromInsideTheSetForm) {
  set_numbered_list(3);
  program->hilo_notice_off = true;
  Script script;
  script.key(keys::kDown).key(keys::kF8);
  const std::size_t from_list = script.mark();
  script.key(keys::kEsc);
  script.key(keys::kEnter).type("10").key(keys::kEnter).type("100").key(keys::kEnter);
  script.key(keys::kF8);
  const std::size_t from_form = script.mark();
  script.key(keys::kEsc);  // closes the statistics; the form goes on
  // RTA had the focus when F8 was pressed. That 2.5 ends up there shows that closing the
  // statistics returns to the same field.
  script.type("2.5").key(keys::kF10);
  visit(script);

  EXPECT_EQ(at_mark(from_list).row_text(6, 18, 25), "Ex. no.   2    EXERCISE 2");
  EXPECT_EQ(at_mark(from_list).row_text(17, 4, 46),
            "Month-To-Date Totals   │   0│      0│       0│");
  EXPECT_EQ(at_mark(from_form).row_text(17, 4, 46),
            "Month-To-Date Totals   │   1│     10│    1000│");
  EXPECT_EQ(sets_of(day(15, 1))[0], (SetValues{10, 100, 25}));
}

// Alt+H must drop the highest of 12, or the 10 typed next could not become the highest. Notices
// are on at that point, yet the new highest must bring none up. The 10 is above the lowest of 8,
// so it sets no new lowest.
TEST_F(BodybuildingScreenTest, RecordKeysInsideTheSetForm) {
  set_numbered_list(3);
  const store::BodybuildingEntry first = marks(store::mark_first, 0);
  const store::BodybuildingEntry highest = marks(store::mark_highest, 0);
  const store::BodybuildingEntry lowest = marks(store::mark_lowest, 0);
  first.set_reps(0, 8);
  highest.set_reps(0, 12);
  lowest.set_reps(0, 8);
  Script script;
  script.key(keys::kEnter).key(keys::kAltH).type("10").key(keys::kEnter);  // no notice
  script.key(keys::kF4);
  const std::size_t switched = script.mark();
  script.key(keys::kF10);
  visit(script);
  EXPECT_EQ(highest.reps(0), 10);
  // F4 works inside the form as well: the flag flips, and the top line shows -OFF- while the form
  // is still open.
  EXPECT_TRUE(program->hilo_notice_off);
  EXPECT_EQ(at_mark(switched).row_text(1, 61, 18), "HI/LO Notice -OFF-");
  EXPECT_FALSE(ever_seen("no. ever recorded in your"));
}

// The flag is the reverse of the text on screen: hilo_notice_off is true while -OFF- is shown. The
// second press brings back the starting state.
TEST_F(BodybuildingScreenTest, F4InTheListSwitchesTheNotices) {
  set_numbered_list(3);
  Script script;
  script.key(keys::kF4);
  const std::size_t off = script.mark();
  script.key(keys::kF4);
  const std::size_t on = script.mark();
  visit(script);
  EXPECT_EQ(at_mark(off).row_text(1, 61, 18), "HI/LO Notice -OFF-");
  EXPECT_EQ(at_mark(on).row_text(1, 61, 18), "HI/LO Notice -ON- ");
  EXPECT_FALSE(program->hilo_notice_off);
}

// visit handles a single date, so the keys for two dates are queued by hand. In each pair of F10
// keys the first closes the set window and the second leaves the date. The preload question comes
// once for the whole visit: after the second date is entered, the next key already moves the bar.
TEST_F(BodybuildingScreenTest, SetsOnTwoDatesAreSavedWhenTheScreenIsLeft) {
  set_numbered_list(3);
  program->hilo_notice_off = true;
  put_data_files();
  term.push({keys::kEnter, 'n'});
  term.push(keys::kEnter);
  term.type("10");
  term.push(keys::kEnter);
  term.type("100");
  term.push({keys::kF10, keys::kF10});
  term.type("031691");  // the next date, in the month already loaded
  term.push(keys::kEnter);
  term.push(keys::kDown);
  term.push(keys::kEnter);
  term.type("5");
  term.push(keys::kEnter);
  term.type("40");
  term.push({keys::kF10, keys::kF10, keys::kEsc, keys::kEnter});
  enter_bodybuilding_data(*program, 4, kProgramDrive);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_TRUE(ever_seen("03/16/91"));

  // An image of its own, filled from the file, so the checks see what was written and not what the
  // program still holds in memory.
  store::MonthlyImage saved;
  const std::vector<std::uint8_t> bytes = file_bytes("f1.dat");
  // Stops the test when the sizes differ, because the copy into the image's bytes could otherwise
  // run past their end.
  ASSERT_EQ(bytes.size(), saved.bytes.size());
  std::copy(bytes.begin(), bytes.end(), saved.bytes.begin());
  // Day records count from 0, so 14 is 03/15/91 and 15 is 03/16/91.
  const store::ConstBodybuildingEntry first = store::day_record(saved, 14).bodybuilding(0);
  const store::ConstBodybuildingEntry second = store::day_record(saved, 15).bodybuilding(1);
  EXPECT_EQ(first.reps(0), 10);
  EXPECT_EQ(first.weight(0), 100);
  EXPECT_EQ(first.wxr(), 1000u);
  EXPECT_EQ(second.reps(0), 5);
  EXPECT_EQ(second.weight(0), 40);
  EXPECT_EQ(second.wxr(), 200u);

  store::MasterImage master_saved;
  const std::vector<std::uint8_t> fty = file_bytes("fty.dat");
  ASSERT_EQ(fty.size(), master_saved.bytes.size());
  std::copy(fty.begin(), fty.end(), master_saved.bytes.begin());
  // Both dates fall in the same month, so one summary carries both exercises: 10 x 100 = 1000 and
  // 5 x 40 = 200.
  EXPECT_EQ(store::month_summary(master_saved, 0).bodybuilding(0).wxr_total(), 1000u);
  EXPECT_EQ(store::month_summary(master_saved, 0).bodybuilding(1).wxr_total(), 200u);
  // The last values are saved with the master image, so a later preload can offer the 40 entered
  // on the second date.
  EXPECT_EQ(store::bodybuilding_marks(master_saved, store::mark_last, 1).weight(0), 40);
}

// In each pair of keys F10 leaves the date and Enter accepts the date form as it stands, so 300
// pairs open and leave the list 300 times. A window kept back on each round would add up.
TEST_F(BodybuildingScreenTest, ManyDatesInOneVisit) {
  set_numbered_list(3);
  put_data_files();
  term.push({keys::kEnter, 'n'});
  // Far more dates than the kit has windows: each date's windows are given
  // back when it is left.
  for (int i = 0; i < 300; ++i) term.push({keys::kF10, keys::kEnter});
  term.push({keys::kF10, keys::kEsc, keys::kEnter});
  // Keeps the screens of some 600 key requests from piling up. Marks need that history, so this
  // test does not use them.
  term.keep_history = false;
  enter_bodybuilding_data(*program, 4, kProgramDrive);
  EXPECT_EQ(term.keys_left(), 0u);
}

// Esc on the first date form goes straight to the point where Enter saves and leaves. Neither the
// preload question nor the exercise list may come up on the way.
TEST_F(BodybuildingScreenTest, LeavingTheFirstDateSelectionShowsNothing) {
  set_numbered_list(3);
  put_data_files();
  term.push({keys::kEsc, keys::kEnter});
  enter_bodybuilding_data(*program, 4, kProgramDrive);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_FALSE(ever_seen("BODYBUILDING EXERCISE"));
  EXPECT_FALSE(ever_seen("PRELOAD DATA?"));
}

}  // namespace
}  // namespace norbix::testing
