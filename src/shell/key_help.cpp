/*
 * Builds and shows a box of key descriptions for one screen. A form stores the function that
 * key_help returns; calling it runs show_key_help, which gets a title and a table from keys_of and
 * sizes the box from the table's length. The tables are display text only: changing a line here
 * changes no key's effect, so the wording has to be kept in step with the screens that handle the
 * keys.
 */
#include "shell/key_help.h"

#include <array>
#include <span>
#include <string_view>

namespace norbix {

namespace {

struct KeyLine {
  std::string_view keys;
  std::string_view action;
};

// Holds views, not copies. They stay valid after keys_of returns because the titles are string
// literals and the tables have static storage. The span also lets tables of different lengths
// share one type.
struct ScreenKeys {
  std::string_view title;
  std::span<const KeyLine> lines;
};

// Lines more than one screen shares.
constexpr KeyLine kMove{"←→ Home End", "move in the field"};
constexpr KeyLine kErase{"F2 (Alt+2)", "erase the field"};
constexpr KeyLine kNotices{"F4 (Alt+4)", "notices of new records on/off"};
constexpr KeyLine kOverride{"Alt+F, Alt+L, Alt+H", "next value is first/lowest/highest"};
constexpr KeyLine kFieldLeftRight{"Ctrl+←→ (Alt+, Alt+.)", "the field left / right"};

// The order of the lines in a table is their order in the box, from the top down.
constexpr std::array kTodaysDate{
    KeyLine{"0 .. 9", "type the date, mm/dd/yy"},
    kMove,
    kErase,
    KeyLine{"Enter, F10 (Alt+0)", "take the date"},
    KeyLine{"Esc", "go on with the date it opened with"},
};

constexpr std::array kEntryDate{
    KeyLine{"0 .. 9", "type the date to enter data for"},
    kMove,
    kErase,
    KeyLine{"Enter, F10 (Alt+0)", "enter data for that date"},
    KeyLine{"Esc", "save and leave data entry (asks)"},
};

constexpr std::array kCreateDataFiles{
    KeyLine{"letters, 0 .. 9", "type your name and the dates"},
    KeyLine{"Enter, Tab, ↓", "the next field"},
    KeyLine{"Shift+Tab, ↑", "the field before"},
    kMove,
    kErase,
    KeyLine{"F10 (Alt+0)", "done: on to the final step"},
    KeyLine{"Esc", "the same, with the fields as opened"},
};

// F10 and Esc need separate lines here, since one keeps the date's changes and the other discards
// them; kAerobicEntry lists both keys on one line.
constexpr std::array kPhysicalEntry{
    KeyLine{"0 .. 9 .", "type the measurement"},
    KeyLine{"Enter, ↑ ↓", "the next / the measurement before"},
    kFieldLeftRight,
    kMove,
    kErase,
    kNotices,
    KeyLine{"F8 (Alt+8)", "first, highest and lowest ever"},
    kOverride,
    KeyLine{"F10 (Alt+0)", "finished: keep the date's changes"},
    KeyLine{"Esc", "back: discard the date's changes"},
};

constexpr std::array kAerobicEntry{
    KeyLine{"0 .. 9 .", "type the value"},
    KeyLine{"Enter", "the next column (CAL: next row)"},
    KeyLine{"↑ ↓", "the exercise above / below"},
    kFieldLeftRight,
    kMove,
    kErase,
    kNotices,
    KeyLine{"F8 (Alt+8)", "the exercise's statistics"},
    kOverride,
    KeyLine{"F10 (Alt+0), Esc", "finished: back to the date"},
};

// The lines for moving in and erasing a field are left out, as this screen is a list to choose
// from and has no field to type in.
constexpr std::array kBodybuildingList{
    KeyLine{"↑ ↓", "choose the exercise"},
    KeyLine{"Enter", "enter its sets"},
    kNotices,
    KeyLine{"F8 (Alt+8)", "the exercise's statistics"},
    KeyLine{"F10 (Alt+0), Esc", "finished: back to the date"},
};

// The longest table: its eleven lines make a box of 16 rows, so a further line here makes the
// tallest box taller still.
constexpr std::array kBodybuildingSets{
    KeyLine{"0 .. 9 .", "type the reps, weight or rest"},
    KeyLine{"Enter", "the next field (REST: next set)"},
    KeyLine{"↑ ↓", "the set above / below"},
    kFieldLeftRight,
    kMove,
    kErase,
    kNotices,
    KeyLine{"F8 (Alt+8)", "the exercise's statistics"},
    kOverride,
    KeyLine{"F10 (Alt+0)", "done: keep the sets shown"},
    KeyLine{"Esc", "back: keep only the values taken"},
};

constexpr std::array kPersonalList{
    KeyLine{"letters, 0 .. 9", "type a number or a name"},
    KeyLine{"Enter, Tab", "the next field"},
    KeyLine{"↑ ↓", "the line above / below"},
    kFieldLeftRight,
    kMove,
    kErase,
    KeyLine{"F10 (Alt+0)", "finished: keep the list"},
    KeyLine{"Esc", "abort (asks first)"},
};

constexpr std::array kMasterList{
    KeyLine{"0 .. 9", "your personal number for it"},
    KeyLine{"Enter, ↓", "the next exercise"},
    KeyLine{"↑", "the exercise before"},
    kFieldLeftRight,
    kErase,
    KeyLine{"F10 (Alt+0)", "finished: into your list"},
    KeyLine{"Esc", "abort (asks first)"},
};

constexpr std::array kNumberPrompt{
    KeyLine{"0 .. 9", "type the number"},
    KeyLine{"Enter", "take it"},
    kMove,
    kErase,
    KeyLine{"Esc", "back"},
    KeyLine{"F10 (Alt+0)", "leave the analysis"},
};

constexpr std::array kChartNumber{
    KeyLine{"0 .. 9", "the chart number, 1 .. 50"},
    KeyLine{"Enter", "set up that chart"},
    kMove,
    kErase,
    KeyLine{"Esc, F10 (Alt+0)", "leave chart setup"},
};

constexpr std::array kColourScheme{
    KeyLine{"0 .. 9", "type a number"},
    KeyLine{"Enter, Tab, ↓", "the next field"},
    KeyLine{"Shift+Tab, ↑", "the field before"},
    kMove,
    kErase,
    KeyLine{"F10 (Alt+0)", "done"},
    KeyLine{"Esc", "done, with the numbers as opened"},
};

// Pairs each screen with its heading and table. The switch has no default, which lets a compiler
// warn when a new enumerator is not handled.
ScreenKeys keys_of(KeyHelpScreen screen) {
  switch (screen) {
    case KeyHelpScreen::kTodaysDate:
      return {"TODAY'S DATE", kTodaysDate};
    case KeyHelpScreen::kEntryDate:
      return {"DATA ENTRY DATE", kEntryDate};
    case KeyHelpScreen::kCreateDataFiles:
      return {"CREATE DATA FILES", kCreateDataFiles};
    case KeyHelpScreen::kPhysicalEntry:
      return {"PHYSICAL DATA", kPhysicalEntry};
    case KeyHelpScreen::kAerobicEntry:
      return {"AEROBIC EXERCISE", kAerobicEntry};
    case KeyHelpScreen::kBodybuildingList:
      return {"BODYBUILDING EXERCISE", kBodybuildingList};
    case KeyHelpScreen::kBodybuildingSets:
      return {"BODYBUILDING SETS", kBodybuildingSets};
    case KeyHelpScreen::kPersonalList:
      return {"PERSONAL EXERCISE LIST", kPersonalList};
    case KeyHelpScreen::kMasterList:
      return {"MASTER EXERCISE LIST", kMasterList};
    case KeyHelpScreen::kNumberPrompt:
      return {"DATA ANALYSIS", kNumberPrompt};
    case KeyHelpScreen::kChartNumber:
      return {"SELECT CHARTS/GRAPHS", kChartNumber};
    case KeyHelpScreen::kColourScheme:
      return {"COLOR COMBO", kColourScheme};
  }
  // Reached only by a value that matches no case; it still yields a filled table, so the caller
  // needs no check for an empty one.
  return {"KEYS", kNumberPrompt};
}

constexpr int kBoxColour = 8;
constexpr int kBorderColour = 16;
constexpr int kKeyColour = 13;  // as the key names of the key legends
constexpr int kCols = 62;
constexpr int kKeyCol = 2;
// Actions start here, which leaves 24 columns for the key names from kKeyCol and 36 for the action
// up to the box's width of 62. Longer text in a table would run past its column.
constexpr int kActionCol = 26;

}  // namespace

void show_key_help(Kit& kit, KeyHelpScreen screen) {
  const ScreenKeys keys = keys_of(screen);
  // The five extra rows are the title, a blank below it, a blank after the keys, the closing
  // prompt and a blank last row. With the seven lines of kCreateDataFiles the box has 12 rows:
  // keys on rows 2 to 8 and the prompt on row 10.
  const int rows = static_cast<int>(keys.lines.size()) + 5;
  // Read before the box opens, so that window_close can be given the window to return to.
  const WindowId before = kit.window_select(-1);
  const WindowId box = kit.window_open(rows, kCols, kBoxColour, 0);
  if (box < 0) return;
  kit.window_move(box, 3, 9);
  kit.window_set_border(box, kBorderColour, kDoubleBox);
  const std::string title = " KEYS: " + std::string(keys.title) + " ";
  // size() counts bytes, which equals columns only because the titles are plain ASCII; an arrow as
  // in the key names would shift the centring. For "TODAY'S DATE" the title is 20 characters long
  // and starts at column 21.
  kit.print_at(box, 0, (kCols - static_cast<int>(title.size())) / 2, title);
  int row = 2;
  for (const KeyLine& line : keys.lines) {
    kit.print_at_attr(box, row, kKeyCol, kKeyColour, line.keys);
    kit.print_at(box, row, kActionCol, line.action);
    ++row;
  }
  kit.print_at(box, rows - 2, 21, "Press -ESC- to close.");
  kit.window_show(box, 1);
  // The cursor's state is saved before it is turned off, so a screen that had it hidden does not
  // get it switched on afterwards.
  const bool cursor = kit.cursor_visible();
  kit.cursor_off();
  while (kit.key_get() != keys::kEsc) {
  }
  if (cursor) kit.cursor_on();
  kit.window_close(box, before);
}

std::function<int(Form&)> key_help(KeyHelpScreen screen) {
  // The screen is captured by value because the form calls this function after key_help has
  // returned. The result is 1 even when the box could not be opened, as show_key_help reports
  // nothing back.
  return [screen](Form& form) {
    show_key_help(form.kit(), screen);
    return 1;
  };
}

}  // namespace norbix
