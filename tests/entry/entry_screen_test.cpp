/*
 * Checks how an entry screen opens, draws and closes around the choice of an entry date, with the
 * keystrokes queued before each call. open_entry_screen returns its windows only when a date was
 * chosen; the same set then goes to show_date_windows, hide_date_windows and finally
 * close_entry_screen. for_each_entry_date calls back for the current date first and again after
 * each further selection, until the selection is left.
 */
#include "entry/entry_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "entry/physical_fixture.h"

namespace norbix::testing {
namespace {

// Legend lines of one kind each: ENTER To Continue, ESC = Go Back, a blank
// entry, F10 = Finished.
constexpr std::array<std::array<int, 4>, 3> kLegend = {{
    {2, 6, 19, 3},
    {2, 6, 19, 3},
    {2, 6, 19, 3},
}};
// Four cells, each a space and 19 characters of text, make up the full 80 columns.
const std::string kLegendRow = " " + std::string(" ENTER To Continue ") + " " +
                               "   ESC = Go Back   " + " " + std::string(19, ' ') + " " +
                               "  F10 = Finished   ";

// Repeats a whole string because a box-drawing character takes several bytes in UTF-8, which the
// count-and-char constructor of std::string cannot repeat.
std::string repeated(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// An entry screen's opening on the entry date 03/15/91 of the newest month
// (the Program of PhysicalFixture), all four monthly files there.
class EntryScreenTest : public PhysicalFixture {
 protected:
  // The override, finish key and erase key start with values other than those expect_entry_keys
  // looks for, so its checks pass only if opening the screen really changes them.
  EntryScreenTest() {
    program->actfile = kNoFile;
    program->data_drive = kProgramDrive;
    for (const char* name : {"f1.dat", "f2.dat", "f3.dat", "f4.dat"}) {
      write_bytes(data_file(name), std::vector<std::uint8_t>(store::esize, 0));
    }
    put_master_file(program->pty);
    program->record_override = records::RecordOverride::kFirst;
    kit.form_settings().finish_keys[0] = keys::kEsc;
    kit.form_settings().erase_key = keys::kNone;
  }

  void expect_entry_keys() {
    EXPECT_EQ(kit.form_settings().finish_keys[0], keys::kF10);
    EXPECT_EQ(kit.form_settings().finish_keys[1], keys::kF10);
    EXPECT_EQ(kit.form_settings().erase_key, keys::kF2);
    EXPECT_EQ(program->record_override, records::RecordOverride::kNone);
  }
};

TEST_F(EntryScreenTest, TheLegendSitsAtTheFootAndTheMainWindowAtTheTop) {
  struct Case {
    int legend_lines;
    int main_rows;
  };
  // Legend lines, main rows and the two border rows always add up to the 25 screen rows: 3 + 20 +
  // 2, 2 + 21 + 2 and 1 + 22 + 2.
  for (const Case c : {Case{3, 20}, Case{2, 21}, Case{1, 22}}) {
    SCOPED_TRACE(c.legend_lines);
    const WindowId before = open_main_window();
    term.push({keys::kEnter, 'N'});  // the date shown; no preload
    const EntryWindowsOptions options = {
        .legend_lines = std::span(kLegend).first(static_cast<std::size_t>(c.legend_lines)),
        .main_rows = c.main_rows};
    const std::optional<EntryWindows> windows =
        open_entry_screen(*program, 4, kProgramDrive, options);
    ASSERT_TRUE(windows.has_value());
    EXPECT_EQ(term.keys_left(), 0u);
    expect_entry_keys();
    EXPECT_EQ(windows->before, before);

    show_date_windows(*program, *windows);
    const ScreenBuffer& s = kit.compose();
    EXPECT_EQ(s.row_text(0), "╔" + repeated("═", 78) + "╗");
    EXPECT_EQ(s.row_text(1, 0, 80),
              "║Preload Data -NO-" + std::string(43, ' ') + "HI/LO Notice -ON- ║");
    EXPECT_EQ(s.row_text(c.main_rows + 1), "╚" + repeated("═", 78) + "╝");
    for (int r = 25 - c.legend_lines; r < 25; ++r) EXPECT_EQ(s.row_text(r), kLegendRow) << r;
    // Column 2 is the E of ENTER, after the cell's leading space and the space that begins its
    // text.
    EXPECT_EQ(s.attr_at(25 - c.legend_lines, 2), kit.attr_of(13));  // a key name

    hide_date_windows(kit, *windows);
    close_entry_screen(kit, *windows);
    EXPECT_EQ(kit.current_window(), before);
    // The window underneath shows again where the legend was.
    EXPECT_EQ(kit.compose().row_text(24), "╚" + repeated("═", 78) + "╝");
    // Each pass opens its own window underneath, so it is closed here before the next case.
    kit.window_close(before);
  }
}

TEST_F(EntryScreenTest, LeavingTheFirstDateSelectionOpensNothing) {
  const WindowId before = open_main_window();
  term.push({keys::kEsc, keys::kEnter});
  const EntryWindowsOptions options = {.legend_lines = kLegend, .main_rows = 20};
  EXPECT_FALSE(open_entry_screen(*program, 4, kProgramDrive, options).has_value());
  EXPECT_EQ(term.keys_left(), 0u);
  // The keys and the record override are set even when no windows come back, so a caller cannot
  // take an empty result to mean that nothing changed.
  expect_entry_keys();
  EXPECT_EQ(kit.current_window(), before);
  EXPECT_FALSE(ever_seen(" PRELOAD DATA? "));
}

TEST_F(EntryScreenTest, DatesFollowOneAnotherUntilTheSelectionIsLeft) {
  std::vector<std::string> dates;
  // Two more dates after the first, then Esc and Enter: save and leave.
  term.push({'0', '3', '1', '6', '9', '1', keys::kEnter, keys::kEnter, keys::kEsc, keys::kEnter});
  // The first call comes before any key is read, with the fixture's 03/15/91. The six digits and
  // Enter give 03/16/91, and the next Enter alone accepts the date shown, so the same date is
  // visited twice.
  for_each_entry_date(*program, 4, kProgramDrive, [&] { dates.push_back(program->sldatef); });
  EXPECT_EQ(dates, (std::vector<std::string>{"03/15/91", "03/16/91", "03/16/91"}));
  EXPECT_EQ(term.keys_left(), 0u);
}

}  // namespace
}  // namespace norbix::testing
