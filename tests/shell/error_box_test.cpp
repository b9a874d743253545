/*
 * Puts error messages on a headless terminal and checks the text, the colours and how many keys
 * the user must strike. error_box() has two forms: a window, asked for with kErrorBoxWindow, and a
 * plain console print whose lines are also kept in deferred_stderr. The tests queue their keys
 * before the call, because it takes them before it returns, and then compare the screens that Rig
 * saved while a key was awaited. The last test covers end_program(), which leaves by throwing
 * ProgramEnd.
 */
#include "shell/error_box.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "shell/program.h"
#include "terminal/terminal_headless.h"

namespace norbix {
namespace {

// The callback holds this Rig's address, so a Rig must not be copied or moved. The kit is built
// from the terminal and the program from the kit, so these members must keep their order.
struct Rig {
  Rig() : kit(terminal, false), program(kit) {
    terminal.on_key_request = [this](HeadlessTerminal& t) { screens.push_back(t.screen()); };
  }
  HeadlessTerminal terminal;
  Kit kit;
  Program program;
  std::vector<ScreenBuffer> screens;  // one per key awaited
};

// Uses up every window the kit can make, so that the next one is refused.
void exhaust_windows(Kit& kit) {
  while (kit.window_open(1, 1, 1, 0) >= 0) {
  }
}

TEST(ErrorBox, WindowFormShowsFourLinesAndWaitsForExactlyOneKey) {
  Rig rig;
  // Two keys are queued and one must be left over: a box that took none or both would fail the
  // count below.
  rig.terminal.push({'a', 'b'});
  error_box(rig.program, "Error-Writing Disk Files!", "Check Disk and Drive, Then REBOOT!", 13,
            kErrorBoxWindow);
  EXPECT_EQ(rig.terminal.keys_left(), 1u);
  ASSERT_EQ(rig.screens.size(), 1u);
  const ScreenBuffer& s = rig.screens[0];
  // Inside: 7 x 40 at screen row 10, column 21; the lines at column 3.
  EXPECT_EQ(s.row_text(9, 20, 1), "╔");
  EXPECT_EQ(s.row_text(17, 61, 1), "╝");
  EXPECT_EQ(s.row_text(10, 21, 40), "   Error-Writing Disk Files!            ");
  EXPECT_EQ(s.row_text(11, 21, 40), std::string(40, ' '));
  EXPECT_EQ(s.row_text(12, 21, 40), "   Error code 13                        ");
  EXPECT_EQ(s.row_text(14, 21, 40), "   Check Disk and Drive, Then REBOOT!   ");
  EXPECT_EQ(s.row_text(16, 21, 40), "   Strike any key to cont.              ");
  EXPECT_EQ(s.row_text(18, 21, 40), std::string(40, ' '));  // no eighth row
  EXPECT_EQ(s.attr_at(12, 24), 0x40);                       // colour 5: black on red
  EXPECT_EQ(s.attr_at(9, 20), 0x40);                        // the border too
  // Closed afterwards, with no window current.
  EXPECT_EQ(rig.kit.compose().row_text(16, 21, 40), std::string(40, ' '));
  EXPECT_EQ(rig.kit.current_window(), -1);
  EXPECT_TRUE(rig.program.deferred_stderr.empty());
}

TEST(ErrorBox, ConsoleFormPrintsLikeAConsoleAndKeepsTheLinesForStandardError) {
  Rig rig;
  rig.terminal.push({'a', 'b'});
  error_box(rig.program, "Memory-Error!", "Check CPU/Memory, Then REBOOT!", 10, 1);
  EXPECT_EQ(rig.terminal.keys_left(), 1u);
  ASSERT_EQ(rig.screens.size(), 1u);
  const ScreenBuffer& s = rig.screens[0];
  EXPECT_EQ(s.row_text(0), std::string(80, ' '));
  EXPECT_EQ(s.row_text(1, 0, 16), " Memory-Error!  ");
  EXPECT_EQ(s.row_text(2, 0, 18), " Error message 10 ");
  EXPECT_EQ(s.row_text(3, 0, 33), " Check CPU/Memory, Then REBOOT!  ");
  EXPECT_EQ(s.row_text(4), std::string(80, ' '));
  EXPECT_EQ(s.row_text(5, 0, 30), " Strike any key to continue!  ");
  EXPECT_EQ(s.attr_at(1, 1), 0x07);
  // The newlines give the same rows as the screen: the first leaves row 0 blank, and the double
  // one after the second text leaves row 4 blank.
  EXPECT_EQ(rig.program.deferred_stderr,
            "\n Memory-Error! \n Error message 10\n Check CPU/Memory, Then REBOOT! \n\n Strike "
            "any key to continue!\n");
}

TEST(ErrorBox, ConsoleFormWithTheSpecialCodeWaitsForASecondKey) {
  Rig rig;
  rig.terminal.push({'a', 'b', 'c'});
  // The last argument is the special code. Its line appears only after the first key: row 6 is
  // blank on the first screen and filled on the second, so two of the three keys are used.
  error_box(rig.program, "Memory-Error!", "Check CPU/Memory, Then REBOOT!", 12, 1, 65533u);
  EXPECT_EQ(rig.terminal.keys_left(), 1u);
  ASSERT_EQ(rig.screens.size(), 2u);
  EXPECT_EQ(rig.screens[0].row_text(6), std::string(80, ' '));
  EXPECT_EQ(rig.screens[1].row_text(5, 0, 28), " Strike any key to continue!");
  EXPECT_EQ(rig.screens[1].row_text(6, 0, 20), " Special Code 65533 ");
  EXPECT_NE(rig.program.deferred_stderr.find("continue!\n Special Code 65533\n"),
            std::string::npos);
}

TEST(ErrorBox, RefusedWindowFallsBackToTheConsoleForm) {
  Rig rig;
  exhaust_windows(rig.kit);
  rig.terminal.push('a');
  // The window form is asked for, but the text comes out as "Error message 122", the console
  // wording; the window form says "Error code".
  error_box(rig.program, "Error-Reading Disk Files!", "Check Disk and Drive, Then REBOOT!", 122,
            kErrorBoxWindow);
  EXPECT_EQ(rig.terminal.keys_left(), 0u);
  ASSERT_EQ(rig.screens.size(), 1u);
  EXPECT_EQ(rig.screens[0].row_text(1, 0, 28), " Error-Reading Disk Files!  ");
  EXPECT_EQ(rig.screens[0].row_text(2, 0, 19), " Error message 122 ");
  EXPECT_NE(rig.program.deferred_stderr.find("Error message 122"), std::string::npos);
}

TEST(ErrorBox, EndProgramEndsWithTheStatusExitCodeHolds) {
  Rig rig;
  rig.program.exit_code = 111;
  try {
    end_program(rig.program);
    FAIL() << "end_program returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 111);
  }
}

}  // namespace
}  // namespace norbix
