// The range scale limits step: the limits row, the push rules between the
// low and the high index, and what Enter, Esc and F10 keep.
#include "charts/scale_limits_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_setup_fixture.h"

namespace norbix::testing {
namespace {

using K = Key;
constexpr K kEnter = keys::kEnter;
constexpr K kEsc = keys::kEsc;
constexpr K kF10 = keys::kF10;
constexpr K kUp = keys::kUp;
constexpr K kDown = keys::kDown;
constexpr K kLeft = keys::kLeft;
constexpr K kRight = keys::kRight;

// Limits stored as indexes, for readable cases: {high, low}.
struct Indexes {
  int high, low;
};

// A limit index is stored as two base-6 digits: the quotients of high and low go to places 3 and
// 4, the remainders to 5 and 6. {22, 3} becomes {1, 0, 0, 3, 0, 4, 3, 0}, where the leading 1 is
// the level of a physical measurement.
SlotBytes physical_slot(Indexes i) {
  return {1, 0, 0, i.high / 6, i.low / 6, i.high % 6, i.low % 6, 0};
}

class ScaleLimitsPanel : public ChartSetupTest {
 protected:
  // Called for each case of a loop: a new terminal drops the screens of the case before, and it
  // has to be told again to keep its history.
  void restart() {
    term = HeadlessTerminal();
    term.keep_history = true;
    pushed = 0;
  }
  // Chart 1, slot A as a physical measurement with these limits, on to
  // the scale step.
  void open_scale(Indexes stored) {
    // The slot has to be stored before the chart is opened, since the limits shown at the scale
    // step come from it.
    set_slot(1, 0, physical_slot(stored));
    open_chart("1");
    keys({kEnter, kEnter, kEnter});
  }
  // Cells 26..47 of the limits row (panel row 2), and their colours.
  std::string limits(std::size_t at) const { return cells(at, 12, 26, 22); }
  std::string limit_marks(std::size_t at) const { return marks(at, 12, 26, 22); }
};

// The low limit has cells 28 to 36 and the high one cells 39 to 47, with the word between them in
// neither. Only the limit being edited is marked, but AUTOSCALE is marked as one piece from 28 to
// 47.
const std::string kHighMarks = std::string(13, '.') + std::string(9, 'H');
const std::string kLowMarks = ".." + std::string(9, 'H') + std::string(11, '.');
const std::string kAutoMarks = ".." + std::string(20, 'H');

TEST_F(ScaleLimitsPanel, ShowsTheTitleTheHelpAndAutoscale) {
  open_scale({0, 0});
  // Taken before F10 goes in, so the checks after run() read the scale step itself.
  const std::size_t at = mark();
  keys({kF10});
  run();

  EXPECT_EQ(panel_lines(at, 0, 12),
            (Lines{
                at_cols({{26, "RANGE SCALE LIMITS"}}),
                "",
                at_cols({{28, "     AUTOSCALE"}}),
                "",
                " Selecting the RANGE SCALE LIMITS (using →← ↑↓) allows customizing Trend",
                " Graphs for maximum interpretation. The difference between the high and low",
                " limits will determine the graphs range of value for a particular parameter.",
                " The high should be 25 percent higher than the largest no. you expect to",
                " enter. The low should be 25 percent lower than the lowest no. you expect",
                " to enter. Zero is always a safe low scale limit. By selecting AUTOSCALE  the",
                " program will automatically calculate an appropriate scale factor for you.",
                " Select AUTOSCALE by reducing both low and high SCALE LIMITS to zero with ↓.",
                "",
            }));
  // Panel row 0 is screen row 10, so these are the 18 cells of the title.
  EXPECT_EQ(marks(at, 10, 26, 18), std::string(18, 'M'));
  EXPECT_EQ(limit_marks(at), kAutoMarks);
}

TEST_F(ScaleLimitsPanel, ArrowsMoveTheLimitsAndPushTheOtherOne) {
  // The high index stays above the low one unless both are 0. From {4, 3}, Down makes the high
  // index 3, which meets the low one, so the low one drops to 2 and the row reads 8 to 10.
  struct Case {
    const char* what;
    Indexes stored;
    std::vector<K> script;
    std::string shown;  // cells 26..47
    std::string marks;
    Indexes kept;  // after Enter
  };
  // More presses than the 35 steps from 0 to the top, so the surplus ones show that the limit
  // stops.
  const std::vector<K> to_top(40, kUp);
  std::vector<K> low_to_top = {kRight};
  low_to_top.insert(low_to_top.end(), to_top.begin(), to_top.end());
  // The low limit has stopped at 34 and pushed the high one to 35, so one more Up on the high
  // limit must change nothing.
  std::vector<K> both_to_top = low_to_top;
  both_to_top.push_back(kLeft);
  both_to_top.push_back(kUp);

  // clang-format off
  const std::vector<Case> cases = {
      {"Up on the high limit from AUTOSCALE", {0, 0}, {kUp},
       "         0 to 5       ", kHighMarks, {1, 0}},
      {"Up on the low limit from AUTOSCALE pushes the high one", {0, 0}, {kRight, kUp},
       "         5 to 8       ", kLowMarks, {2, 1}},
      {"Left switches as Right does", {0, 0}, {kLeft, kUp},
       "         5 to 8       ", kLowMarks, {2, 1}},
      {"switching twice comes back to the high limit", {2, 1}, {kRight, kLeft},
       "         5 to 8       ", kHighMarks, {2, 1}},
      {"lowering the high limit onto the low one pushes it down", {4, 3}, {kDown},
       "         8 to 10      ", kHighMarks, {3, 2}},
      {"lowering the high limit to 0 leaves AUTOSCALE", {1, 0}, {kDown},
       "       AUTOSCALE      ", kAutoMarks, {0, 0}},
      {"down from 5 to 8 on the high limit gives 0 to 5", {2, 1}, {kDown},
       "         0 to 5       ", kHighMarks, {1, 0}},
      {"the low limit does not go below 0", {3, 0}, {kRight, kDown, kDown},
       "         0 to 10      ", kLowMarks, {3, 0}},
      {"the high limit does not go below 0", {0, 0}, {kDown},
       "       AUTOSCALE      ", kAutoMarks, {0, 0}},
      {"the low limit stops at 1 500 000", {0, 0}, low_to_top,
       "   1500000 to 2500000 ", kLowMarks, {35, 34}},
      {"the high limit stops at 2 500 000", {0, 0}, both_to_top,
       "   1500000 to 2500000 ", kHighMarks, {35, 34}},
      {"the high limit climbs alone", {20, 3}, {kUp, kUp},
       "        10 to 15000   ", kHighMarks, {22, 3}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    open_scale(c.stored);
    for (K k : c.script) keys({k});
    const std::size_t at = mark();
    keys({kEnter});
    const std::size_t after = mark();
    // Enter has gone back to the chart number, where one Esc ends the run.
    keys({kEsc});
    run();

    EXPECT_EQ(limits(at), c.shown);
    EXPECT_EQ(limit_marks(at), c.marks);
    // The whole slot is compared, so Enter must also leave the level and the other places as they
    // were.
    EXPECT_EQ(saved_slot(1, 0), physical_slot(c.kept));
    // Enter goes back to the chart number with the help text in view.
    EXPECT_EQ(line(after, 10).substr(0, 20), "  This form is used ");
  }
}

TEST_F(ScaleLimitsPanel, OnlyEnterStoresTheLimits) {
  struct Case {
    const char* what;
    K leave;
    // Keys still needed to end the run: Esc only goes one step back, while F10 ends it at once.
    std::vector<K> then;
  };
  const Case cases[] = {
      {"Esc", kEsc, {kF10}},
      {"F10", kF10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    open_scale({4, 3});
    // These edits would give {6, 2}, which differs from the stored pair in both limits, so storing
    // either one would show.
    keys({kUp, kUp, kRight, kDown, c.leave});
    for (K k : c.then) keys({k});
    run();
    EXPECT_EQ(saved_slot(1, 0), physical_slot({4, 3}));
  }
}

TEST_F(ScaleLimitsPanel, EscGoesBackToTheItemOrTheSubcategory) {
  set_aerobic({"RUNNING"});
  struct Case {
    int level;
    int panel_row;
    std::string shows;
  };
  const Case cases[] = {
      {1, 0, at_cols({{18, "SELECT FROM LIST OF PHYSICAL MEASUREMENTS"}})},
      {2, 2,
       at_cols(
           {{2, "THR"}, {8, "Time At Target Heart Rate"}, {41, "DS"}, {47, "Distance Covered"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    restart();
    // Only the level differs between the cases; both limits are 0.
    set_slot(1, 0, {c.level, 0, 0, 0, 0, 0, 0, 0});
    open_chart("1");
    keys({kEnter, kEnter, kEnter});
    // Level 2 has one more step, the subcategory, before the scale limits.
    if (c.level == 2) keys({kEnter});
    keys({kEsc});
    const std::size_t at = mark();
    keys({kF10});
    run();
    EXPECT_EQ(panel_line(at, c.panel_row), c.shows);
  }
}

TEST_F(ScaleLimitsPanel, AStoredHighLimitNotAboveTheLowOneIsRaised) {
  // Low 150, high 10: a pair the editor cannot make.
  open_scale({3, 10});
  // No arrow is pressed before this mark, so the pair is already put right when the step opens.
  // The low index 10 stays and the high one becomes 10 + 1 = 11, which Enter then stores.
  const std::size_t at = mark();
  keys({kEnter, kEsc});
  run();

  EXPECT_EQ(limits(at), "       150 to 250     ");
  EXPECT_EQ(saved_slot(1, 0), physical_slot({11, 10}));
}

}  // namespace
}  // namespace norbix::testing
