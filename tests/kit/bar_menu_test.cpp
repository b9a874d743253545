/*
 * Drives bar_menu_run through a headless terminal with scripted keys, then checks its result, the
 * screens shown and the window state left behind. A choice comes back as 100 times the bar plus
 * the item, both counted from one, so the second item of the third bar would be 302; Esc gives 0
 * and a refused menu a negative number. Keys must be queued before the call, because the menu
 * reads them until it ends and an empty queue throws KeysExhausted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "kit/menu.h"

namespace norbix {
namespace {

// The program's main menu: bar at row 12, column 10, colours 3 and 11, over
// the main window.
class BarMenuTest : public MenuFixture {
 protected:
  void SetUp() override {
    // The row number in the text makes each row different, so a row left covered or restored in
    // the wrong place shows up in a comparison.
    open_main_window("%02d: main menu help text");

    menu.row = 12;
    menu.col = 10;
    menu.colour = 3;
    menu.highlight = 11;
    menu.bars = {
        {" UPDATE RECORDS",
         {{"1. AEROBICS", ""}, {"2. BODYBUILDING", ""}, {"3. PHYSICAL MEASUREMENTS", ""}}},
        {" DATA ANALYSIS", {{"1. DISPLAY CHARTS/GRAPHS", ""}, {"2. SELECT CHARTS/GRAPHS", ""}}},
        {" SETUP", {{" EXERCISE LISTS", ""}}},
        {"EXIT/MISC",
         {{"1. EXIT", ""}, {"2. CHANGE DISK DRIVE", ""}, {"3. CREATE DATA FILES", ""}}},
    };
  }

  // Googletest builds a new fixture for each test, so a test may change this menu without
  // affecting the others.
  BarMenuOptions menu;
};

TEST_F(BarMenuTest, PullDownHangsBelowTheHighlightedBar) {
  // One screen is kept per key request: the first before Right is read, the second before Esc.
  term.keep_history = true;
  term.push({keys::kRight, keys::kEsc});
  ASSERT_EQ(bar_menu_run(kit, menu), 0);
  ASSERT_EQ(term.history().size(), 2u);

  const ScreenBuffer& first = term.history()[0];
  EXPECT_EQ(first.row_text(12, 10, 52), "  UPDATE RECORDS   DATA ANALYSIS   SETUP  EXIT/MISC ");
  const Lines update_records = {
      "┌──────────────────────────┐", "│ 1. AEROBICS              │",
      "│ 2. BODYBUILDING          │", "│ 3. PHYSICAL MEASUREMENTS │",
      "└──────────────────────────┘",
  };
  // The widest item has 24 characters; a blank and a border on each side make 28 columns.
  EXPECT_EQ(rows_of(first, 13, 17, 10, 28), update_records);
  EXPECT_EQ(first.attr_at(12, 10), 0x02);  // highlighted bar title: colour 11
  // The title's 15 characters plus a blank on each side fill columns 10 to 26, so the next title
  // starts at 27.
  EXPECT_EQ(first.attr_at(12, 26), 0x02);
  EXPECT_EQ(first.attr_at(12, 27), 0x20);  // the other titles: colour 3
  EXPECT_EQ(first.attr_at(14, 11), 0x02);  // first item highlighted
  EXPECT_EQ(first.attr_at(15, 11), 0x20);
  EXPECT_EQ(first.attr_at(13, 10), 0x20);

  const ScreenBuffer& second = term.history()[1];
  EXPECT_EQ(second.attr_at(12, 10), 0x20);
  EXPECT_EQ(second.attr_at(12, 27), 0x02);
  const Lines data_analysis = {
      "12: main menu help text   ┌──────────────────────────┐ ",
      "13: main menu help text   │ 1. DISPLAY CHARTS/GRAPHS │ ",
      "14: main menu help text   │ 2. SELECT CHARTS/GRAPHS  │ ",
      "15: main menu help text   └──────────────────────────┘ ",
      "16: main menu help text                                ",
  };
  // The second pull-down starts under its title at column 27, and the main window's text is back
  // where the first one hung.
  EXPECT_EQ(rows_of(second, 13, 17, 1, 55), data_analysis);
}

TEST_F(BarMenuTest, KeysChooseBarAndItem) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int start_bar;
    int result;
  };
  using namespace keys;
  // A label key only moves the highlight, so Enter must still follow. Matching skips leading
  // blanks and ignores case: 'e' finds " EXERCISE LISTS". A start bar outside the menu goes to the
  // nearest end: 7 opens the fourth bar, -3 the first.
  const Case cases[] = {
      {"enter", {kEnter}, 0, 101},
      {"down", {kDown, kDown, kEnter}, 0, 103},
      {"up wraps", {kUp, kEnter}, 0, 103},
      {"down wraps", {kDown, kDown, kDown, kEnter}, 0, 101},
      {"right", {kRight, kEnter}, 0, 201},
      {"left wraps", {kLeft, kEnter}, 0, 401},
      {"right wraps", {kRight, kRight, kRight, kRight, kEnter}, 0, 101},
      {"new bar starts at its first item", {kDown, kRight, kEnter}, 0, 201},
      {"digit selects in the pull-down", {'3', kEnter}, 0, 103},
      {"digit in another bar", {kRight, '2', kEnter}, 0, 202},
      {"label with leading blank", {kRight, kRight, 'e', kEnter}, 0, 301},
      {"no such label", {'9', kEnter}, 0, 101},
      {"start bar", {kEnter}, 3, 401},
      {"start bar too large", {kDown, kEnter}, 7, 402},
      {"start bar negative", {kEnter}, -3, 101},
      {"esc", {kDown, kRight, kEsc}, 0, 0},
      {"other keys ignored", {kF1, kTab, kPgDn, 'x', kEnter}, 1, 201},
  };
  for (const auto& c : cases) {
    menu.start_bar = c.start_bar;
    for (const Key k : c.keys) term.push(k);
    EXPECT_EQ(bar_menu_run(kit, menu), c.result) << c.name;
    // A key left over would also be read by the next case, which shares this terminal.
    EXPECT_EQ(term.keys_left(), 0u) << c.name;
  }
}

TEST_F(BarMenuTest, LeavesTheScreenAndCurrentWindowAsTheyWere) {
  kit.cursor_at(main_, 2, 2);
  kit.cursor_on();
  const ScreenBuffer before = kit.compose();
  term.on_key_request = [](HeadlessTerminal& t) { EXPECT_FALSE(t.cursor().visible); };
  term.push({keys::kRight, keys::kDown, keys::kEnter});
  ASSERT_EQ(bar_menu_run(kit, menu), 202);
  EXPECT_EQ(kit.compose(), before);
  EXPECT_EQ(kit.current_window(), main_);
  EXPECT_TRUE(kit.cursor_visible());

  term.on_key_request = nullptr;
  term.push(keys::kRight);
  // Right is read, then the next request throws with the menu still open; its windows must be gone
  // after the unwinding too.
  EXPECT_THROW(bar_menu_run(kit, menu), KeysExhausted);
  EXPECT_EQ(kit.compose(), before);
  EXPECT_EQ(kit.current_window(), main_);
}

TEST_F(BarMenuTest, PullDownIsShiftedToStayOnScreen) {
  menu.row = 22;
  menu.col = 70;
  menu.bars = {{"A", {{"x", ""}}}, {"LAST", {{"a long item", "with help"}}}};
  term.keep_history = true;
  term.push({keys::kRight, keys::kEnter});
  ASSERT_EQ(bar_menu_run(kit, menu), 201);
  // The bar (9 columns) fits at column 70; the pull-down, 15 wide and 5 tall,
  // has no room below row 22 or right of column 73: it opens above the bar,
  // moved left, and stops short of the frame in the last column.
  const ScreenBuffer& s = term.history()[1];
  // Ending at column 78, 15 columns start at 64; ending at row 21, five rows start at 17.
  const Lines expected = {
      "┌─────────────┐║", "│ a long item │║", "│─────────────│║",
      "│ with help   │║", "└─────────────┘║", "       A  LAST ║",
  };
  EXPECT_EQ(rows_of(s, 17, 22, 64, 16), expected);
  EXPECT_EQ(s.attr_at(22, 73), 0x02);
}

TEST_F(BarMenuTest, BarsWithoutItemsAndMenusWithoutBars) {
  menu.bars = {{"EMPTY", {}}, {"FULL", {{"1. ONE", ""}}}};
  // Down and '1' have nothing to act on in the empty bar either; Right then reaches the bar whose
  // item is chosen.
  term.push({keys::kEnter, keys::kDown, '1', keys::kRight, keys::kEnter});
  EXPECT_EQ(bar_menu_run(kit, menu), 201);  // Enter on the empty bar did nothing

  menu.bars.clear();
  // No key is queued, so the menu must return before asking for one.
  EXPECT_LT(bar_menu_run(kit, menu), 0);
  EXPECT_EQ(kit.current_window(), main_);
}

TEST_F(BarMenuTest, RefusedWindowGivesANegativeResult) {
  // Room for the bar but not for its pull-down.
  std::vector<WindowId> filler;
  // Opens tiny windows until the kit refuses one; closing the last then leaves room for exactly
  // one more.
  for (WindowId w; (w = kit.window_open(1, 1, 1, 0)) >= 0;) filler.push_back(w);
  kit.window_close(filler.back());
  const ScreenBuffer before = kit.compose();
  term.push(keys::kEnter);
  EXPECT_LT(bar_menu_run(kit, menu), 0);
  // The Enter is still queued, so the menu gave up before reading a key, and the bar it had opened
  // must be gone again.
  EXPECT_EQ(term.keys_left(), 1u);
  EXPECT_EQ(kit.compose(), before);
  EXPECT_EQ(kit.current_window(), main_);
}

}  // namespace
}  // namespace norbix
