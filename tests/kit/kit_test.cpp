/*
 * Drives the window kit on a headless terminal and reads the result back from two sides. screen()
 * and attr() compose the kit's windows afresh on each call, so they see a change at once;
 * term.screen(), term.cursor() and term.history() show only what was presented, which takes a
 * flush() or a key_get() first. Most tests open a window, draw in it, show it and compare cells,
 * with rows and columns counted from 0. The last two tests build their own terminals, to check the
 * choice of monochrome and the headless terminal's key script.
 */
#include "kit/kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "terminal/terminal_headless.h"

namespace norbix {
namespace {

class KitTest : public ::testing::Test {
 protected:
  // `len` cells of screen rows first..last from column `col`.
  std::vector<std::string> screen(int first, int last, int col = 0, int len = 80) {
    const ScreenBuffer& s = kit.compose();
    std::vector<std::string> out;
    // row_text() gives the CP437 cells back as UTF-8, which is why the expected lines can hold box
    // characters as they look.
    for (int r = first; r <= last; ++r) out.push_back(s.row_text(r, col, len));
    return out;
  }
  std::uint8_t attr(int row, int col) { return kit.compose().attr_at(row, col); }

  // Must stay above kit: members are built in the order of declaration, and the kit is constructed
  // on this terminal. It also outlives the kit on the way down.
  HeadlessTerminal term;
  Kit kit{term, false};
};

using Lines = std::vector<std::string>;

TEST_F(KitTest, DesktopIsBlackBlanks) {
  EXPECT_EQ(kit.compose(), ScreenBuffer());
  EXPECT_EQ(attr(24, 79), 0x07);
}

TEST_F(KitTest, NewWindowIsHiddenAtTheTopLeftUntilShown) {
  // Arguments are rows, columns, colour and whether to make the window current. With 0 the current
  // window stays as it was; with 1, as in later tests, the new one takes over at once.
  const WindowId w = kit.window_open(2, 4, 1, 0);
  ASSERT_GE(w, 0);
  kit.print_at(w, 0, 0, "abcd");
  EXPECT_FALSE(kit.window_visible(w));
  EXPECT_EQ(kit.current_window(), -1);
  // The text is already in the window but must not reach the screen; the show below brings it out
  // without printing again.
  EXPECT_EQ(screen(0, 0, 0, 5), Lines{"     "});

  kit.window_show(w, 1);
  EXPECT_EQ(screen(0, 2, 0, 5), (Lines{"abcd ", "     ", "     "}));
  EXPECT_EQ(attr(1, 3), 0x71);  // blanks of the window's colour
  EXPECT_EQ(attr(1, 4), 0x07);
  EXPECT_EQ(kit.current_window(), w);
}

TEST_F(KitTest, BorderLiesOutsideTheInside) {
  const WindowId w = kit.window_open(2, 6, 1, 1);
  // The position is that of the inside, not of the frame. Two rows of six cells at row 3, column
  // 10 put the border on rows 2..5 and columns 9..16, the block read below.
  kit.window_move(w, 3, 10);
  kit.window_set_border(w, 13, kDoubleBox);
  kit.print_at(w, 0, 0, "Hello");
  kit.window_show(w, 1);
  const Lines double_border = {
      "╔══════╗",
      "║Hello ║",
      "║      ║",
      "╚══════╝",
  };
  EXPECT_EQ(screen(2, 5, 9, 8), double_border);
  EXPECT_EQ(attr(2, 9), 0x74);   // border colour 13
  EXPECT_EQ(attr(3, 10), 0x71);  // inside colour 1
  EXPECT_EQ(attr(1, 9), 0x07);   // desktop around it

  // Replaces the border of a window already shown; the text inside must survive.
  kit.window_set_border(w, 3, kSingleBox);
  const Lines single_border = {
      "┌──────┐",
      "│Hello │",
      "│      │",
      "└──────┘",
  };
  EXPECT_EQ(screen(2, 5, 9, 8), single_border);
  EXPECT_EQ(attr(5, 16), 0x20);
}

TEST_F(KitTest, ShowRaisesAWindowAboveTheOthers) {
  const WindowId a = kit.window_open(2, 5, 1, 0);
  const WindowId b = kit.window_open(2, 5, 3, 0);
  kit.print_at(a, 0, 0, "AAAAA");
  kit.print_at(a, 1, 0, "AAAAA");
  kit.print_at(b, 0, 0, "BBBBB");
  kit.print_at(b, 1, 0, "BBBBB");
  // a covers columns 0..4 of rows 0 and 1, b columns 2..6 of rows 1 and 2. They share only columns
  // 2..4 of row 1, so that row tells which one is on top.
  kit.window_move(b, 1, 2);
  kit.window_show(a, 1);
  kit.window_show(b, 1);
  EXPECT_EQ(screen(0, 2, 0, 8), (Lines{"AAAAA   ", "AABBBBB ", "  BBBBB "}));
  EXPECT_EQ(kit.current_window(), b);

  // Showing a window that is already visible still raises it and makes it current.
  kit.window_show(a, 1);
  EXPECT_EQ(screen(0, 2, 0, 8), (Lines{"AAAAA   ", "AAAAABB ", "  BBBBB "}));
  EXPECT_EQ(kit.current_window(), a);
  // Column 5 is the first cell of b to the right of a, so it keeps b's colour 3.
  EXPECT_EQ(attr(1, 5), 0x20);

  // Hiding keeps the contents for the next show.
  kit.window_show(a, 0);
  EXPECT_EQ(screen(0, 2, 0, 8), (Lines{"        ", "  BBBBB ", "  BBBBB "}));
  kit.window_show(a, 1);
  EXPECT_EQ(screen(0, 0, 0, 8), Lines{"AAAAA   "});
}

TEST_F(KitTest, SelectAndCloseKeepTrackOfTheCurrentWindow) {
  const WindowId main = kit.window_open(23, 78, 1, 1);
  const WindowId box = kit.window_open(5, 20, 8, 0);
  EXPECT_EQ(kit.current_window(), main);
  EXPECT_EQ(kit.window_select(-1), main);  // query only
  EXPECT_EQ(kit.current_window(), main);

  // Returns the window that was current before the call, so a caller can put it back later.
  EXPECT_EQ(kit.window_select(box), main);
  EXPECT_EQ(kit.window_select(main), box);
  // -2 is distinct from -1, which means that no window is current.
  EXPECT_EQ(kit.window_select(box + 7), -2);  // no such window: nothing changes
  EXPECT_EQ(kit.current_window(), main);

  // Closing a window that is not current keeps the current one.
  EXPECT_EQ(kit.window_close(box), 0);
  EXPECT_EQ(kit.current_window(), main);

  // Closing the current one makes next_current current, or none.
  const WindowId pop = kit.window_open(3, 10, 8, 1);
  EXPECT_EQ(kit.current_window(), pop);
  kit.window_close(pop, main);
  EXPECT_EQ(kit.current_window(), main);
  const WindowId pop2 = kit.window_open(3, 10, 8, 1);
  // With no next_current the result is no current window, even though main is still open; the kit
  // does not pick one itself.
  kit.window_close(pop2);
  EXPECT_EQ(kit.current_window(), -1);
  EXPECT_FALSE(kit.window_valid(pop2));
  EXPECT_TRUE(kit.window_valid(main));
}

TEST_F(KitTest, ClearFillsWithTheWindowColourAndDefaultsToTheCurrentWindow) {
  const WindowId w = kit.window_open(1, 5, 3, 1);
  kit.print_at_attr(w, 0, 0, 13, "xyz");
  kit.window_show(w, 1);
  // No handle given, so this acts on w, current since it was opened with 1. The cells take the
  // window's colour 3 (0x20), not the 13 the text was printed in.
  EXPECT_EQ(kit.window_clear(), 0);
  EXPECT_EQ(screen(0, 0, 0, 5), Lines{"     "});
  EXPECT_EQ(attr(0, 0), 0x20);
  kit.window_close(w);
  EXPECT_LT(kit.window_clear(), 0);  // no current window
}

TEST_F(KitTest, TextIsClippedAtTheWindowEdges) {
  const WindowId w = kit.window_open(2, 8, 1, 1);
  kit.window_move(w, 1, 1);
  kit.window_show(w, 1);
  // The window has columns 0..7, so only "abc" fits from column 5, at screen columns 6..8. In the
  // next call the first two characters fall left of column 0 and "3456" starts at the edge.
  EXPECT_EQ(kit.print_at(w, 0, 5, "abcdef"), 0);
  EXPECT_EQ(kit.print_at(w, 1, -2, "123456"), 0);
  // Text wholly outside the window is not an error: the result is 0 and nothing is drawn.
  EXPECT_EQ(kit.print_at(w, 2, 0, "not shown"), 0);
  EXPECT_EQ(kit.print_at(w, -1, 0, "not shown"), 0);
  EXPECT_EQ(kit.print_at(w, 0, 9, "not shown"), 0);
  // Columns near both ends of the int range must count as outside too, so the clipping may not let
  // its sums wrap back into the window.
  EXPECT_EQ(kit.print_at(w, 0, 2147483600, "far right"), 0);
  EXPECT_EQ(kit.print_at(w, 1, -2147483600, "far left"), 0);
  const Lines expected = {
      "           ",
      "      abc  ",
      " 3456      ",
      "           ",
  };
  EXPECT_EQ(screen(0, 3, 0, 11), expected);
}

TEST_F(KitTest, PrintTurnsUtf8IntoCp437AndKeepsCp437Bytes) {
  const WindowId w = kit.window_open(1, 20, 1, 1);
  // The arrows take three bytes each in UTF-8 but one cell on screen, so the lone byte 0x81 lands
  // in column 4. It is not valid UTF-8 there and is kept as CP437 'ü'. The escape ends before 'l',
  // which is no hex digit.
  kit.print_at(w, 0, 0, "↑↓ M\x81ller");
  EXPECT_EQ(kit.cell(w, 0, 0).ch, 0x18);
  EXPECT_EQ(kit.cell(w, 0, 1).ch, 0x19);
  EXPECT_EQ(kit.cell(w, 0, 4).ch, 0x81);
  kit.window_show(w, 1);
  EXPECT_EQ(screen(0, 0, 0, 9), Lines{"↑↓ Müller"});
}

TEST_F(KitTest, PrintfFormatsAndColours) {
  const WindowId w = kit.window_open(2, 80, 1, 1);
  kit.window_show(w, 1);
  kit.printf_at(w, 0, 1, "%.3d│%s", 7, "Walking");
  // Gives ten characters, " 12.3|x  |", in columns 0..9. Column 10 therefore still has the
  // window's own colour.
  kit.printf_at_attr(w, 1, 0, 13, "%5.1f|%-3s|", 12.34, "x");
  EXPECT_EQ(screen(0, 1, 0, 12), (Lines{" 007│Walking", " 12.3|x  |  "}));
  EXPECT_EQ(attr(0, 1), 0x71);
  EXPECT_EQ(attr(1, 0), 0x74);
  EXPECT_EQ(attr(1, 9), 0x74);
  EXPECT_EQ(attr(1, 10), 0x71);

  // Longer than any small buffer, and still clipped at the edge.
  kit.printf_at(w, 0, 0, "%300s|", "end");
  EXPECT_EQ(screen(0, 0), Lines{std::string(80, ' ')});
  kit.printf_at(w, 0, 0, "%s%296s", "start", "");
  EXPECT_EQ(screen(0, 0, 0, 6), Lines{"start "});
}

TEST_F(KitTest, AreaSetAttrRecoloursPartsOfARow) {
  const WindowId w = kit.window_open(1, 10, 1, 1);
  kit.print_at(w, 0, 0, "0123456789");
  kit.window_show(w, 1);
  // Arguments are row, first column, length and colour: three cells from column 2 are columns
  // 2..4, and the checks look at each side of both ends.
  kit.area_set_attr(w, 0, 2, 3, 13);
  EXPECT_EQ(attr(0, 1), 0x71);
  EXPECT_EQ(attr(0, 2), 0x74);
  EXPECT_EQ(attr(0, 4), 0x74);
  EXPECT_EQ(attr(0, 5), 0x71);

  kit.area_set_attr(w, 0, 6, -1, 3);  // to the row's end
  EXPECT_EQ(attr(0, 5), 0x71);
  EXPECT_EQ(attr(0, 6), 0x20);
  EXPECT_EQ(attr(0, 9), 0x20);
  EXPECT_EQ(attr(0, 10), 0x07);  // not beyond the window

  kit.area_set_attr(w, 0, 3, 100, -1);  // the window's own colour
  EXPECT_EQ(attr(0, 2), 0x74);
  EXPECT_EQ(attr(0, 3), 0x71);
  EXPECT_EQ(attr(0, 9), 0x71);
  EXPECT_EQ(screen(0, 0, 0, 10), Lines{"0123456789"});  // text untouched

  // A row outside the window is accepted and changes nothing, like text printed outside.
  EXPECT_EQ(kit.area_set_attr(w, 5, 0, -1, 3), 0);
  // Columns -4..1 are named, of which 0 and 1 exist. The length counts from the given column, not
  // from the edge, so column 2 keeps its colour.
  EXPECT_EQ(kit.area_set_attr(w, 0, -4, 6, 3), 0);
  EXPECT_EQ(attr(0, 0), 0x20);
  EXPECT_EQ(attr(0, 1), 0x20);
  EXPECT_EQ(attr(0, 2), 0x74);
  // -1 is the only negative length with a meaning; -2 is refused.
  EXPECT_LT(kit.area_set_attr(w, 0, 0, -2, 3), 0);
}

TEST_F(KitTest, PartlyOffScreenWindowsAreClipped) {
  const WindowId w = kit.window_open(4, 10, 1, 1);
  kit.window_set_border(w, 13, kSingleBox);
  for (int r = 0; r < 4; ++r) kit.printf_at(w, r, 0, "row%d++++++", r);
  // Only two inside rows (23 and 24) and six columns (74..79) remain on the 25 x 80 screen, with
  // the frame at row 22 and column 73.
  kit.window_move(w, 23, 74);
  kit.window_show(w, 1);
  const Lines bottom_right = {
      " ┌──────",
      " │row0++",
      " │row1++",
  };
  EXPECT_EQ(screen(22, 24, 72, 8), bottom_right);
  // Now the top and left are lost: screen row 0 shows inside row 2 and screen column 0 shows
  // inside column 5, which is past the "rowN" text, so only plus signs appear.
  kit.window_move(w, -2, -5);
  const Lines top_left = {
      "+++++│ ",
      "+++++│ ",
      "─────┘ ",
  };
  EXPECT_EQ(screen(0, 2, 0, 7), top_left);
  // Far off the screen: nothing drawn, nothing broken.
  kit.window_move(w, -50, 200);
  EXPECT_EQ(kit.compose(), ScreenBuffer());
}

TEST_F(KitTest, ScrollingViewShowsPartOfATallWindow) {
  const WindowId w = kit.window_open(10, 6, 1, 1);
  for (int r = 0; r < 10; ++r) kit.printf_at(w, r, 0, "line%d", r);
  // The window keeps all its ten rows; the view only limits how many are seen, and the border goes
  // round the view.
  kit.window_set_view(w, 3, 6);
  kit.window_set_border(w, 13, kSingleBox);
  kit.window_move(w, 1, 1);
  kit.window_show(w, 1);
  const Lines top = {"┌──────┐", "│line0 │", "│line1 │", "│line2 │", "└──────┘", "        "};
  EXPECT_EQ(screen(0, 5, 0, 8), top);

  // Scrolls no further than needed. Going down, row 5 becomes the last of the three visible rows,
  // so the view starts at 5 - 2 = 3; going up, as for row 1 below, the target becomes the first
  // row.
  EXPECT_EQ(kit.window_scroll_to(w, 5), 0);
  EXPECT_EQ(screen(1, 3, 1, 5), (Lines{"line3", "line4", "line5"}));
  EXPECT_EQ(kit.window_scroll_to(w, 4), 0);  // already visible: no move
  EXPECT_EQ(screen(1, 1, 1, 5), Lines{"line3"});
  EXPECT_EQ(kit.window_scroll_to(w, 9), 0);
  EXPECT_EQ(screen(1, 3, 1, 5), (Lines{"line7", "line8", "line9"}));
  EXPECT_EQ(kit.window_scroll_to(w, 1), 0);
  EXPECT_EQ(screen(1, 3, 1, 5), (Lines{"line1", "line2", "line3"}));
  EXPECT_LT(kit.window_scroll_to(w, 10), 0);
  EXPECT_LT(kit.window_scroll_to(w, -1), 0);

  // A view larger than the window is the whole window.
  kit.window_set_view(w, 50, 50);
  // The view is cut to the window's 10 rows and 6 columns. With the inside starting at screen row
  // 1, the lower border lands on row 1 + 10 = 11.
  EXPECT_EQ(screen(11, 11, 0, 8), Lines{"└──────┘"});
}

// Accepted sizes are 1..100 rows and 1..80 columns. Rows may exceed the screen's 25 because a view
// can scroll over them; columns may not exceed its width.
TEST_F(KitTest, WindowSizesAreChecked) {
  EXPECT_GE(kit.window_open(100, 80, 1, 0), 0);
  EXPECT_GE(kit.window_open(1, 1, 1, 0), 0);
  EXPECT_LT(kit.window_open(0, 10, 1, 0), 0);
  EXPECT_LT(kit.window_open(101, 10, 1, 0), 0);
  EXPECT_LT(kit.window_open(10, 0, 1, 0), 0);
  EXPECT_LT(kit.window_open(10, 81, 1, 0), 0);
  EXPECT_LT(kit.window_open(-5, -5, 1, 0), 0);
}

TEST_F(KitTest, TooManyWindowsAreRefusedAndClosedHandlesAreReused) {
  std::vector<WindowId> ids;
  for (;;) {
    const WindowId w = kit.window_open(1, 1, 1, 0);
    if (w < 0) break;
    ids.push_back(w);
    // Ends the test if the kit never refuses, as the loop has no other limit.
    ASSERT_LT(ids.size(), 10000u);
  }
  EXPECT_GE(ids.size(), 50u);  // far more than any screen nests
  kit.window_close(ids[3]);
  EXPECT_GE(kit.window_open(1, 1, 1, 0), 0);
}

TEST_F(KitTest, InvalidHandlesFailWithoutHarm) {
  const WindowId open = kit.window_open(2, 2, 1, 1);
  const WindowId closed = kit.window_open(2, 2, 1, 0);
  kit.window_close(closed);
  // A closed handle, the "none" value, another negative, and two numbers no open window has, one
  // of them huge.
  for (const WindowId w : {closed, -1, -7, 99, 1 << 30}) {
    SCOPED_TRACE(w);
    EXPECT_LT(kit.window_set_view(w, 1, 1), 0);
    EXPECT_LT(kit.window_scroll_to(w, 0), 0);
    EXPECT_LT(kit.window_move(w, 1, 1), 0);
    EXPECT_LT(kit.window_set_border(w, 1, kDoubleBox), 0);
    EXPECT_LT(kit.window_show(w, 1), 0);
    EXPECT_LT(kit.print_at(w, 0, 0, "x"), 0);
    EXPECT_LT(kit.print_at_attr(w, 0, 0, 3, "x"), 0);
    EXPECT_LT(kit.printf_at(w, 0, 0, "%d", 1), 0);
    EXPECT_LT(kit.printf_at_attr(w, 0, 0, 3, "%d", 1), 0);
    EXPECT_LT(kit.area_set_attr(w, 0, 0, -1, 3), 0);
    EXPECT_LT(kit.window_close(w), 0);
    EXPECT_LT(kit.window_rows(w), 0);
    EXPECT_LT(kit.window_cols(w), 0);
    EXPECT_FALSE(kit.window_visible(w));
    EXPECT_EQ(kit.cell(w, 0, 0), Cell{});
    // These two calls have no result checked here. The test shows instead that the current window
    // and the contents of the open one are unchanged afterwards.
    kit.set_cell(w, 0, 0, Cell{'x', 0x70});
    kit.cursor_at(w, 0, 0);
  }
  EXPECT_EQ(kit.current_window(), open);
  EXPECT_LT(kit.window_set_border(open, 1, "abc"), 0);  // not six characters
  EXPECT_LT(kit.window_move(open, 5000, 0), 0);
  // Row 2 is one past the last row of this window; reading there gives a default cell.
  EXPECT_EQ(kit.cell(open, 2, 0), Cell{});
  kit.set_cell(open, 0, 2, Cell{'x', 0x70});  // outside: ignored
  kit.window_show(open, 1);
  EXPECT_EQ(screen(0, 1, 0, 3), (Lines{"   ", "   "}));
}

TEST_F(KitTest, ColourSlotChangesLaterOutput) {
  kit.colour_slot_set(5, 0x4E);
  // Colour numbers repeat after 16, and 21 = 16 + 5, so the window must pick up the attribute just
  // stored in slot 5.
  const WindowId w = kit.window_open(1, 4, 21, 1);  // 21 repeats 5
  kit.window_show(w, 1);
  EXPECT_EQ(attr(0, 0), 0x4E);
  EXPECT_EQ(kit.attr_of(5), 0x4E);
}

TEST_F(KitTest, KeyGetPresentsTheScreenAndSwallowsRedraws) {
  const WindowId w = kit.window_open(1, 5, 1, 1);
  kit.print_at(w, 0, 0, "hello");
  kit.window_show(w, 1);
  term.keep_history = true;
  term.push({keys::kRedraw, keys::kF10, 'x'});
  // One call makes two requests to the terminal: the first yields kRedraw, which stays inside the
  // kit, and the second yields F10. Each request adds a screen to the history.
  EXPECT_EQ(kit.key_get(), keys::kF10);
  ASSERT_EQ(term.history().size(), 2u);  // asked again after the redraw
  EXPECT_EQ(term.history()[1].row_text(0, 0, 5), "hello");
  kit.print_at(w, 0, 0, "HELLO");
  EXPECT_EQ(term.screen().row_text(0, 0, 5), "hello");  // not yet presented
  EXPECT_EQ(kit.key_get(), 'x');
  EXPECT_EQ(term.screen().row_text(0, 0, 5), "HELLO");
  EXPECT_THROW(kit.key_get(), KeysExhausted);
}

TEST_F(KitTest, FlushPresentsWithoutWaiting) {
  const WindowId w = kit.window_open(1, 4, 1, 1);
  kit.print_at(w, 0, 0, "busy");
  kit.window_show(w, 1);
  // No key is queued, so a flush that waited for one would throw KeysExhausted.
  kit.flush();
  EXPECT_EQ(term.screen().row_text(0, 0, 4), "busy");
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(KitTest, CursorFollowsItsWindowAndIsShownOnlyWhereVisible) {
  const WindowId w = kit.window_open(5, 10, 1, 1);
  kit.window_move(w, 2, 3);
  kit.window_show(w, 1);
  // The position is relative to the inside: row 2 + 1 and column 3 + 4 give screen position 3, 7
  // below, and it moves along with the window.
  kit.cursor_at(w, 1, 4);
  kit.flush();
  EXPECT_FALSE(term.cursor().visible);  // off until switched on

  kit.cursor_on();
  kit.flush();
  EXPECT_EQ(term.cursor(), (CursorState{true, 3, 7}));
  kit.window_move(w, 10, 20);
  kit.flush();
  EXPECT_EQ(term.cursor(), (CursorState{true, 11, 24}));

  // With one visible row and the view at the top, only row 0 shows. Scrolling to row 1 puts the
  // cursor's row on the window's first screen row, 10.
  kit.window_set_view(w, 1, 10);  // row 1 scrolled out of view
  kit.flush();
  EXPECT_FALSE(term.cursor().visible);
  kit.window_scroll_to(w, 1);
  kit.flush();
  EXPECT_EQ(term.cursor(), (CursorState{true, 10, 24}));

  kit.window_show(w, 0);
  kit.flush();
  EXPECT_FALSE(term.cursor().visible);
  kit.window_show(w, 1);
  kit.cursor_off();
  kit.flush();
  EXPECT_FALSE(term.cursor().visible);
  // Switched on, but its window is gone, so there is no place to show it.
  kit.cursor_on();
  kit.window_close(w);
  kit.flush();
  EXPECT_FALSE(term.cursor().visible);
}

TEST_F(KitTest, KitExitClosesEverythingAndRestoresTheTerminal) {
  const WindowId a = kit.window_open(3, 3, 1, 1);
  const WindowId b = kit.window_open(3, 3, 1, 1);
  kit.window_show(a, 1);
  kit.window_show(b, 1);
  kit.kit_exit();
  EXPECT_TRUE(term.restored());
  EXPECT_FALSE(kit.window_valid(a));
  EXPECT_FALSE(kit.window_valid(b));
  EXPECT_EQ(kit.current_window(), -1);
  EXPECT_EQ(kit.compose(), ScreenBuffer());
}

// The environment variable is the user's way to ask for no colours; restore
// it so no other test sees the change.
class NoColorEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the pointer from getenv may not survive the setenv calls in the
    // test. An empty saved_ means the variable was unset, which differs from set to "".
    if (const char* v = std::getenv("NO_COLOR")) saved_ = v;
  }
  void TearDown() override {
    if (saved_) {
      setenv("NO_COLOR", saved_->c_str(), 1);
    } else {
      unsetenv("NO_COLOR");
    }
  }
  std::optional<std::string> saved_;
};

TEST_F(NoColorEnv, MonochromeWhenTheTerminalHasNoColoursOrNoColorIsSet) {
  struct Case {
    bool terminal_colours;
    const char* no_color;  // nullptr = unset
    bool mono;
  };
  // NO_COLOR counts only when it has a value: set to "" it leaves the terminal's own ability to
  // decide.
  const Case cases[] = {
      {true, nullptr, false}, {false, nullptr, true}, {true, "1", true},
      {true, "", false},      {false, "", true},
  };
  for (const auto& c : cases) {
    if (c.no_color) {
      // The 1 overwrites the value left by an earlier case.
      setenv("NO_COLOR", c.no_color, 1);
    } else {
      unsetenv("NO_COLOR");
    }
    HeadlessTerminal t(c.terminal_colours);
    Kit k(t);
    EXPECT_EQ(k.monochrome(), c.mono)
        << "colours " << c.terminal_colours << " NO_COLOR " << (c.no_color ? c.no_color : "unset");
    const WindowId w = k.window_open(1, 1, 9, 1);
    k.window_show(w, 1);
    EXPECT_EQ(k.compose().attr_at(0, 0), c.mono ? 0x70 : 0x17);
  }
}

TEST(HeadlessTerminal, ScriptHookAndTyping) {
  HeadlessTerminal t;
  int requests = 0;
  // Called on each request, before the queue is looked at, and also when keys are waiting. The
  // first read takes the queued Enter; on the second the queue is empty until the hook types "ok",
  // and that same read returns 'o'.
  t.on_key_request = [&requests](HeadlessTerminal& self) {
    if (++requests == 2) self.type("ok");
  };
  t.push(keys::kEnter);
  EXPECT_EQ(t.read_key(), keys::kEnter);
  EXPECT_EQ(t.read_key(), 'o');
  EXPECT_EQ(t.read_key(), 'k');
  EXPECT_EQ(t.keys_left(), 0u);
  EXPECT_THROW(t.read_key(), KeysExhausted);
  t.type("\x82");  // a CP437 byte goes in as itself
  EXPECT_EQ(t.read_key(), 0x82);
}

}  // namespace
}  // namespace norbix
