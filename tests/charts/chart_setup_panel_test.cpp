// The level, item and subcategory steps on the choice panel.
#include "charts/chart_setup_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_setup_fixture.h"

namespace norbix::testing {
namespace {

using K = Key;
// Plays key scripts through the charts screen and checks what the lower panel shows and which slot
// bytes are stored as the user goes from letter to level, item and subcategory. A test sets slot
// bytes, opens a chart and pushes its keys; only then does run() play them. A mark() taken between
// two pushes names the screen seen when the next key is asked for, so the expectations look back
// at it afterwards. Panel row r is window row 10 + r, which is why panel lines and colour marks
// use different row numbers. One plain table test drives ItemChoice without a screen.
constexpr K kEnter = keys::kEnter;
constexpr K kEsc = keys::kEsc;
constexpr K kF10 = keys::kF10;
constexpr K kUp = keys::kUp;
constexpr K kDown = keys::kDown;
constexpr K kLeft = keys::kLeft;
constexpr K kRight = keys::kRight;
constexpr K kCtrlLeft = keys::kCtrlLeft;
constexpr K kCtrlRight = keys::kCtrlRight;

// Stands for panel rows 0 to 12, window rows 10 to 22. Tests copy it and fill in the rows they
// expect, so a line left over from the previous step makes the comparison fail.
const Lines kBlankRows(13, "");

// Adds a restart for tables of cases and a reader that finds the chosen level by its colour alone.
class ChartSetupPanel : public ChartSetupTest {
 protected:
  // Starts a fresh run on the same data directory (for tables of cases).
  void restart() {
    // These three are reset together: marks index the history of the terminal now in use, and a
    // new terminal needs keep_history set again. Slot bytes are not touched, so each case has to
    // set its own.
    term = HeadlessTerminal();
    term.keep_history = true;
    pushed = 0;
  }
  // Which level caption (0..3) is in the highlight colour; -1 none, -2 more.
  int highlighted_level(std::size_t at) const {
    // Window row, column and width of each caption, indexed by the level byte. The width is the
    // length of the text except for NO SELECTION, whose 12 characters sit in a bar of 17 cells.
    const int places[4][3] = {{13, 29, 17}, {15, 5, 21}, {15, 29, 17}, {15, 53, 22}};
    int found = -1;
    for (int level = 0; level < 4; ++level) {
      const auto [row, col, len] = places[level];
      // A caption counts only when its whole width is highlighted; one painted in part is read as
      // not chosen.
      if (marks(at, row, col, len) == std::string(static_cast<std::size_t>(len), 'H')) {
        // A second hit turns the result into -2 and a third leaves it there, so two captions lit
        // at once can't pass for a valid level.
        found = found == -1 ? level : -2;
      }
    }
    return found;
  }
};

// ---- step 3: the level ----------------------------------------------------

TEST_F(ChartSetupPanel, TheLevelChoiceStartsAtTheStoredLevel) {
  // The arguments are the chart number from 1, the slot from 0 for A to 3 for D, and the eight
  // slot bytes: byte 0 is the level, byte 1 the item, byte 2 the subcategory.
  set_slot(1, 0, {2, 0, 0, 0, 0, 0, 0, 0});
  open_chart("1");
  // open_chart stops at the letter step with slot A current, so one Enter opens the level step.
  keys({kEnter});
  const std::size_t at = mark();
  keys({kF10});
  run();

  Lines panel = kBlankRows;
  panel[3] = at_cols({{29, "  NO SELECTION"}});
  panel[5] = at_cols(
      {{5, "PHYSICAL MEASUREMENTS"}, {29, "AEROBIC EXERCISES"}, {53, "BODYBUILDING EXERCISES"}});
  EXPECT_EQ(panel_lines(at, 0, 12), panel);
  EXPECT_EQ(highlighted_level(at), 2);
  EXPECT_EQ(marks(at, 15, 5, 21), std::string(21, '.'));
  // The parameter lines stay in view above the panel.
  EXPECT_EQ(line(at, 3), at_cols({{22, "A."}, {53, "THR"}}));
}

TEST_F(ChartSetupPanel, ArrowsMoveAmongTheFourLevelsAndWrap) {
  struct Case {
    int stored;
    K key;
    int chosen;
  };
  // All the keys move by one round a ring of four levels, Up and Left back, Down and Right on: 0 -
  // 1 wraps to 3 and 3 + 1 to 0. Up and Down don't keep to a column here, as Up from 2 gives 1.
  const Case cases[] = {
      {0, kLeft, 3}, {0, kUp, 3},        {0, kCtrlLeft, 3}, {3, kRight, 0},
      {3, kDown, 0}, {3, kCtrlRight, 0}, {1, kRight, 2},    {2, kUp, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.stored << " key " << std::hex << c.key);
    restart();
    set_slot(1, 0, {c.stored, 0, 0, 0, 0, 0, 0, 0});
    open_chart("1");
    keys({kEnter, c.key});
    const std::size_t at = mark();
    keys({kF10});
    run();
    EXPECT_EQ(highlighted_level(at), c.chosen);
  }
}

TEST_F(ChartSetupPanel, NoSelectionBlanksTheLineAndKeepsTheOtherBytes) {
  // The later bytes hold values other than zero so that clearing the whole slot would be noticed:
  // accepting level 0 may change byte 0 alone.
  set_slot(1, 1, {1, 5, 3, 1, 0, 2, 0, 0});
  open_chart("1");
  keys({kDown});
  const std::size_t before = mark();
  // Enter opens the level step at 1, Left moves to 0 and the second Enter accepts it. Level 0 has
  // no further steps, so the screen goes straight back to the chart number.
  keys({kEnter, kLeft, kEnter});
  const std::size_t after = mark();
  keys({kEsc});
  run();

  EXPECT_EQ(line(before, 4), at_cols({{8, "   1"}, {22, "B. Expanded Chest"}}));
  // Back at the chart number: the panel is gone and slot B is blank.
  EXPECT_EQ(line(after, 4), at_cols({{10, "1"}, {22, "B."}}));
  EXPECT_EQ(marks(after, 4, 22, 39), std::string(39, 'M'));
  EXPECT_EQ(line(after, 10).substr(0, 20), "  This form is used ");
  EXPECT_EQ(saved_slot(1, 1), (SlotBytes{0, 5, 3, 1, 0, 2, 0, 0}));
}

TEST_F(ChartSetupPanel, EscAtTheLevelGoesBackToTheLetterWithSlotA) {
  open_chart("1");
  // Slot C is chosen first, since only then does a return to slot A (row 3) differ from one that
  // keeps the last slot (row 5).
  keys({kDown, kDown, kEnter, kEsc});
  const std::size_t at = mark();
  keys({kF10});
  run();

  EXPECT_EQ(marks(at, 3, 22, 39), std::string(39, 'H'));
  EXPECT_EQ(marks(at, 5, 22, 39), std::string(39, '.'));
  EXPECT_EQ(line(at, 10).substr(0, 20), "  This form is used ");
}

// ---- step 4: the item -------------------------------------------------------

TEST_F(ChartSetupPanel, PhysicalMeasurementsAreListedTwoPerRow) {
  set_slot(1, 0, {1, 0, 0, 0, 0, 0, 0, 0});
  open_chart("1");
  keys({kEnter, kEnter});
  const std::size_t at = mark();
  keys({kF10});
  run();

  // Entries run across and then down: entry i is on panel row 1 + i / 2, in column 10 when i is
  // even and 44 when odd. The first screen thus holds entries 0 to 23.
  EXPECT_EQ(panel_lines(at, 0, 12),
            (Lines{
                at_cols({{18, "SELECT FROM LIST OF PHYSICAL MEASUREMENTS"}}),
                at_cols({{10, "Body Weight"}, {44, "% Body Fat"}}),
                at_cols({{10, "Neck"}, {44, "Shoulders"}}),
                at_cols({{10, "Bust/Chest"}, {44, "Expanded Chest"}}),
                at_cols({{10, "Waist/Ab"}, {44, "Hips"}}),
                at_cols({{10, "Height"}, {44, "Left Arm"}}),
                at_cols({{10, "Right Arm"}, {44, "Lt Forearm"}}),
                at_cols({{10, "Rt Forearm"}, {44, "Lt Thigh"}}),
                at_cols({{10, "Rt Thigh"}, {44, "Left Calf"}}),
                at_cols({{10, "Right Calf"}, {44, "Systolic BP"}}),
                at_cols({{10, "Diastolic BP"}, {44, "Resting Heart Rate"}}),
                at_cols({{10, "Immediate Heart Rate"}, {44, "Heart Rate after 1 min."}}),
                at_cols({{10, "Heart Rate after 5 min."}, {44, "Heart Rate after 10 min."}}),
            }));
  // Reading one cell more on each side proves that the bar is exactly 24 cells wide, columns 10 to
  // 33.
  EXPECT_EQ(marks(at, 11, 9, 26), "." + std::string(24, 'H') + ".");
  EXPECT_EQ(marks(at, 11, 44, 24), std::string(24, '.'));
}

TEST_F(ChartSetupPanel, AStoredItemFarDownTheListIsScrolledIntoView) {
  // Entry 30 is in list row 15, counted from 0. With 12 rows in view the list opens at row 4, so
  // the first entry shown is 8, Height, and entry 30 lands on the bottom row, window row 22.
  set_slot(1, 0, {1, 30, 0, 0, 0, 0, 0, 0});
  open_chart("1");
  keys({kEnter, kEnter});
  const std::size_t at = mark();
  keys({kUp});
  const std::size_t up = mark();
  keys({kF10});
  run();

  EXPECT_EQ(panel_lines(at, 1, 12),
            (Lines{
                at_cols({{10, "Height"}, {44, "Left Arm"}}),
                at_cols({{10, "Right Arm"}, {44, "Lt Forearm"}}),
                at_cols({{10, "Rt Forearm"}, {44, "Lt Thigh"}}),
                at_cols({{10, "Rt Thigh"}, {44, "Left Calf"}}),
                at_cols({{10, "Right Calf"}, {44, "Systolic BP"}}),
                at_cols({{10, "Diastolic BP"}, {44, "Resting Heart Rate"}}),
                at_cols({{10, "Immediate Heart Rate"}, {44, "Heart Rate after 1 min."}}),
                at_cols({{10, "Heart Rate after 5 min."}, {44, "Heart Rate after 10 min."}}),
                at_cols({{10, "General Feeling"}, {44, "Total Cholestrol"}}),
                at_cols({{10, "LDL Cholestrol"}, {44, "HDL Cholestrol"}}),
                at_cols({{10, "Triglycerides"}, {44, "Glucose"}}),
                at_cols({{10, "Miscellaneous"}}),
            }));
  EXPECT_EQ(marks(at, 22, 10, 24), std::string(24, 'H'));
  // Past the last entry the panel stays blank and plain.
  EXPECT_EQ(marks(at, 22, 44, 24), std::string(24, '.'));
  // Up goes to entry 28, which is still in view, so the bar moves one row and the list doesn't
  // scroll.
  EXPECT_EQ(marks(up, 21, 10, 24), std::string(24, 'H'));
  EXPECT_EQ(marks(up, 22, 10, 24), std::string(24, '.'));
}

TEST_F(ChartSetupPanel, MovingPastTheLastVisibleRowScrollsByOneRow) {
  // Entry 23 is the last one that fits without scrolling: 23 / 2 = 11, the twelfth row, right
  // column.
  set_slot(1, 0, {1, 23, 0, 0, 0, 0, 0, 0});
  open_chart("1");
  keys({kEnter, kEnter});
  const std::size_t at = mark();
  // Right goes on to entry 24 in list row 12, so the top row drops out and the first entry shown
  // becomes 2, Neck.
  keys({kRight});
  const std::size_t scrolled = mark();
  keys({kEnter});
  keys({kF10});
  run();

  EXPECT_EQ(panel_line(at, 1), at_cols({{10, "Body Weight"}, {44, "% Body Fat"}}));
  EXPECT_EQ(marks(at, 22, 44, 24), std::string(24, 'H'));
  EXPECT_EQ(panel_line(scrolled, 1), at_cols({{10, "Neck"}, {44, "Shoulders"}}));
  EXPECT_EQ(panel_line(scrolled, 12), at_cols({{10, "General Feeling"}, {44, "Total Cholestrol"}}));
  EXPECT_EQ(marks(scrolled, 22, 10, 24), std::string(24, 'H'));
  // Byte 1 takes the index in the whole list, not the place on the scrolled panel.
  EXPECT_EQ(saved_slot(1, 0)[1], 24);
}

TEST_F(ChartSetupPanel, SwitchingFromPhysicalItem30ToAFiveEntryListStartsAtEntry0) {
  set_aerobic({"WALKING", "RUNNING", "CYCLING", "ROWING", "SWIMMING"});
  // Item 30 was an index into the physical list. Against five aerobic names it is out of range and
  // falls back to 0, not to the last entry, 4.
  set_slot(1, 0, {1, 30, 0, 0, 0, 0, 0, 0});
  open_chart("1");
  keys({kEnter, kRight, kEnter});
  const std::size_t at = mark();
  keys({kEnter, kF10});
  run();

  Lines panel = kBlankRows;
  panel[0] = at_cols({{18, "SELECT FROM LIST OF AEROBIC EXERCISES"}});
  panel[1] = at_cols({{10, "WALKING"}, {44, "RUNNING"}});
  panel[2] = at_cols({{10, "CYCLING"}, {44, "ROWING"}});
  panel[3] = at_cols({{10, "SWIMMING"}});
  EXPECT_EQ(panel_lines(at, 0, 12), panel);
  EXPECT_EQ(marks(at, 11, 10, 24), std::string(24, 'H'));
  EXPECT_EQ(saved_slot(1, 0), (SlotBytes{2, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChartSetupPanel, AnEmptyListShowsNoEntriesAndEnterStoresItem0) {
  set_slot(1, 0, {2, 7, 0, 0, 0, 0, 0, 0});
  open_chart("1");
  keys({kEnter, kEnter});
  const std::size_t at = mark();
  // With no entries the moves have nowhere to go. Enter still replaces the stored 7 with 0 and
  // goes on, so an empty list doesn't hold the user at this step.
  keys({kDown, kRight, kEnter});
  const std::size_t next = mark();
  keys({kF10});
  run();

  Lines panel = kBlankRows;
  panel[0] = at_cols({{18, "SELECT FROM LIST OF AEROBIC EXERCISES"}});
  EXPECT_EQ(panel_lines(at, 0, 12), panel);
  EXPECT_EQ(marks(at, 11, 0, 78), std::string(78, '.'));
  EXPECT_EQ(saved_slot(1, 0), (SlotBytes{2, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(panel_line(next, 2).substr(0, 5), "  THR");  // on to the subcategory
}

// ItemChoice keeps item, the chosen index, and first, the index at the top left. Up and down step
// by 2, left and right by 1, and a step that would leave the list is dropped, not cut short. first
// stays even and shifts only as far as needed to keep item within the 24 entries in view.
TEST(ItemChoiceTest, MovesStayInTheListAndKeepTheItemInView) {
  struct Case {
    int count, stored;
    std::string moves;  // U D L R
    int item, first;
  };
  // With 31 entries, Down from 29 would give 31, so item stays and first is 2 * (14 - 11) = 6. Up
  // from 24 gives 22, still in view, so first stays 2; twelve Ups reach 0 and pull first back to
  // 0. With 50 entries, item 49 is in row 24, so first is 2 * (24 - 11) = 26.
  const Case cases[] = {
      {31, 0, "UL", 0, 0},
      {31, 1, "U", 1, 0},
      {31, 3, "U", 1, 0},
      {31, 30, "R", 30, 8},
      {31, 29, "D", 29, 6},
      {31, 28, "D", 30, 8},
      {31, 23, "R", 24, 2},
      {31, 22, "D", 24, 2},
      {31, 24, "U", 22, 2},
      {31, 24, std::string(12, 'U'), 0, 0},
      {31, 24, std::string(23, 'L'), 1, 0},
      {50, 49, "", 49, 26},
      {50, 0, std::string(49, 'R'), 49, 26},
      {0, 0, "UDLR", 0, 0},
      {1, 5, "RD", 0, 0},
      {5, 30, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " entries from " << c.stored << " " << c.moves);
    // A stored index beyond the list starts at 0, as with 5 in a list of one or 30 in a list of
    // five.
    charts::ItemChoice choice = charts::ItemChoice::starting_at(c.count, c.stored);
    for (char m : c.moves) {
      if (m == 'U') choice.up();
      if (m == 'D') choice.down();
      if (m == 'L') choice.left();
      if (m == 'R') choice.right();
    }
    EXPECT_EQ(choice.item, c.item);
    EXPECT_EQ(choice.first, c.first);
  }
}

TEST_F(ChartSetupPanel, EscGoesBackOneStep) {
  struct Case {
    const char* what;
    std::vector<K> script;
    int panel_row;
    std::string shows;
  };
  set_aerobic({"RUNNING"});
  const std::vector<Case> cases = {
      {"item -> level",
       {kEnter, kEnter, kEsc},
       5,
       at_cols({{5, "PHYSICAL MEASUREMENTS"},
                {29, "AEROBIC EXERCISES"},
                {53, "BODYBUILDING EXERCISES"}})},
      {"subcategory -> item",
       {kEnter, kEnter, kEnter, kEsc},
       0,
       at_cols({{18, "SELECT FROM LIST OF AEROBIC EXERCISES"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // Level 2 has both an item and a subcategory step, so one slot serves both cases.
    set_slot(1, 0, {2, 0, 0, 0, 0, 0, 0, 0});
    open_chart("1");
    for (K k : c.script) keys({k});
    const std::size_t at = mark();
    keys({kF10});
    run();
    EXPECT_EQ(panel_line(at, c.panel_row), c.shows);
  }
}

// ---- step 5: the subcategory ------------------------------------------------

TEST_F(ChartSetupPanel, AerobicSubcategoriesShowShortAndLongLabels) {
  set_aerobic({"RUNNING"});
  // Label 4 is INT. Two labels to a row put it on panel row 4, left column, which is window row
  // 14.
  set_slot(1, 0, {2, 0, 4, 0, 0, 0, 0, 0});
  open_chart("1");
  keys({kEnter, kEnter, kEnter});
  const std::size_t at = mark();
  keys({kF10});
  run();

  Lines panel = kBlankRows;
  panel[2] =
      at_cols({{2, "THR"}, {8, "Time At Target Heart Rate"}, {41, "DS"}, {47, "Distance Covered"}});
  panel[3] = at_cols({{2, "NU"},
                      {8, "No. Times Exercise Performed"},
                      {41, "TIME"},
                      {47, "Time Spent Performing Exercise"}});
  panel[4] = at_cols(
      {{2, "INT"}, {8, "Intensity Level Performed At"}, {41, "%EL"}, {47, "Elevation Level in %"}});
  panel[5] = at_cols({{2, "CAL"}, {8, "Total Calories Expended"}});
  EXPECT_EQ(panel_lines(at, 0, 12), panel);
  // The bar covers four cells even for a label of three letters, with a plain cell on each side.
  EXPECT_EQ(marks(at, 14, 1, 6), ".HHHH.");
  EXPECT_EQ(marks(at, 12, 2, 4), "....");
}

TEST_F(ChartSetupPanel, BodybuildingSubcategoriesShowShortAndLongLabels) {
  set_bodybuilding({"SQUATS"});
  set_slot(1, 0, {3, 0, 0, 0, 0, 0, 0, 0});
  open_chart("1");
  keys({kEnter, kEnter, kEnter});
  const std::size_t at = mark();
  keys({kF10});
  run();

  Lines panel = kBlankRows;
  panel[2] = at_cols({{5, "SETS"}, {11, "No. of Sets"}, {36, "REPS"}, {42, "No. of Repetitions"}});
  panel[3] =
      at_cols({{5, "WxR"}, {11, "Total Weight x Reps"}, {36, "RTA"}, {42, "Rest Time After Set"}});
  EXPECT_EQ(panel_lines(at, 0, 12), panel);
  EXPECT_EQ(marks(at, 12, 5, 4), "HHHH");
}

TEST_F(ChartSetupPanel, SubcategoryMovesWrapAndEnterStoresTheChoice) {
  struct Case {
    int level, stored;
    K key;
    int chosen;
    const char* label;  // as the parameter line then shows it
  };
  // The index wraps modulo the number of labels, 7 for aerobic and 4 for bodybuilding, with steps
  // of 2 for Up and Down. Up from 0 gives -2 + 7 = 5, and Down from 6 gives 8 - 7 = 1. With seven
  // labels a wrap therefore changes column, unlike the item list, where such a move is dropped.
  const Case cases[] = {
      {2, 0, kUp, 5, "%EL "},       {2, 1, kUp, 6, "CAL "},        {2, 6, kDown, 1, "DS  "},
      {2, 5, kDown, 0, "THR "},     {2, 0, kLeft, 6, "CAL "},      {2, 6, kRight, 0, "THR "},
      {2, 3, kCtrlLeft, 2, "NU  "}, {2, 3, kCtrlRight, 4, "INT "}, {3, 1, kUp, 3, "RTA "},
      {3, 3, kDown, 1, "REPS"},     {3, 0, kLeft, 3, "RTA "},      {3, 3, kRight, 0, "SETS"},
      {3, 9, kRight, 1, "REPS"},  // a damaged subcategory starts at the first
  };
  set_aerobic({"RUNNING"});
  set_bodybuilding({"SQUATS"});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "level " << c.level << " from " << c.stored << " key " << std::hex << c.key);
    restart();
    set_slot(1, 0, {c.level, 0, c.stored, 0, 0, 0, 0, 0});
    open_chart("1");
    // Three Enters pass the letter, level and item; the fourth stores byte 2. The mark then falls
    // in the step after it, when line A already carries the new label.
    keys({kEnter, kEnter, kEnter, c.key, kEnter});
    const std::size_t at = mark();
    keys({kF10});
    run();
    EXPECT_EQ(saved_slot(1, 0)[2], c.chosen);
    // Four cells are compared so that the tail of a longer old label, such as TIME, would show up
    // behind a shorter new one.
    EXPECT_EQ(cells(at, 3, 53, 4), c.label);
  }
}

}  // namespace
}  // namespace norbix::testing
