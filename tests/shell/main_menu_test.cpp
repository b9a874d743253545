/*
 * Runs the main menu against a scripted keyboard and checks the value it returns, the screens it
 * drew, the screen functions it called and whether fty.dat was written. A test queues its keys
 * first and then makes one blocking call, so the script must hold the keys that end that call as
 * well as those under test. The fixture leaves the same JAN 90 master image in memory and on disk;
 * a test that asks about writing makes the two differ beforehand. Menu position, loaded file and
 * dirty flag live in the Program and carry over from one call to the next.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "shell/program_fixture.h"

namespace norbix::testing {
namespace {

// The base class has already set up the terminal, the kit and the program when this constructor
// runs, so it can open the window and fill the master at once.
class MainMenuTest : public ProgramTest {
 protected:
  MainMenuTest() {
    main = open_main_window();
    program->pty = master_starting("01/15/90");
    put_master_file(program->pty);
  }

  // A table whose screens only note that they were called.
  ScreenTable recording_screens() {
    // The table's functions capture the fixture through this, so the table must not outlive the
    // test. The names are string literals, which makes capturing the bare pointer sufficient.
    ScreenTable t;
    auto with_args = [this](const char* name) {
      return [this, name](Program& p, int months, int drive) {
        // Arguments become part of the recorded text, for example "aerobic(4,3)", so one
        // comparison of the list covers order, target and parameters.
        calls.push_back(std::string(name) + "(" + std::to_string(months) + "," +
                        std::to_string(drive) + ")");
        EXPECT_EQ(&p, program.get());
      };
    };
    auto plain = [this](const char* name) {
      return [this, name](Program&) { calls.push_back(name); };
    };
    t.aerobic = with_args("aerobic");
    t.bodybuilding = with_args("bodybuilding");
    t.physical = with_args("physical");
    t.display_mode = plain("display_mode");
    t.analysis = plain("analysis");
    t.chart_setup = with_args("chart_setup");
    t.exercise_lists = plain("exercise_lists");
    return t;
  }

  // From whichever bar the menu opens on: Esc (the menu comes back on the
  // first bar), EXIT/MISC, 1. EXIT, Ctrl-F10.
  void push_exit() { term.push({keys::kEsc, keys::kLeft, keys::kEnter, keys::kCtrlF10}); }

  WindowId main = -1;
  std::vector<std::string> calls;
};

TEST_F(MainMenuTest, ActiveMonthsOldestFirst) {
  // Dots fill both rows first, so the comparison shows exactly which cells the call paints over
  // and which it leaves alone.
  kit.print_at(main, 21, 0, std::string(78, '.'));
  kit.print_at(main, 22, 0, std::string(78, '.'));
  // Row 21 and column 23 count inside the bordered window, which puts them at screen row 22 and
  // column 24. The month line fills columns 24..55, and the wider heading starts four columns
  // further left, at 20.
  show_active_months(*program, main, 21, 23);
  // No key is awaited here, so nothing enters the terminal's history and the screen has to be
  // composed directly.
  const ScreenBuffer& s = kit.compose();
  EXPECT_EQ(screen_rows(s, 22, 23, 1, 78),
            (Lines{
                "...................  Your four (4) Active Monthly Files.  ...................."
                "",
                "....................... OCT 89  NOV 89  DEC 89  JAN 90 ......................."
                "",
            }));
  EXPECT_EQ(colour_marks(s, kit, 22, 19, 41, {{16, 'H'}, {1, '.'}}),
            "." + std::string(39, 'H') + ".");
  EXPECT_EQ(colour_marks(s, kit, 23, 23, 34, {{3, 'm'}, {1, '.'}}),
            "." + std::string(32, 'm') + ".");
}

TEST_F(MainMenuTest, BarMenuResults) {
  // A result is the bar's number from 1 times 100 plus the item's number, while start_bar counts
  // from 0: bar 3 with its first item gives 401. Up from the first item and Left from the first
  // bar wrap round, giving 103 and 401. A digit only moves the highlight, so '2' still needs
  // Enter. Esc gives 0.
  const struct {
    int start_bar;
    std::initializer_list<Key> keys;
    int result;
  } cases[] = {
      {0, {keys::kEnter}, 101},
      {0, {keys::kDown, keys::kEnter}, 102},
      {0, {keys::kUp, keys::kEnter}, 103},
      {0, {keys::kRight, keys::kEnter}, 201},
      {0, {keys::kRight, keys::kDown, keys::kEnter}, 202},
      {0, {keys::kRight, keys::kRight, keys::kEnter}, 301},
      {0, {keys::kLeft, keys::kEnter}, 401},
      {0, {keys::kLeft, '2', keys::kEnter}, 402},
      {0, {keys::kLeft, keys::kUp, keys::kEnter}, 403},
      {0, {keys::kEsc}, 0},
      {3, {keys::kEnter}, 401},
      {1, {keys::kDown, keys::kEnter}, 202},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    term.push(c.keys);
    EXPECT_EQ(main_bar_menu(kit, c.start_bar), c.result);
  }
  // The bar at screen row 12, column 10.
  EXPECT_EQ(seen()[0].row_text(12, 10, 52), "  UPDATE RECORDS   DATA ANALYSIS   SETUP  EXIT/MISC ");
}

TEST_F(MainMenuTest, MenuScreen) {
  push_exit();
  // An empty table is enough, because the queued keys go straight to the exit.
  run_main_menu(*program, main, {});
  const ScreenBuffer& s = seen()[0];
  EXPECT_EQ(screen_rows(s, 3, 9, 10, 59),
            (Lines{
                "                   **** MAIN MENU. ****                    ",
                "  Select your category from the horizontal row using the   ",
                "  ←(left) and →(right) arrow keys. Then select the desired ",
                "  category from the vertical row using ↑(up) and ↓(down)   ",
                "  keys or enter the number of the desired selection.       ",
                "  When you have the cursor(highlighted area) on the choice ",
                "  you want, then, hit the ENTER (carriage return) key.     ",
            }));
  EXPECT_EQ(s.attr_at(3, 10), kit.attr_of(16));
  EXPECT_EQ(s.attr_at(4, 10), kit.attr_of(3));
  EXPECT_EQ(s.row_text(23, 25, 30), "OCT 89  NOV 89  DEC 89  JAN 90");
}

TEST_F(MainMenuTest, DispatchAndTheBarRemembered) {
  // Seven choices lead to eight calls, so the expected list is not one entry per choice.
  term.push({keys::kRight, keys::kEnter,                // 201 display charts
             keys::kDown, keys::kEnter,                 // the menu opens on DATA ANALYSIS: 202
             keys::kEsc,                                // Esc: the menu comes back on the first bar
             keys::kEnter,                              // 101
             keys::kDown, keys::kEnter,                 // 102 (UPDATE RECORDS again)
             keys::kUp, keys::kEnter,                   // 103
             keys::kRight, keys::kRight, keys::kEnter,  // 301
             keys::kEnter,                              // 301 again: SETUP remembered
             keys::kRight, keys::kEnter, keys::kCtrlF10});  // EXIT/MISC / 1. EXIT
  // This is the 3 in the expected argument lists.
  program->data_drive = 3;
  EXPECT_EQ(run_main_menu(*program, main, recording_screens()), MenuExit::kEnd);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "display_mode",
                       "analysis",
                       "chart_setup(4,3)",
                       "aerobic(4,3)",
                       "bodybuilding(4,3)",
                       "physical(4,3)",
                       "exercise_lists",
                       "exercise_lists",
                   }));
  // A key left over would mean the menu ended before the script did.
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(MainMenuTest, AfterChangeDiskDriveTheMenuOpensOnTheBarUsedLast) {
  // The second run starts with a plain Enter. Had the bar been forgotten, that Enter would choose
  // 101 and record a call, which is why the list must stay empty.
  term.push({keys::kLeft, '2', keys::kEnter});  // EXIT/MISC / 2. CHANGE DISK DRIVE
  EXPECT_EQ(run_main_menu(*program, main, recording_screens()), MenuExit::kChangeDrive);
  // Back from the drive selection: Enter takes 1. EXIT of EXIT/MISC.
  term.push({keys::kEnter, keys::kCtrlF10});
  EXPECT_EQ(run_main_menu(*program, main, recording_screens()), MenuExit::kEnd);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(MainMenuTest, ItemsWithoutAScreenReturnToTheMenu) {
  // Choices without a function must not end the loop. push_exit then works from any bar, since it
  // begins with Esc.
  term.push({keys::kEnter, keys::kRight, keys::kEnter, keys::kRight, keys::kDown, keys::kEnter});
  push_exit();
  EXPECT_EQ(run_main_menu(*program, main, {}), MenuExit::kEnd);
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(MainMenuTest, AfterAScreenTheMainWindowIsCurrentAgain) {
  ScreenTable t;
  // Successful opens return ids from 0 up, so -1 can't match the main window if the second screen
  // never runs.
  WindowId seen_current = -1;
  t.aerobic = [&](Program&, int, int) {
    // A screen that leaves another window current.
    const WindowId other = kit.window_open(3, 3, 2, 1);
    kit.window_close(other);
  };
  t.bodybuilding = [&](Program&, int, int) { seen_current = kit.current_window(); };
  term.push({keys::kEnter, keys::kDown, keys::kEnter});
  push_exit();
  run_main_menu(*program, main, t);
  EXPECT_EQ(seen_current, main);
}

TEST_F(MainMenuTest, ExitConfirmation) {
  // Other keys are ignored; Esc goes back to the menu.
  term.push({keys::kLeft, keys::kEnter, keys::kEnter, 'y', keys::kF10, keys::kEsc});
  push_exit();
  // A nonzero start value makes the 0 checked below prove that leaving sets the code.
  program->exit_code = 5;
  EXPECT_EQ(run_main_menu(*program, main, {}), MenuExit::kEnd);
  EXPECT_EQ(program->exit_code, 0);
  EXPECT_EQ(term.keys_left(), 0u);
  const ScreenBuffer* box = first_seen(10, 10, "              Are yoy sure you want to exit?");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(screen_rows(*box, 9, 15, 10, 61),
            (Lines{
                "                                                             ",
                "              Are yoy sure you want to exit?                 ",
                "                                                             ",
                "              If not Press -ESC- to Go Back!                 ",
                "                           -or-                              ",
                "  To EXIT hold the -Ctrl- key down while depressing -F10- !  ",
                "                                                             ",
            }));
  EXPECT_EQ(colour_marks(*box, kit, 9, 9, 63, {{10, 'c'}, {1, '.'}}),
            "." + std::string(61, 'c') + ".");
  EXPECT_FALSE(kit.cursor_visible());
  // After Esc the menu screen was drawn again.
  const std::size_t esc_at = 6;  // the key request after the confirmation's Esc
  ASSERT_GT(seen().size(), esc_at);
  EXPECT_EQ(seen()[esc_at].row_text(3, 29, 20), "**** MAIN MENU. ****");
}

TEST_F(MainMenuTest, ExitWritesTheMasterFileOnlyWhenItMayHaveChanged) {
  const struct {
    const char* what;
    std::int16_t actfile;
    std::int16_t dirty;
    bool written;
  } cases[] = {
      {"only menus viewed", kNoFile, 0, false},
      {"a monthly file loaded", 0, 0, true},
      {"the oldest monthly file loaded", 3, 0, true},
      {"chart setup or analysis visited", kNoFile, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_master_file(master_starting("01/15/90"));
    program->pty = master_starting("01/15/90");
    program->actfile = c.actfile;
    program->master_dirty = c.dirty;
    // A change in memory shows whether the file was written.
    store::master_fields(program->pty).set_preload_flag(1);
    push_exit();
    EXPECT_EQ(run_main_menu(*program, main, {}), MenuExit::kEnd);
    EXPECT_EQ(file_bytes("fty.dat") == bytes_of(program->pty), c.written);
    EXPECT_EQ(file_bytes("fty.dat").size(), store::tysize);
  }
}

TEST_F(MainMenuTest, ExitAfterOnlyViewingTouchesNoFile) {
  term.push({keys::kEnter, keys::kRight, keys::kRight, keys::kEnter});
  push_exit();
  run_main_menu(*program, main, {});
  // The fixture's own master file does not count: it is put on disk without passing through the
  // logged file system.
  EXPECT_FALSE(anything_written());
}

TEST_F(MainMenuTest, AFailedWriteAtExitEndsThroughTheErrorBox) {
  // A loaded file makes the exit write, and the write then meets the failing open.
  program->actfile = 0;
  files.fail(FsOp::kOpen, EACCES, {.file = "fty.dat"});
  // EXIT, Ctrl-F10, "2. ABORT" on the open pop-up, a key for the error box.
  term.push({keys::kLeft, keys::kEnter, keys::kCtrlF10, keys::kDown, keys::kEnter, ' '});
  try {
    run_main_menu(*program, main, {});
    // Reached only if no ProgramEnd was thrown, since that exception is the expected way out.
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_TRUE(ever_seen("Unable to open or find a file for writing."));
  EXPECT_TRUE(ever_seen("Error-Writing Disk Files!"));
  EXPECT_TRUE(ever_seen("Error code 14"));
}

TEST_F(MainMenuTest, ChangeDiskDrive) {
  const struct {
    std::int16_t actfile;
    std::int16_t dirty;
    bool written;
  } cases[] = {{kNoFile, 0, false}, {2, 0, true}, {kNoFile, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actfile * 10 + c.dirty);
    put_master_file(master_starting("01/15/90"));
    program->pty = master_starting("01/15/90");
    store::master_fields(program->pty).set_preload_flag(1);
    program->actfile = c.actfile;
    program->master_dirty = c.dirty;
    // The keys start with Left and no Esc, so they rely on the first bar. Without this reset the
    // second case would open on EXIT/MISC, and Left and Down would choose 302.
    program->main_menu_bar = 0;
    term.push({keys::kLeft, keys::kDown, keys::kEnter});
    EXPECT_EQ(run_main_menu(*program, main, {}), MenuExit::kChangeDrive);
    EXPECT_EQ(file_bytes("fty.dat") == bytes_of(program->pty), c.written);
    // Both reasons for a write are cleared, so the old drive's state does not trigger one for the
    // next drive.
    EXPECT_EQ(program->actfile, kNoFile);
    EXPECT_EQ(program->master_dirty, 0);
  }
}

TEST_F(MainMenuTest, AFailedWriteOnChangeDiskDriveEndsThroughTheErrorBox) {
  program->master_dirty = 1;
  files.fail(FsOp::kOpen, EACCES, {.file = "fty.dat"});
  term.push({keys::kLeft, keys::kDown, keys::kEnter, keys::kDown, keys::kEnter, ' '});
  EXPECT_THROW(run_main_menu(*program, main, {}), ProgramEnd);
  // The exit path reports 14 for the same failure, so the code tells the two callers apart.
  EXPECT_TRUE(ever_seen("Error code 13"));
}

TEST_F(MainMenuTest, AMenuWithoutWindowsEndsTheProgramInsteadOfSpinning) {
  // Uses up the windows with the smallest ones until an open returns a negative id, so the menu
  // can't open its own.
  while (kit.window_open(1, 1, 1, 0) >= 0) {
  }
  term.push({' ', ' '});  // the console error box and its special code
  try {
    run_main_menu(*program, main, {});
    ADD_FAILURE() << "the menu went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(term.keys_left(), 0u);
  EXPECT_NE(program->deferred_stderr.find("Memory-Error!"), std::string::npos);
  EXPECT_NE(program->deferred_stderr.find("Error message 12"), std::string::npos);
}

TEST_F(MainMenuTest, CreateDataFilesEndsWith111AndNoMasterWrite) {
  program->actfile = 1;                                           // would make EXIT write fty.dat
  term.push({keys::kLeft, keys::kUp, keys::kEnter, keys::kEsc});  // Esc on its warning
  EXPECT_EQ(run_main_menu(*program, main, {}), MenuExit::kEnd);
  // The return value is the same as for a normal exit; only this code tells the caller the
  // difference.
  EXPECT_EQ(program->exit_code, 111);
  EXPECT_FALSE(anything_written());
  EXPECT_TRUE(ever_seen(" This installation procedure is used to create data files for  "));
}

}  // namespace
}  // namespace norbix::testing
