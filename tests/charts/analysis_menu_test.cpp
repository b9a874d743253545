// The one-row menus of the analysis screens: how the keys move the choice.
#include "charts/analysis_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "screen/keys.h"
#include "shell/program_fixture.h"

namespace norbix::testing {
namespace {

using namespace norbix::keys;
using charts::ChoiceMenu;
using charts::MenuItem;
using charts::MenuOutcome;
using charts::run_choice_menu;

// The labels are six characters wide and start 18 columns apart. Tests with two or three items
// take the front of this array.
constexpr std::array<MenuItem, 4> kFour = {
    {{4, " 1. A "}, {22, " 2. B "}, {40, " 3. C "}, {58, " 4. D "}}};

class AnalysisMenuTest : public ProgramTest {
 protected:
  AnalysisMenuTest() : window(kit.window_open(20, 78, 1, 1)) { kit.window_show(window, 1); }

  // Queues the keys first, because run_choice_menu reads them until one ends the menu. `choice`
  // goes in as the start and comes back as the result. The keys_left check proves that the menu
  // read the whole queue, so nothing leaks into a later run.
  MenuOutcome run(std::size_t items, int& choice, const std::vector<Key>& ks,
                  bool colour_key = false) {
    for (Key k : ks) term.push(k);
    ChoiceMenu m;
    m.row = 8;
    m.items = std::span<const MenuItem>(kFour.data(), items);
    // Matches the width of the labels in kFour, so the highlight covers exactly one item.
    m.highlight_length = 6;
    m.colour_setup_key = colour_key;
    const MenuOutcome out = run_choice_menu(kit, window, m, choice);
    EXPECT_EQ(term.keys_left(), 0u);
    return out;
  }

  WindowId window;
};

TEST_F(AnalysisMenuTest, ArrowsWrapRoundAndDigitsPickTheirItem) {
  struct Case {
    std::size_t items;
    int start;
    std::vector<Key> keys;
    int choice;
  };
  // Left from the first item gives items - 1, so 3 items from 0 end on 2. Digits count from 1
  // while `choice` counts from 0, so '3' gives 2.
  const Case cases[] = {
      {2, 0, {kLeft}, 1}, {2, 1, {kRight}, 0},        {2, 0, {kRight, kRight}, 0},
      {3, 0, {kLeft}, 2}, {3, 2, {kRight}, 0},        {3, 1, {kLeft, kLeft}, 2},
      {4, 0, {kLeft}, 3}, {4, 3, {kRight}, 0},        {4, 0, {'3'}, 2},
      {4, 2, {'1'}, 0},   {3, 1, {'4', '0', 'x'}, 1},  // no fourth item
      {4, 9, {}, 0},  // a choice outside the items starts at the first
  };
  for (const Case& c : cases) {
    int choice = c.start;
    std::vector<Key> ks = c.keys;
    ks.push_back(kEnter);
    EXPECT_EQ(run(c.items, choice, ks), MenuOutcome::kAccept);
    EXPECT_EQ(choice, c.choice) << c.items << " items from " << c.start;
  }
}

TEST_F(AnalysisMenuTest, TheHighlightFollowsTheChoice) {
  int choice = 0;
  run(4, choice, {kRight, kRight, kEnter});
  // Marks 60 columns from column 4: H for colour 9, a dot for colour 1. Screen 0 is the menu as
  // first shown, screen 2 the one after both Right keys.
  const auto row = [this](std::size_t at) {
    return colour_marks(seen()[at], kit, 8, 4, 60, {{9, 'H'}, {1, '.'}});
  };
  EXPECT_EQ(row(0), "HHHHHH" + std::string(54, '.'));
  // The third item starts at column 40, 36 columns after the first mark, and 60 - 36 - 6 leaves 18
  // dots.
  EXPECT_EQ(row(2), std::string(36, '.') + "HHHHHH" + std::string(18, '.'));
  EXPECT_EQ(seen()[0].row_text(8, 4, 60),
            " 1. A              2. B              3. C              4. D ");
}

TEST_F(AnalysisMenuTest, EscF10AndAltF1EndTheMenu) {
  int choice = 1;
  // F5 is read and ignored, and the menu goes on to Esc.
  EXPECT_EQ(run(2, choice, {kF5, kEsc}), MenuOutcome::kBack);
  EXPECT_EQ(run(2, choice, {kF10}), MenuOutcome::kLeave);
  // Alt-F1 only where the menu takes it.
  EXPECT_EQ(run(2, choice, {kAltF1, kEnter}), MenuOutcome::kAccept);
  EXPECT_EQ(run(2, choice, {kAltF1}, true), MenuOutcome::kColourSetup);
  EXPECT_EQ(choice, 1);
}

}  // namespace
}  // namespace norbix::testing

namespace norbix::testing {
namespace {

TEST_F(AnalysisMenuTest, F1InANumberPromptListsItsKeysAndTheNumberStays) {
  term.type("1");
  // The x is swallowed while the key list is up. After Esc the 2 joins the 1 typed earlier, giving
  // 12, which is within the limit of 15.
  term.push({keys::kF1, 'x', keys::kEsc, '2', keys::kEnter});
  charts::NumberPrompt prompt;
  prompt.row = 4;
  prompt.col = 30;
  prompt.high = 15;
  int value = 3;
  EXPECT_EQ(charts::ask_number(*program, window, prompt, value), charts::NumberOutcome::kAccepted);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(value, 12);  // typed on after the window closed
  EXPECT_TRUE(ever_seen(" KEYS: DATA ANALYSIS "));
  EXPECT_TRUE(ever_seen("F10 (Alt+0)             leave the analysis"));
}

}  // namespace
}  // namespace norbix::testing
