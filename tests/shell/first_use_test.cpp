// What a new user is told where the program used to leave them guessing:
// the variable behind a drive letter, the missing data files, the end
// after CREATE DATA FILES, and a date the calendar refuses.
#include "shell/first_use.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/file_access.h"
#include "shell/program_fixture.h"
#include "shell/select_entry_date.h"
#include "shell/startup.h"
#include "text/cp437.h"

namespace norbix::testing {
namespace {

// `text` with blanks up to `width` characters.
std::string pad(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

class FirstUseTest : public ProgramTest {
 protected:
  FirstUseTest() { main = open_main_window(); }
  WindowId main = -1;
};

TEST_F(FirstUseTest, ADriveThatIsNotReadySaysWhichVariableToSet) {
  const std::filesystem::path missing = data.path() / "floppy";
  program->drive_dirs = {"", missing, "", ""};
  const struct {
    const char* what;
    int drive;
    Lines hint;
  } cases[] = {
      {"unset",
       1,
       {pad("  NORBIX_DRIVE_A is not set: set it to the", 43),
        pad("  directory that stands for drive A:,", 43), pad("  then start Norbix again.", 43)}},
      {"no such directory",
       2,
       {pad("  NORBIX_DRIVE_B names no directory:", 43), pad("  " + cp437::fit_end(missing.string(), 39), 43),
        pad("  Make it, or set NORBIX_DRIVE_B anew.", 43)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    term.push(' ');
    critical_error_handler(*program, c.drive);
    const ScreenBuffer& s = seen().back();
    // The box the program always had, unchanged, and the hint under it.
    EXPECT_EQ(s.row_text(11, 18, 43), std::string("             Drive ") +
                                          static_cast<char>('A' + c.drive - 1) +
                                          " is not ready.         ");
    EXPECT_EQ(s.row_text(14, 18, 43), "         then hit any key to continue:     ");
    EXPECT_EQ(screen_rows(s, 18, 20, 18, 43), c.hint);
    EXPECT_EQ(s.attr_at(18, 18), kit.attr_of(8));
    EXPECT_EQ(s.row_text(17, 17, 1), "╔");
    // Both boxes are gone afterwards and the caller's window is current.
    EXPECT_TRUE(program->crit_error_flag);
    EXPECT_EQ(kit.current_window(), main);
    EXPECT_EQ(kit.compose().row_text(18, 18, 20), std::string(20, ' '));
  }
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(FirstUseTest, AnEntryScreenWithoutDataFilesSaysHowToMakeThem) {
  // The master image as "2. OPEN NEW FILE" leaves it: empty.
  program->pty = store::MasterImage{};
  ASSERT_TRUE(data_files_missing(*program));
  term.push(' ');
  EXPECT_EQ(select_entry_date(*program, 4, kProgramDrive), EntryDateChoice::kLeft);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(screen_rows(seen().back(), 9, 17, 13, 54),
            (Lines{
                "                                                      ",
                "  There are no data files on this drive yet.          ",
                "  To make them, choose EXIT/MISC, then                ",
                "  3. CREATE DATA FILES.  Norbix ends after that;      ",
                "  start it again to enter your data.                  ",
                "                                                      ",
                "  Press any key to return to the menu.                ",
                "══════════════════════════════════════════════════════",
                "                                                      ",
            }));
  EXPECT_FALSE(ever_seen("Data Entry Date:"));
  EXPECT_TRUE(files.log().empty());
  EXPECT_EQ(kit.current_window(), main);
}

TEST_F(FirstUseTest, DataFilesAreThereOnceCreated) {
  program->pty = master_starting("03/05/91");
  EXPECT_FALSE(data_files_missing(*program));
  // A created master whose name list was damaged later is not "new": it
  // goes the way of a damaged file, not to CREATE DATA FILES.
  store::master_fields(program->pty).set_monthly_file_name(0, "x.dat");
  EXPECT_FALSE(data_files_missing(*program));
  // Nor is one cut short: the mark and the names at its end read as zeros,
  // the rest is there.
  const store::MasterImage whole = master_starting("03/05/91");
  program->pty = store::MasterImage{};
  std::copy_n(whole.bytes.begin(), 30000, program->pty.bytes.begin());
  EXPECT_FALSE(data_files_missing(*program));
}

TEST_F(FirstUseTest, ADateTheCalendarRefusesRingsAndSaysWhyUntilTheNextKey) {
  program->pty = master_starting("03/05/91");
  const struct {
    const char* typed;
    const char* why;
  } cases[] = {
      {"023091", "02/30/91 is no date: FEB 91 has 28 days."},
      {"130191", "13/01/91 is no date: months run from 01 to 12."},
      {"030091", "03/00/91 is no date: days start at 01."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    term.type(c.typed);
    term.push(keys::kEnter);
    term.push(keys::kEsc);  // leaves the field, with the date it opened with
    const int bells = term.bells();
    program->today_text = "03/05/91";
    confirm_today_date(*program, main);
    EXPECT_EQ(term.keys_left(), 0u);
    // The screen the Esc was typed on.
    const ScreenBuffer& s = seen().back();
    EXPECT_EQ(term.bells(), bells + 1);
    // On a blank row under the field, until the key; the active months
    // on the foot row stay as they are.
    EXPECT_EQ(s.row_text(19, 1, 78), pad("  " + std::string(c.why), 78));
    EXPECT_EQ(s.attr_at(19, 3), kit.attr_of(kit.form_settings().colours[2]));
    EXPECT_EQ(s.row_text(23, 24, 32), " DEC 90  JAN 91  FEB 91  MAR 91 ");
    EXPECT_EQ(s.row_text(17, 28, 22), "TODAY'S DATE: 03/05/91");
    EXPECT_EQ(program->today_text, "03/05/91");
    EXPECT_EQ(kit.compose().row_text(23, 24, 32), " DEC 90  JAN 91  FEB 91  MAR 91 ");
  }
}

}  // namespace
}  // namespace norbix::testing
