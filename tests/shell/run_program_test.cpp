#include "shell/run_program.h"

#include <gtest/gtest.h>

#include "shell/program_fixture.h"

namespace norbix::testing {
namespace {

// What the user looks at: the top-most thing on the screen.
std::string screen_name(const ScreenBuffer& s) {
  auto shows = [&s](const char* text) {
    for (int r = 0; r < ScreenBuffer::kRows; ++r) {
      if (s.row_text(r).find(text) != std::string::npos) return true;
    }
    return false;
  };
  if (shows("Are yoy sure you want to exit?")) return "exit?";
  if (shows("Unable to open or find a file for reading.")) return "open-popup";
  if (shows("PLEASE VERIFY THE DATE!")) return "verify";
  if (shows("Predates your most recent")) return "predates";
  if (shows("This installation procedure")) return "create-warning";
  if (shows("Data Drive Selection")) return "drive";
  if (shows("TODAY'S DATE:")) return "date";
  if (shows("**** MAIN MENU. ****")) return "menu";
  if (shows("**** A Few Basic Thoughts ****")) return "thoughts";
  if (shows("Welcome to")) return "welcome";
  return "?";
}

class RunProgramTest : public ProgramTest {
 protected:
  std::vector<std::string> screens_seen() const {
    std::vector<std::string> out;
    for (const ScreenBuffer& s : seen()) out.push_back(screen_name(s));
    return out;
  }
};

TEST_F(RunProgramTest, TheScreenCycle) {
  put_master_file(master_starting("01/15/90"));
  term.push({' ',           // welcome
             keys::kEsc,    // thoughts: back to the welcome screen
             ' ', ' ',      // welcome, thoughts
             keys::kEsc,    // the drive pop-up: back to thoughts
             ' ',           // thoughts
             keys::kEnter,  // the drive pop-up: current drive, fty.dat read
             keys::kEnter,  // today's date accepted
             keys::kLeft, keys::kEnter, keys::kCtrlF10});
  EXPECT_EQ(run_program(*program, {}), 0);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(screens_seen(),
            (std::vector<std::string>{"welcome", "thoughts", "welcome", "thoughts", "drive",
                                      "thoughts", "drive", "date", "menu", "menu", "exit?"}));
  EXPECT_TRUE(term.restored());
  EXPECT_FALSE(anything_written());
  EXPECT_EQ(program->actfile, kNoFile);
}

TEST_F(RunProgramTest, TheMainWindowAndTheStartUpSettings) {
  put_master_file(master_starting("01/15/90"));
  kit.colour_slot_set(5, 0x11);
  kit.form_settings().finish_keys[0] = keys::kF9;
  kit.form_settings().finish_keys[1] = keys::kF9;
  program->hilo_notice_off = true;
  program->exit_code = 7;
  program->crit_error_flag = true;
  program->master_dirty = 1;
  program->actfile = 2;
  term.push({' ', ' ', keys::kEnter, keys::kF10, keys::kLeft, keys::kEnter, keys::kCtrlF10});
  EXPECT_EQ(run_program(*program, {}), 0);
  EXPECT_EQ(term.keys_left(), 0u);  // F10 finished the date form
  EXPECT_EQ(kit.attr_of(5), 0x40);
  EXPECT_FALSE(program->hilo_notice_off);
  EXPECT_FALSE(program->crit_error_flag);
  EXPECT_FALSE(anything_written());  // master_dirty and actfile started afresh
  const ScreenBuffer& s = seen()[0];
  EXPECT_EQ(
      s.row_text(0, 0, 80), "╔" + [] {
        std::string line;
        for (int i = 0; i < 78; ++i) line += "═";
        return line;
      }() + "╗");
  EXPECT_EQ(s.row_text(24, 0, 1), "╚");
  EXPECT_EQ(s.attr_at(0, 0), kit.attr_of(13));
  EXPECT_EQ(s.attr_at(1, 1), kit.attr_of(1));
}

TEST_F(RunProgramTest, TodaysDateHasATwoDigitYear) {
  clock_year = 2026;
  put_master_file(master_starting("01/01/26"));
  term.push({' ', ' ', keys::kEnter, keys::kEnter, keys::kLeft, keys::kEnter, keys::kCtrlF10});
  run_program(*program, {});
  EXPECT_EQ(seen()[3].row_text(17, 28, 22), "TODAY'S DATE: 01/15/26");
  EXPECT_EQ(program->today_text, "01/15/26");
  EXPECT_EQ(program->sldatef, "01/15/26");
  EXPECT_EQ(program->today_year, 26);
}

TEST_F(RunProgramTest, AFreshDataDirectory) {
  term.push({' ', ' ', keys::kEnter, keys::kDown, keys::kEnter,  // 2. OPEN NEW FILE
             keys::kEnter,  // the date (later than the empty image's month 0)
             keys::kEnter,  // confirmed
             keys::kLeft, keys::kEnter, keys::kCtrlF10});
  EXPECT_EQ(run_program(*program, {}), 0);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(screens_seen(),
            (std::vector<std::string>{"welcome", "thoughts", "drive", "open-popup", "open-popup",
                                      "date", "verify", "menu", "menu", "exit?"}));
  ASSERT_TRUE(exists("fty.dat"));
  EXPECT_TRUE(file_bytes("fty.dat").empty());  // created, and left alone at EXIT
}

TEST_F(RunProgramTest, CreateDataFilesEndsWith111InEveryCase) {
  const struct {
    const char* what;
    std::vector<Key> keys;  // from the warning screen on
    bool created;
  } cases[] = {
      {"Esc on the warning", {keys::kEsc}, false},
      {"Esc at the final step", {keys::kCtrlF10, keys::kF10, keys::kEsc}, false},
      // The last key closes the notice that the program ends.
      {"files created", {keys::kCtrlF10, keys::kF10, keys::kCtrlF10, ' '}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    program->main_menu_bar = 0;  // each case is a new run
    put_master_file(master_starting("01/15/90"));
    term.push({' ', ' ', keys::kEnter, keys::kEnter,                   // to the menu
               keys::kLeft, keys::kDown, keys::kDown, keys::kEnter});  // 3. CREATE DATA FILES
    for (const Key k : c.keys) term.push(k);
    EXPECT_EQ(run_program(*program, {}), 111);
    EXPECT_EQ(term.keys_left(), 0u);
    EXPECT_EQ(exists("f1.dat"), c.created);
    if (c.created) {
      EXPECT_EQ(file_bytes("fty.dat"), bytes_of(program->pty));
    } else {
      EXPECT_EQ(file_bytes("fty.dat"), bytes_of(master_starting("01/15/90")));
    }
  }
}

TEST_F(RunProgramTest, ChangeDiskDriveThenEscEndsAtTheBasicThoughts) {
  TempDir drive_a;
  program->drive_dirs[0] = drive_a.path();
  put_master_file(master_starting("01/15/90"));
  write_bytes(drive_a.path() / "fty.dat", bytes_of(master_starting("06/15/90")));
  term.push({' ', ' ', keys::kEnter, keys::kEnter, keys::kLeft, keys::kDown,
             keys::kEnter,               // 2. CHANGE DISK DRIVE
             keys::kEsc,                 // Esc on the drive pop-up
             ' ',                        // A Few Basic Thoughts
             keys::kDown, keys::kEnter,  // drive A:
             keys::kEnter,               // today's date: JAN before JUN
             'x',                        // refused with the explanation
             keys::kEsc,                 // leave the field as it is
             keys::kEnter,               // the menu is back on EXIT/MISC: 1. EXIT
             keys::kCtrlF10});
  EXPECT_EQ(run_program(*program, {}), 0);
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_EQ(screens_seen(),
            (std::vector<std::string>{"welcome", "thoughts", "drive", "date", "menu", "menu",
                                      "menu", "drive", "thoughts", "drive", "drive", "date",
                                      "predates", "date", "menu", "exit?"}));
  EXPECT_EQ(program->data_drive, 1);
  EXPECT_EQ(store::master_fields(program->pty).current_month(), 6);
  EXPECT_FALSE(anything_written());
}

}  // namespace
}  // namespace norbix::testing
