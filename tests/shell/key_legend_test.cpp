/*
 * Checks the row of key hints that show_key_legend writes into a window from four entry numbers.
 * Each number picks a text of 19 cells, and the four places start at inside columns 1, 21, 41 and
 * 61 with one cell between them. The tests read the composed screen twice, once for the characters
 * and once through colour_marks for the colours, so that a wrong highlight shows up even where the
 * text is right.
 */
#include "shell/key_legend.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/terminal_headless.h"

namespace norbix {
namespace {

// 'K' marks a cell in the key-name colour (13), '.' one in the window's
// colour (1), '?' anything else.
std::string colour_marks(const ScreenBuffer& s, int row, int col, int len, const Kit& kit) {
  std::string out;
  for (int c = col; c < col + len; ++c) {
    const std::uint8_t a = s.attr_at(row, c);
    out += a == kit.attr_of(13) ? 'K' : a == kit.attr_of(1) ? '.' : '?';
  }
  return out;
}

class KeyLegendTest : public ::testing::Test {
 protected:
  KeyLegendTest() {
    // A window at 1, 1 shifts everything by one: inside row r, column c is screen row r + 1,
    // column c + 1. The expected positions below all count on this.
    w = kit.window_open(23, 78, 1, 1);
    kit.window_move(w, 1, 1);
    kit.window_show(w, 1);
  }
  // `kit` is built on `term`, so `term` has to stay declared before it: members are constructed in
  // this order and destroyed in reverse.
  HeadlessTerminal term;
  Kit kit{term, false};
  WindowId w = -1;
};

TEST_F(KeyLegendTest, FourEntriesSideBySideWithTheKeyNamesInColour13) {
  show_key_legend(kit, w, 22, {0, 4, 12, 6});
  const ScreenBuffer& s = kit.compose();
  // Inside row 22 is screen row 23, inside columns 1..77 screen columns
  // 2..78; the fourth entry is cut at the window's right edge.
  EXPECT_EQ(s.row_text(23, 2, 77),
            "     F1 = Help     "
            " "
            " ↑↓→← Move Cursor  "
            " "
            " F8=First, Highest,"
            " "
            "   ESC = Go Back ");
  EXPECT_EQ(colour_marks(s, 23, 2, 77, kit),
            "KKKKKKK............"
            "."
            "KKKKKK............."
            "."
            "KKKK..............."
            "."
            "KKKKKK...........");
}

// The highlight runs from the entry's first cell, leading blanks included, to the end of the key
// name or a little past it. Entries 11 and 13 name no key and have no highlight.
TEST_F(KeyLegendTest, EveryEntryHighlightsItsKeyName) {
  const struct {
    int number;
    const char* text;
    const char* marks;
  } cases[] = {
      {1, "   F2=Erase Field  ", "KKKKK.............."},
      {3, "  F10 = Finished   ", "KKKKKK............."},
      {5, "    ▲▼ PgUp PgDn   ", "KKKKKK............."},
      {7, " Ctrl←→ Move cursor", "KKKKKKK............"},
      {8, "   ESC = Abort!    ", "KKKKKK............."},
      {10, "      ENTER To Open", "KKKKKKKKKKK........"},
      {11, "Data Entry Area.   ", "..................."},
      {13, "and Lowest Ever.   ", "..................."},
      {14, " ↑↓ Change Fields  ", "KKK................"},
      {15, "  ←→ Lt/Rt a char  ", "KKKK..............."},
      {16, " Ctrl←→ Lt/Rt Field", "KKKKKKK............"},
      {17, " ↑↓ Up/Down a Line ", "KKK................"},
      {19, "                   ", "..................."},
      {20, " F4=Notices ON/OFF ", "KKK................"},
      {21, " ENTER To Accept   ", "KKKKKK............."},
      {24, "                   ", "..................."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    kit.window_clear(w);
    // Entry 19 is blank, which leaves the entry under test alone on the row, in the first place.
    show_key_legend(kit, w, 5, {c.number, 19, 19, 19});
    const ScreenBuffer& s = kit.compose();
    EXPECT_EQ(s.row_text(6, 2, 19), c.text);
    EXPECT_EQ(colour_marks(s, 6, 2, 19, kit), c.marks);
  }
}

TEST_F(KeyLegendTest, ArrowsAreTheirCp437Characters) {
  show_key_legend(kit, w, 0, {4, 5, 19, 19});
  const ScreenBuffer& s = kit.compose();
  // Entry 4 starts at screen column 2 with one blank, so its first arrow is in column 3. Entry 5
  // starts at 22 with four blanks, which puts ▲ in 26.
  EXPECT_EQ(s.at(1, 3).ch, 0x18);   // ↑
  EXPECT_EQ(s.at(1, 4).ch, 0x19);   // ↓
  EXPECT_EQ(s.at(1, 5).ch, 0x1A);   // →
  EXPECT_EQ(s.at(1, 6).ch, 0x1B);   // ←
  EXPECT_EQ(s.at(1, 26).ch, 0x1E);  // ▲
  EXPECT_EQ(s.at(1, 27).ch, 0x1F);  // ▼
}

TEST_F(KeyLegendTest, ANumberOutsideTheTableLeavesItsPlaceAlone) {
  // The # signs tell a place left alone from one overwritten with blanks. Only the third number,
  // 2, is in the table, so screen columns 42 to 60 change, with 41 signs before them and 18 after.
  kit.print_at(w, 3, 0, std::string(78, '#'));
  show_key_legend(kit, w, 3, {-1, 25, 2, 99});
  const ScreenBuffer& s = kit.compose();
  EXPECT_EQ(s.row_text(4, 1, 78),
            std::string(41, '#') + " ENTER To Continue " + std::string(18, '#'));
}

}  // namespace
}  // namespace norbix
