// The menu and the list-kind choice, driven through the whole screen.
#include "lists/list_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "list_screen_fixture.h"

namespace norbix::testing {
namespace {

constexpr std::uint8_t kPlain = 0x71;      // colour 1
constexpr std::uint8_t kHighlight = 0x17;  // colour 9
constexpr std::uint8_t kTitle = 0x40;      // colour 5
constexpr std::uint8_t kNote = 0x06;       // colour 16

// The tests tell the current choice by its colour alone. The three menu lines stand on screen rows
// 4 to 6 from column 20 on, and the two list kinds share row 8. Both helpers count from 0, so line
// "1." of the menu is 0.
class ListMenu : public ListScreenTest {
 public:
  // Which menu line (0..2) is recoloured to the highlight over its 39
  // columns; -1 when none is, -2 when more than one is.
  int highlighted(std::size_t at) const {
    int found = -1;
    for (int line = 0; line < 3; ++line) {
      bool all = true;
      for (int col = 20; col < 20 + 39; ++col) all = all && attr(at, 4 + line, col) == kHighlight;
      if (all) found = found == -1 ? line : -2;
    }
    return found;
  }
  // 0 aerobic, 1 bodybuilding: which kind is recoloured over its 17 columns.
  int highlighted_kind(std::size_t at) const {
    // The first and last columns stand for the whole width: 15 to 31 and 46 to 62 are 17 columns
    // each. With both kinds lit, or neither, the two flags are equal and the result is -1.
    const bool aerobic = attr(at, 8, 15) == kHighlight && attr(at, 8, 31) == kHighlight;
    const bool bodybuilding = attr(at, 8, 46) == kHighlight && attr(at, 8, 62) == kHighlight;
    if (aerobic == bodybuilding) return -1;
    return aerobic ? 0 : 1;
  }
};

// The mark comes before any key, so it is the first screen the program waits on. The frame takes
// rows 0 to 20 over the full 80 columns, and the legend has rows 21 to 24 below it.
TEST_F(ListMenu, ShowsTheMenuTheLegendAndTheFrame) {
  const std::size_t at = mark();
  leave_screen();
  run();

  EXPECT_EQ(text(at, 0, 0, 3), "╔══");
  EXPECT_EQ(text(at, 20, 77, 3), "══╝");
  EXPECT_EQ(attr(at, 0, 0), 0x74);  // border in colour 13
  EXPECT_EQ(lines(at, 1, 19),
            (std::vector<std::string>{
                "",
                "                                EXERCISE LISTS",
                "",
                "                    1. Maintain Existing Exercise Lists.",
                "                    2. Select from Master Exercise Lists.",
                "                    3.              -EXIT-",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "               Use ←→↑↓ to highlight your choice, then press -ENTER-.",
                "",
            }));
  EXPECT_EQ(attr(at, 2, 31), kTitle);
  EXPECT_EQ(attr(at, 2, 48), kTitle);
  EXPECT_EQ(attr(at, 5, 20), kPlain);
  EXPECT_EQ(highlighted(at), 0);

  EXPECT_EQ(text(at, 21, 0, 80), std::string(80, ' '));
  // The legend rows are checked over the full width so that stray characters show up: 21 blanks,
  // 19 columns of text and 40 blanks make 80. Row 23 is filled by four texts of 20 columns each.
  EXPECT_EQ(text(at, 22, 0, 80),
            std::string(21, ' ') + " ENTER To Continue " + std::string(40, ' '));
  EXPECT_EQ(text(at, 23, 0, 80),
            "  ↑↓ Change Fields  "
            "  Ctrl←→ Lt/Rt Field"
            "   ←→ Lt/Rt a char  "
            "    F2=Erase Field  ");
  EXPECT_EQ(text(at, 24, 0, 80), std::string(61, ' ') + "  F10 = Finished   ");
  EXPECT_EQ(attr(at, 22, 21), 0x74);  // the key's name in colour 13: " ENTER"
  EXPECT_EQ(attr(at, 22, 26), 0x74);
  EXPECT_EQ(attr(at, 22, 27), kPlain);
  EXPECT_EQ(attr(at, 23, 3), 0x74);  // " ↑↓"
  EXPECT_EQ(attr(at, 23, 4), kPlain);

  // -EXIT- closes both windows: nothing of the screen is left.
  const ScreenBuffer& after = kit.compose();
  for (int row = 0; row < ScreenBuffer::kRows; ++row) {
    EXPECT_EQ(after.row_text(row), std::string(80, ' ')) << "row " << row;
  }
}

struct MenuKeysCase {
  const char* what;
  std::vector<Key> keys;
  int line;  // highlighted afterwards
};

void PrintTo(const MenuKeysCase& c, std::ostream* os) {
  *os << c.what;
}

class ListMenuKeys : public ListMenu, public ::testing::WithParamInterface<MenuKeysCase> {};

TEST_P(ListMenuKeys, MoveTheHighlight) {
  for (Key k : GetParam().keys) keys({k});
  const std::size_t at = mark();
  leave_screen();
  run();
  EXPECT_EQ(highlighted(at), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListMenuKeys,
    ::testing::Values(
        MenuKeysCase{"down", {keys::kDown}, 1}, MenuKeysCase{"right", {keys::kRight}, 1},
        MenuKeysCase{"down wraps to the first line", {keys::kDown, keys::kDown, keys::kDown}, 0},
        MenuKeysCase{"up wraps to the last line", {keys::kUp}, 2},
        MenuKeysCase{"left", {keys::kLeft, keys::kLeft}, 1},
        MenuKeysCase{"a digit picks its line", {'3'}, 2},
        MenuKeysCase{"Esc goes back to line 1", {'2', keys::kEsc}, 0},
        MenuKeysCase{"other keys do nothing", {'2', 'x', '9', keys::kF1}, 1}));

// The question about the kind is drawn into the menu's window, with its hint on row 19. The rows
// that hold the note for a master selection must stay empty, as maintenance does not delete the
// list.
TEST_F(ListMenu, MaintenanceAsksForTheKindWithoutTheNote) {
  type("1");
  keys({keys::kEnter});
  const std::size_t kind = mark();
  keys({keys::kEsc});
  const std::size_t menu = mark();
  leave_screen();
  run();

  EXPECT_EQ(line(kind, 8), "               1. Aerobic                     2. Bodybuilding");
  EXPECT_EQ(line(kind, 19), "                              Press -ESC- to Go Back.");
  EXPECT_EQ(highlighted_kind(kind), 0);
  for (int row = 10; row <= 16; ++row) EXPECT_EQ(line(kind, row), "") << "row " << row;

  // Esc went back to a freshly drawn menu.
  EXPECT_EQ(line(menu, 8), "");
  EXPECT_EQ(line(menu, 19), "");
  EXPECT_EQ(highlighted(menu), 0);
}

TEST_F(ListMenu, MasterSelectionShowsTheNoteFirst) {
  type("2");
  keys({keys::kEnter});
  const std::size_t at = mark();
  keys({keys::kEsc});
  const std::size_t menu = mark();
  leave_screen();
  run();

  EXPECT_EQ(lines(at, 10, 16),
            (std::vector<std::string>{
                "       NOTE: When selecting prenamed exercises from the Master Exercise",
                "       Lists, for transfer to the Aerobics or Bodybuilding Lists, all",
                "       previous entrys in the respective list, i.e., Aerobics or Body-",
                "       building will be deleted.",
                "",
                "                         Press -ESC- to back out now.",
                "",
            }));
  for (int row = 10; row <= 16; ++row) {
    // The note is a solid block from column 7 to 73: its colour reaches both edges even on the
    // empty rows 14 and 16, and ends before column 74.
    EXPECT_EQ(attr(at, row, 7), kNote) << "row " << row;
    EXPECT_EQ(attr(at, row, 73), kNote) << "row " << row;
  }
  EXPECT_EQ(attr(at, 10, 74), kPlain);
  EXPECT_EQ(highlighted(at), 1);
  EXPECT_EQ(highlighted_kind(at), 0);
  // The menu comes back on line 1 after Esc.
  EXPECT_EQ(highlighted(menu), 0);
  EXPECT_EQ(line(menu, 10), "");
}

struct KindKeysCase {
  const char* what;
  std::vector<Key> keys;
  int kind;
};

void PrintTo(const KindKeysCase& c, std::ostream* os) {
  *os << c.what;
}

class ListKindKeys : public ListMenu, public ::testing::WithParamInterface<KindKeysCase> {};

// The keys under test go in after Enter has brought up the question, and the mark follows them.
// Esc then only leads back to the menu, so leave_screen() is still needed.
TEST_P(ListKindKeys, ToggleTheKind) {
  type("1");
  keys({keys::kEnter});
  for (Key k : GetParam().keys) keys({k});
  const std::size_t at = mark();
  keys({keys::kEsc});
  leave_screen();
  run();
  EXPECT_EQ(highlighted_kind(at), GetParam().kind);
}

// With two kinds, all four arrow keys do the same thing: Up, Down, Down is three toggles and ends
// on bodybuilding. Digits set the kind instead of toggling it, so a second '2' changes nothing,
// and '3' is ignored because there is no third kind.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListKindKeys,
    ::testing::Values(KindKeysCase{"starts on aerobic", {}, 0},
                      KindKeysCase{"right toggles", {keys::kRight}, 1},
                      KindKeysCase{"left toggles", {keys::kLeft}, 1},
                      KindKeysCase{"up and down toggle", {keys::kUp, keys::kDown, keys::kDown}, 1},
                      KindKeysCase{"two toggles come back", {keys::kRight, keys::kLeft}, 0},
                      KindKeysCase{"digits pick directly", {'2', '2'}, 1},
                      KindKeysCase{"digit one", {'2', '1'}, 0},
                      KindKeysCase{"other keys do nothing", {'2', '3', 'x'}, 1}));

}  // namespace
}  // namespace norbix::testing
