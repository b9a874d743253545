/*
 * Drives popup_menu_run with scripted keys on a headless terminal and checks both the number it
 * returns and the screen around it. A test fills a PopupOptions, queues keys, then lets the menu
 * run to its end in one call, so what was visible meanwhile is read afterwards from the terminal's
 * history. Results count items from 1, with 0 for Esc and a negative value when no menu could be
 * opened. The main window opened by SetUp is the state the menu has to give back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/menu.h"
#include "menu_fixture.h"

namespace norbix {
namespace {

// A screen under the pop-up, as the program has it: the main window,
// current, with text and the cursor on.
class PopupMenuTest : public MenuFixture {
 protected:
  // The main window's text and its visible cursor give the tests something the pop-up could
  // damage: text it covers, and a cursor it hides and must show again.
  void SetUp() override {
    open_main_window("main window text, row %02d");
    kit.cursor_at(main_, 4, 10);
    kit.cursor_on();
  }

  // The whole script is queued before the menu starts, because the call returns only once the menu
  // has ended. A script that ends without Enter or Esc makes the terminal throw KeysExhausted.
  int run(const PopupOptions& options, std::initializer_list<Key> script) {
    term.push(script);
    return popup_menu_run(kit, options);
  }

  // The longest message and help texts have 39 characters; a blank and a border on each side make
  // the box 43 columns wide, columns 7 to 49.
  static PopupOptions drive_popup() {
    PopupOptions o;
    o.row = 15;
    o.col = 7;
    o.colour = 3;
    o.highlight = 11;
    o.title = "Data Drive Selection";
    o.message = "Select the disk drive for storing data.";
    o.items = {
        {"1. Current Drive\\Path", "Same as the current Systems Drive\\Path."},
        {"A.            ", "Drive A, usually a removeable disk."},
        {"B.            ", "Drive B, usually a removeable disk."},
        {"C.            ", "Drive C, usually a fixed or hard disk."},
        {"D.            ", "Drive D, Usually a fixed or hard disk."},
    };
    return o;
  }

  // The labels differ in case, leading blank and leading digit so that jumping by first character
  // can be tested. Without help texts or a message, the items alone fill rows 9 to 13.
  static PopupOptions fruit_popup() {
    PopupOptions o;
    o.row = 8;
    o.col = 15;
    o.colour = 8;
    o.highlight = 16;
    o.items = {{" Apple", ""}, {"Banana", ""}, {"apricot", ""}, {"Cherry", ""}, {"2. Date", ""}};
    return o;
  }
};

TEST_F(PopupMenuTest, DrivePopupStaysOnScreenWithTitleMessageAndHelp) {
  // History gains one screen per key asked for, so Down and Enter leave two: the menu as opened,
  // and the menu after Down.
  term.keep_history = true;
  ASSERT_EQ(run(drive_popup(), {keys::kDown, keys::kEnter}), 2);
  ASSERT_EQ(term.history().size(), 2u);
  const ScreenBuffer& first = term.history()[0];
  // Eleven rows do not fit below row 15: the box moves up to end on row 24.
  const Lines expected = {
      "╔═════════════════════════════════════════╗",
      "║          Data Drive Selection           ║",
      "║ 1. Current Drive\\Path                   ║",
      "║ A.                                      ║",
      "║ B.                                      ║",
      "║ C.                                      ║",
      "║ D.                                      ║",
      "║─────────────────────────────────────────║",
      "║ Select the disk drive for storing data. ║",
      "║ Same as the current Systems Drive\\Path. ║",
      "╚═════════════════════════════════════════╝",
  };
  EXPECT_EQ(rows_of(first, 14, 24, 7, 43), expected);
  EXPECT_EQ(first.attr_at(16, 8), 0x02);  // highlighted item: colour 11, whole row
  EXPECT_EQ(first.attr_at(16, 48), 0x02);
  EXPECT_EQ(first.attr_at(17, 8), 0x20);  // the others: colour 3
  EXPECT_EQ(first.attr_at(14, 7), 0x20);  // border in the box colour
  // The main window's inside starts at screen row 1, so screen row 13, just above the moved box,
  // shows its row 12.
  EXPECT_EQ(first.row_text(13, 1, 30), "main window text, row 12      ");

  // After Down, the help line on row 23 follows the highlight to item 2, and the two item rows
  // swap colours.
  const ScreenBuffer& second = term.history()[1];
  EXPECT_EQ(second.row_text(23, 8, 41), " Drive A, usually a removeable disk.     ");
  EXPECT_EQ(second.attr_at(16, 8), 0x20);
  EXPECT_EQ(second.attr_at(17, 8), 0x02);
}

TEST_F(PopupMenuTest, BoxAtTheProgramsPositions) {
  // The file-error pop-ups open at row 8, column 15; the roll-over question
  // at row 18 with two items and no title, which just fits.
  PopupOptions o;
  o.row = 8;
  o.col = 15;
  o.colour = 8;
  o.highlight = 16;
  o.title = "Abort Verification.";
  o.items = {{"1. NO", "Go back where we were!"},
             {"2. YES ABORT", "And, DESTROY all entered data!"}};
  o.message = "ARE YOU SURE YOU WANT TO ABORT??";
  term.keep_history = true;
  ASSERT_EQ(run(o, {keys::kEsc}), 0);
  const Lines abort_box = {
      "╔══════════════════════════════════╗", "║       Abort Verification.        ║",
      "║ 1. NO                            ║", "║ 2. YES ABORT                     ║",
      "║──────────────────────────────────║", "║ ARE YOU SURE YOU WANT TO ABORT?? ║",
      "║ Go back where we were!           ║", "╚══════════════════════════════════╝",
  };
  EXPECT_EQ(rows_of(term.history()[0], 8, 15, 15, 36), abort_box);
  EXPECT_EQ(term.history()[0].attr_at(10, 16), 0x06);  // colour 16 highlight
  EXPECT_EQ(term.history()[0].attr_at(11, 16), 0x60);  // colour 8

  PopupOptions update;
  update.row = 18;
  update.col = 15;
  update.colour = 6;
  update.highlight = 14;
  update.items = {{"UPDATE FILES", "Ready to move on!"}, {"NO", "Go back and Enter another date!"}};
  // The history runs on from the first menu, so this one's only screen is at index 1. Its width
  // comes from the 31-character help of NO, which is not on display yet: 31 + 4 = 35 columns,
  // enough for either help text.
  ASSERT_EQ(run(update, {keys::kEnter}), 1);
  const Lines update_box = {
      "╔═════════════════════════════════╗", "║ UPDATE FILES                    ║",
      "║ NO                              ║", "║─────────────────────────────────║",
      "║ Ready to move on!               ║", "╚═════════════════════════════════╝",
  };
  EXPECT_EQ(rows_of(term.history()[1], 18, 23, 15, 35), update_box);
}

// The width follows the longest single line, not the whole message: "SWIMMING will be deleted."
// has 25 characters, giving 29 columns. Below the separator come the message lines, the help of
// the highlighted item and then the note.
TEST_F(PopupMenuTest, AMessageOfSeveralLinesTakesARowForEach) {
  PopupOptions o;
  o.row = 8;
  o.col = 15;
  o.colour = 8;
  o.highlight = 16;
  o.title = "Delete Verification.";
  o.items = {{"1. NO", "Go back!"}, {"2. YES DELETE", ""}};
  o.message = "Values of RUNNING,\nSWIMMING will be deleted.";
  o.note = "Kept.";
  term.keep_history = true;
  ASSERT_EQ(run(o, {keys::kEsc}), 0);
  const Lines box = {
      "╔═══════════════════════════╗", "║   Delete Verification.    ║",
      "║ 1. NO                     ║", "║ 2. YES DELETE             ║",
      "║───────────────────────────║", "║ Values of RUNNING,        ║",
      "║ SWIMMING will be deleted. ║", "║ Go back!                  ║",
      "║ Kept.                     ║", "╚═══════════════════════════╝",
  };
  EXPECT_EQ(rows_of(term.history()[0], 8, 17, 15, 29), box);
}

// A letter or digit only moves the highlight; Enter still has to confirm it. The search starts
// after the current item and ignores case and leading blanks: from item 1, 'a' finds "apricot"
// (3), and a further 'A' wraps round to " Apple" (1).
TEST_F(PopupMenuTest, KeysChooseAnItem) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int start_item;
    int result;
  };
  const Case cases[] = {
      {"enter takes the first", {keys::kEnter}, 1, 1},
      {"down", {keys::kDown, keys::kDown, keys::kEnter}, 1, 3},
      {"up wraps to the last", {keys::kUp, keys::kEnter}, 1, 5},
      {"down wraps to the first",
       {keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter},
       1,
       1},
      {"esc", {keys::kDown, keys::kEsc}, 1, 0},
      {"start item", {keys::kEnter}, 4, 4},
      {"start item too large", {keys::kEnter}, 99, 5},
      {"start item too small", {keys::kEnter}, 0, 1},
      {"letter jumps to the next label", {'a', keys::kEnter}, 1, 3},
      {"letter again wraps, skipping blanks", {'a', 'A', keys::kEnter}, 1, 1},
      {"upper case letter", {'C', keys::kEnter}, 1, 4},
      {"digit", {'2', keys::kEnter}, 1, 5},
      {"letter without a label", {'z', keys::kEnter}, 2, 2},
      {"other keys do nothing", {keys::kF1, keys::kLeft, keys::kTab, ' ', '.', keys::kEnter}, 2, 2},
  };
  for (const auto& c : cases) {
    PopupOptions o = fruit_popup();
    o.start_item = c.start_item;
    // Keys are pushed one by one because run() takes an initializer list and the case holds a
    // vector.
    for (const Key k : c.keys) term.push(k);
    EXPECT_EQ(popup_menu_run(kit, o), c.result) << c.name;
    // A key left over would be read by the next case and spoil its result.
    EXPECT_EQ(term.keys_left(), 0u) << c.name;
  }
}

TEST_F(PopupMenuTest, LeavesTheScreenAndCurrentWindowAsTheyWere) {
  const ScreenBuffer before = kit.compose();
  // The terminal's cursor is compared after a flush on both sides, so that it reflects the kit's
  // state at that moment.
  kit.flush();
  const CursorState cursor_before = term.cursor();
  ASSERT_TRUE(cursor_before.visible);

  term.on_key_request = [](HeadlessTerminal& t) { EXPECT_FALSE(t.cursor().visible); };
  ASSERT_EQ(run(drive_popup(), {keys::kDown, keys::kEnter}), 2);
  term.on_key_request = nullptr;

  EXPECT_EQ(kit.compose(), before);
  EXPECT_EQ(kit.current_window(), main_);
  EXPECT_TRUE(kit.cursor_visible());
  kit.flush();
  EXPECT_EQ(term.cursor(), cursor_before);
}

TEST_F(PopupMenuTest, NoCurrentWindowBeforeMeansNoneAfter) {
  kit.window_close(main_);
  ASSERT_EQ(kit.current_window(), -1);
  EXPECT_EQ(run(fruit_popup(), {keys::kEnter}), 1);
  EXPECT_EQ(kit.current_window(), -1);
  EXPECT_EQ(kit.compose(), ScreenBuffer());
}

TEST_F(PopupMenuTest, RunningOutOfKeysStillClosesThePopup) {
  const ScreenBuffer before = kit.compose();
  // Down is used up, and the request for a second key throws out of popup_menu_run; the pop-up's
  // window must be closed on that way out too.
  EXPECT_THROW(run(fruit_popup(), {keys::kDown}), KeysExhausted);
  EXPECT_EQ(kit.compose(), before);
  EXPECT_EQ(kit.current_window(), main_);
}

TEST_F(PopupMenuTest, RefusedWindowOrNoItemsGiveANegativeResult) {
  PopupOptions empty = fruit_popup();
  empty.items.clear();
  // Called directly rather than through run(), so that no key is queued and the count of keys left
  // below belongs to the second call alone.
  EXPECT_LT(popup_menu_run(kit, empty), 0);

  std::vector<WindowId> filler;
  // Opens windows until the kit refuses one, which leaves none for the pop-up.
  for (WindowId w; (w = kit.window_open(1, 1, 1, 0)) >= 0;) filler.push_back(w);
  const ScreenBuffer before = kit.compose();
  EXPECT_LT(run(fruit_popup(), {keys::kEnter}), 0);
  EXPECT_EQ(term.keys_left(), 1u);  // no key was read
  EXPECT_EQ(kit.current_window(), main_);
  EXPECT_EQ(kit.compose(), before);
}

// The 120-character message limits the box to the full 80 columns, so it starts at column 0
// instead of 60. Of the 78 columns inside, one is the leading blank and 77 hold text, which
// therefore runs right up to the border.
TEST_F(PopupMenuTest, LongTextsAreCutToTheScreenWidth) {
  PopupOptions o = fruit_popup();
  o.col = 60;
  o.message = std::string(120, 'm');
  term.keep_history = true;
  ASSERT_EQ(run(o, {keys::kEnter}), 1);
  const ScreenBuffer& s = term.history()[0];
  EXPECT_EQ(
      s.row_text(8), "╔" + [] {
        // Built in a loop because the line character takes several bytes in UTF-8, which the fill
        // constructor of std::string cannot repeat.
        std::string h;
        for (int i = 0; i < 78; ++i) h += "═";
        return h;
      }() + "╗");
  EXPECT_EQ(s.row_text(15, 0, 4), "║ mm");
  EXPECT_EQ(s.row_text(15, 77, 3), "mm║");
}

}  // namespace
}  // namespace norbix
