// The F1 window: every screen's keys in a box that closes on Esc alone and
// leaves the screen beneath as it was.
#include "shell/key_help.h"

#include <gtest/gtest.h>

#include "shell/program_fixture.h"

namespace norbix::testing {
namespace {

// Adds nothing to the program fixture, so each test opens the main window itself.
class KeyHelpTest : public ProgramTest {};

TEST_F(KeyHelpTest, EveryScreensKeysFitTheirBoxAndOnlyEscClosesIt) {
  const WindowId main = open_main_window();
  // Lands on screen row 6, one down from the window row, where the help box lists its keys. That
  // row is compared after closing.
  kit.print_at(main, 5, 10, "the screen beneath");
  const ScreenBuffer before = kit.compose();
  const struct {
    KeyHelpScreen screen;
    const char* title;
    const char* some_line;  // from column 11, the key and its action
  } cases[] = {
      {KeyHelpScreen::kTodaysDate, "TODAY'S DATE",
       "Esc                     go on with the date it opened with"},
      {KeyHelpScreen::kEntryDate, "DATA ENTRY DATE",
       "Esc                     save and leave data entry (asks)"},
      {KeyHelpScreen::kCreateDataFiles, "CREATE DATA FILES",
       "Shift+Tab, ↑            the field before"},
      {KeyHelpScreen::kPhysicalEntry, "PHYSICAL DATA",
       "F8 (Alt+8)              first, highest and lowest ever"},
      {KeyHelpScreen::kAerobicEntry, "AEROBIC EXERCISE",
       "Alt+F, Alt+L, Alt+H     next value is first/lowest/highest"},
      {KeyHelpScreen::kBodybuildingList, "BODYBUILDING EXERCISE",
       "Enter                   enter its sets"},
      {KeyHelpScreen::kBodybuildingSets, "BODYBUILDING SETS",
       "F4 (Alt+4)              notices of new records on/off"},
      {KeyHelpScreen::kPersonalList, "PERSONAL EXERCISE LIST",
       "Ctrl+←→ (Alt+, Alt+.)   the field left / right"},
      {KeyHelpScreen::kMasterList, "MASTER EXERCISE LIST",
       "F10 (Alt+0)             finished: into your list"},
      {KeyHelpScreen::kNumberPrompt, "DATA ANALYSIS", "F2 (Alt+2)              erase the field"},
      {KeyHelpScreen::kChartNumber, "SELECT CHARTS/GRAPHS",
       "Esc, F10 (Alt+0)        leave chart setup"},
      {KeyHelpScreen::kColourScheme, "COLOR COMBO", "F10 (Alt+0)             done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The first three must be read without closing the window. If one of them closed it, the keys
    // after it would stay in the queue and the count of screens would fall short.
    term.push({'x', keys::kEnter, keys::kF10, keys::kEsc});
    // Screens from earlier cases are still in the list, so this marks where the current case
    // begins.
    const std::size_t first = seen().size();
    show_key_help(kit, c.screen);
    EXPECT_EQ(term.keys_left(), 0u);
    ASSERT_EQ(seen().size(), first + 4);  // three keys ignored, then Esc
    const ScreenBuffer& s = seen()[first];
    const std::string title = " KEYS: " + std::string(c.title) + " ";
    // Looked for anywhere between the side borders, columns 9 to 70, as the titles differ in
    // length.
    EXPECT_NE(s.row_text(3, 9, 62).find(title), std::string::npos) << s.row_text(3, 9, 62);
    // The box: its border rows, a key a row, the closing line, and no text
    // running into the border.
    int row = 5;
    bool found = false;
    // Key rows start at screen row 5 and end at the first one with a blank in column 11. The limit
    // of 20 stops the walk if no such blank turns up.
    while (s.row_text(row, 11, 1) != " " && row < 20) {
      const std::string line = s.row_text(row, 11, 58);
      found = found || line.rfind(c.some_line, 0) == 0;
      EXPECT_EQ(s.row_text(row, 8, 1), "║");
      EXPECT_EQ(s.row_text(row, 71, 1), "║");
      // The key's name has 24 columns, 11 to 34, and its action starts at 35. Column 34 must stay
      // blank, or the longest names would touch the action.
      EXPECT_EQ(s.row_text(row, 34, 1), " ") << "a key runs into its action: " << line;
      EXPECT_EQ(s.attr_at(row, 11), kit.attr_of(13));  // the key's name
      ++row;
    }
    EXPECT_TRUE(found) << c.some_line;
    // The walk began at 5, so this asks for at least three key rows.
    EXPECT_GT(row, 7);
    // From here on row is the first one after the keys, and the foot of the box is measured from
    // it. With eight keys it is 13: blank there, the closing line on 14 and the bottom border on
    // 16.
    EXPECT_EQ(s.row_text(row, 9, 62), std::string(62, ' '));
    EXPECT_EQ(s.row_text(row + 1, 30, 21), "Press -ESC- to close.");
    EXPECT_EQ(s.row_text(row + 3, 8, 1), "╚");
    // Closed: the screen beneath as it was, the caller's window current.
    EXPECT_EQ(kit.compose().row_text(6, 0, 80), before.row_text(6, 0, 80));
    EXPECT_EQ(kit.current_window(), main);
  }
}

TEST_F(KeyHelpTest, AsAFormsHelpHookTheFormGoesOnWhereItWas) {
  const WindowId main = open_main_window();
  // Declared before the form because the field is bound to it and the result is read from it after
  // the run.
  std::string date = "03/05/91";
  Form form(kit, main);
  FieldDef field;
  field.row = 2;
  field.value_col = 10;
  field.mask = "99/99/99";
  field.binding = bind_string(date);
  field.kind = FieldKind::kDate;
  form.field_define(std::move(field));
  form.help = key_help(KeyHelpScreen::kEntryDate);
  term.type("04");
  // Esc is taken by the help window, so the form keeps running with 04 typed and the cursor on the
  // day. The digits 1091 then complete 04/10/91, the mask supplying the slashes.
  term.push({keys::kF1, keys::kEsc});
  term.type("1091");
  term.push(keys::kF10);
  EXPECT_EQ(form.run(), FormEnd::kFinished);
  EXPECT_EQ(date, "04/10/91");
  // Shows that F1 really opened the window; the finished date alone would not prove it.
  EXPECT_TRUE(ever_seen(" KEYS: DATA ENTRY DATE "));
}

}  // namespace
}  // namespace norbix::testing
