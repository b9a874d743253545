// The SELECT CHARTS/GRAPHS screen as a whole: its main window, the chart
// number and letter steps, leaving with the write of fty.dat, and damaged
// chart bytes.
#include "charts/chart_setup.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "chart_setup_fixture.h"
#include "shell/file_access.h"

namespace norbix::testing {
namespace {

using K = Key;
// Runs the whole charts screen from opening to exit and checks the main window, the number and
// letter steps, the slot bytes and the file written on leaving. Keys are pushed before the screen
// runs, and a mark picks the key request whose screen is inspected later. The two tests in which
// the program ends call select_charts directly, so that they can catch ProgramEnd; the others use
// run(). Window rows 3 to 6 show slots A to D of the current chart, and row 4 also holds the chart
// number.
constexpr K kEnter = keys::kEnter;
constexpr K kEsc = keys::kEsc;
constexpr K kF10 = keys::kF10;
constexpr K kUp = keys::kUp;
constexpr K kDown = keys::kDown;
constexpr K kRight = keys::kRight;

// Gives these tests a suite name of their own; all the set-up comes from ChartSetupTest.
class ChartSetup : public ChartSetupTest {};

TEST_F(ChartSetup, AnEmptyChartShowsOnlyTheLettersInTheMainWindow) {
  // Taken before any key is pushed, so it names the first screen, shown while the chart number is
  // asked for.
  const std::size_t at = mark();
  keys({kEsc});
  run();

  const Lines expected = {
      at_cols({{29, " SELECT CHARTS/GRAPHS"}}),
      "",
      at_cols({{6, "Chart/Graph No.    Parameters               Subcategory"}}),
      at_cols({{22, "A."}}),
      at_cols({{10, "1"}, {22, "B."}}),
      at_cols({{22, "C."}}),
      at_cols({{22, "D."}}),
      "",
      std::string(21, ' ') + " ↑↓→← To Highlight " + " " + " ENTER To Accept   " + " " +
          "  F10 = Finished",
      "",
      "  This form is used to assign and group together parameters for Charts/",
      "  Graphs (CG). Each CG will plot up to 4 parameters. There can be 50 CG's.",
      "",
      "  First, enter the CG no. (1-50) assignment. Next select the CG parameter",
      "  (A,B,C,D) assignment using ↑↓. Then -ENTER- to advance to the next",
      "  level.",
      "",
      "  Following levels will allow selecting from Physical Measurements, Aerobics,",
      "  or Bodybuilding lists. Then, for Aerobics and Bodybuilding it will be",
      "  necessary to assign a subcategory, e.g., running requires identifying",
      "  Calories, Distance, etc. Lastly, Scale Factors are assigned.",
      "  It is only necessary to go through this procedure when changes are desired.",
      "",
  };
  EXPECT_EQ(lines(at, 0, 22), expected);

  // From here row_text and attr_at count screen cells, not window cells. The border takes screen
  // rows 0 and 24, which leaves the 23 inside rows compared above.
  const ScreenBuffer& s = screen(at);
  EXPECT_EQ(s.row_text(0, 0, 3), "┌──");
  EXPECT_EQ(s.row_text(0, 77, 3), "──┐");
  EXPECT_EQ(s.row_text(24, 0, 2), "└─");
  EXPECT_EQ(s.row_text(24, 79, 1), "┘");
  EXPECT_EQ(s.attr_at(0, 0), kMarkAttr);
  EXPECT_EQ(attr(at, 0, 29), kTitleAttr);
  EXPECT_EQ(attr(at, 0, 50), kTitleAttr);
  // The legend's key names in colour 13.
  EXPECT_EQ(marks(at, 8, 21, 8), "MMMMMM..");
  // The current slot A in colour 13, the others plain.
  EXPECT_EQ(marks(at, 3, 22, 39), std::string(39, 'M'));
  EXPECT_EQ(marks(at, 4, 22, 39), std::string(39, '.'));
}

TEST_F(ChartSetup, ParameterLinesShowNamesAndShortLabels) {
  set_aerobic({"RUNNING", "ROWING"});
  set_bodybuilding({"BENCH PRESS"});
  // Physical names are built in, so item 21 needs no list. Slot B takes aerobic entry 1 with label
  // 6, CAL, and slot D bodybuilding entry 0 with label 2, WxR. Slot C is not set and must show its
  // letter alone.
  set_slot(7, 0, {1, 21, 0, 0, 0, 0, 0, 0});
  set_slot(7, 1, {2, 1, 6, 0, 0, 0, 0, 0});
  set_slot(7, 3, {3, 0, 2, 0, 0, 0, 0, 0});
  open_chart("7");
  const std::size_t at = mark();
  // The first Esc goes from the letter back to the number, the second leaves the screen.
  keys({kEsc, kEsc});
  run();

  EXPECT_EQ(lines(at, 3, 6), (Lines{
                                 at_cols({{22, "A. Heart Rate after 1 min."}}),
                                 at_cols({{8, "   7"}, {22, "B. ROWING"}, {53, "CAL"}}),
                                 at_cols({{22, "C."}}),
                                 at_cols({{22, "D. BENCH PRESS"}, {53, "WxR"}}),
                             }));
  // The accepted number in colour 13 at (4, 8).
  EXPECT_EQ(marks(at, 4, 8, 5), "MMMMM");
}

TEST_F(ChartSetup, RefusesChartNumbersOutsideOneToFifty) {
  // 0 and 51 lie just outside the range at either end.
  for (const char* typed : {"0", "51", "99"}) {
    SCOPED_TRACE(typed);
    // Marks index the history of the terminal in use, so a new terminal also needs its history
    // switched on and the push count back at 0.
    term = HeadlessTerminal();
    term.keep_history = true;
    pushed = 0;
    type(typed);
    keys({kEnter});
    // The popup waits for a key, so it is what the next key request shows. Enter closes it and the
    // number is asked for again.
    const std::size_t popup = mark();
    keys({kEnter});  // GO BACK
    const std::size_t back = mark();
    keys({kEsc});
    run();

    EXPECT_TRUE(shows(popup, "Error in the no. entered!"));
    EXPECT_TRUE(shows(popup, "Only 1 thru 50 allowed!"));
    EXPECT_EQ(program->entry_message, "Only 1 thru 50 allowed!");
    // The field shows the chart number it had, and no chart was taken.
    EXPECT_EQ(cells(back, 4, 8, 5), "  1  ");
    EXPECT_EQ(marks(back, 4, 8, 1), ".");
  }
}

TEST_F(ChartSetup, AcceptsTheEndsOfTheRange) {
  for (const char* typed : {"1", "50"}) {
    SCOPED_TRACE(typed);
    term = HeadlessTerminal();
    term.keep_history = true;
    pushed = 0;
    set_slot(50, 0, {1, 0, 0, 0, 0, 0, 0, 0});
    open_chart(typed);
    const std::size_t at = mark();
    keys({kEsc, kEsc});
    run();

    char expected[8];
    // The number is right-aligned in three cells with a blank on either side, five characters in
    // all.
    std::snprintf(expected, sizeof expected, " %3s ", typed);
    EXPECT_EQ(cells(at, 4, 8, 5), expected);
    const bool fifty = std::string(typed) == "50";
    EXPECT_EQ(line(at, 3), at_cols({{22, fifty ? "A. Body Weight" : "A."}}));
  }
}

TEST_F(ChartSetup, UpAndDownChooseTheLetterAndWrap) {
  set_slot(1, 0, {1, 0, 0, 0, 0, 0, 0, 0});  // physical: highlighted over 27 cells
  set_slot(1, 3, {2, 0, 0, 0, 0, 0, 0, 0});  // aerobic: over 39
  open_chart("1");
  const std::size_t on_a = mark();
  // Up from A wraps to D, and the Down after it wraps back to A.
  keys({kUp});
  const std::size_t on_d = mark();
  keys({kDown});
  const std::size_t back_on_a = mark();
  keys({kDown});
  const std::size_t on_b = mark();
  keys({kEsc, kEsc});
  run();

  // A physical parameter has no subcategory, so its bar stops short of that column. Columns 22 to
  // 48 are highlighted, and column 49 still has the colour 13 it got at the chart number step.
  EXPECT_EQ(marks(on_a, 3, 22, 28), std::string(27, 'H') + "M");
  EXPECT_EQ(marks(on_d, 3, 22, 39), std::string(39, '.'));
  EXPECT_EQ(marks(on_d, 6, 22, 39), std::string(39, 'H'));
  EXPECT_EQ(marks(back_on_a, 6, 22, 39), std::string(39, '.'));
  EXPECT_EQ(marks(back_on_a, 3, 22, 27), std::string(27, 'H'));
  EXPECT_EQ(marks(on_b, 3, 22, 39), std::string(39, '.'));
  EXPECT_EQ(marks(on_b, 4, 22, 39), std::string(39, 'H'));
  // Only one line is ever highlighted.
  EXPECT_EQ(marks(on_b, 5, 21, 41), std::string(41, '.'));
}

TEST_F(ChartSetup, EscAtTheLetterGoesBackToTheChartNumber) {
  open_chart("12");
  // Two Downs go from A to C, which is window row 5. Esc keeps that slot as the current one
  // instead of going back to A.
  keys({kDown, kDown, kEsc});
  const std::size_t at = mark();
  keys({kEsc});
  run();

  // The number field is back, the help text shows, and the last slot
  // chosen is marked in colour 13.
  EXPECT_EQ(cells(at, 4, 8, 5), " 12  ");
  EXPECT_EQ(line(at, 10).substr(0, 20), "  This form is used ");
  EXPECT_EQ(marks(at, 5, 22, 39), std::string(39, 'M'));
  EXPECT_EQ(marks(at, 3, 22, 39), std::string(39, '.'));
}

// Leaving from any step writes the whole master image to fty.dat, sets
// master_dirty and gives back the window that was current.
TEST_F(ChartSetup, LeavingFromEveryStepWritesTheMasterFile) {
  struct Case {
    const char* what;
    std::vector<K> script;
  };
  // Each Enter goes one step further. Right twice picks level 2, aerobic, which has a subcategory
  // step; Right once picks level 1, physical, whose item step leads straight to the scale limits.
  const std::vector<Case> cases = {
      {"Esc at the chart number", {kEsc}},
      {"F10 at the chart number", {kF10}},
      {"F10 at the letter", {'2', kEnter, kF10}},
      {"F10 at the level", {'2', kEnter, kEnter, kF10}},
      {"F10 at the item", {'2', kEnter, kEnter, kRight, kRight, kEnter, kF10}},
      {"F10 at the subcategory", {'2', kEnter, kEnter, kRight, kRight, kEnter, kEnter, kF10}},
      {"F10 at the scale limits", {'2', kEnter, kEnter, kRight, kEnter, kEnter, kF10}},
  };
  set_aerobic({"CYCLING"});
  put_master_file(program->pty);
  // Each case starts from this copy, since slot bytes stored by one script would change where the
  // next one starts. master_dirty goes back to 0 as well, so that every run has to set it anew.
  const store::MasterImage initial = program->pty;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    term = HeadlessTerminal();
    term.keep_history = true;
    program->pty = initial;
    program->master_dirty = 0;
    // A change the screen did not make: the write carries it too.
    store::master_fields(program->pty).set_first_name(c.what);
    // Gives the screen a current window to return to; it is closed after each case so that windows
    // don't pile up.
    const WindowId before = open_main_window();
    // The keys go straight to the terminal, as this test takes no marks and needs no push count.
    for (K k : c.script) term.push(k);
    run();

    // The file is compared with the image in memory as a whole, so writing just the chart bytes
    // would fail here.
    EXPECT_EQ(file_bytes("fty.dat"), bytes_of(program->pty));
    EXPECT_EQ(program->master_dirty, 1);
    EXPECT_EQ(kit.current_window(), before);
    kit.window_close(before);
  }
}

TEST_F(ChartSetup, TheLevelAndItemStoredBeforeF10AreSaved) {
  set_aerobic({"CYCLING", "SWIMMING"});
  open_chart("2");
  keys({kDown, kEnter});           // slot B
  keys({kRight, kRight, kEnter});  // AEROBIC EXERCISES
  keys({kRight, kEnter});          // SWIMMING
  keys({kF10});                    // at the subcategory
  run();

  // Each Enter stores its byte at once, 2 at the level and 1 at the item. F10 leaves before a
  // subcategory is accepted, so byte 2 stays 0.
  EXPECT_EQ(saved_slot(2, 1), (SlotBytes{2, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ChartSetup, AFailedWriteShowsErrorBox62AndEndsTheProgram) {
  // fty.dat has gone missing: the write's open fails and the user gives up.
  put_master_file(program->pty);
  std::filesystem::remove(data_file("fty.dat"));
  keys({kEsc});
  // The failed write asks what to do. Once 2 and Enter have picked ABORT, the box with code 62 is
  // what the next key request shows, and the last Enter closes it.
  type("2");  // 2. ABORT
  keys({kEnter});
  const std::size_t box = mark();
  keys({kEnter});

  // Starts at a value the test doesn't expect, so finding 0 also proves that ProgramEnd was
  // thrown.
  int status = -1;
  try {
    select_charts(*program, 4, kProgramDrive);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(shows(box, "Error-Writing Disk Files!"));
  EXPECT_TRUE(shows(box, "Error code 62"));
  EXPECT_TRUE(shows(box, "Check Disk and Drive, Then REBOOT!"));
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(ChartSetup, AWindowTheKitRefusesEndsTheProgramWithItsCode) {
  struct Case {
    int free_windows;
    const char* code;
  };
  for (const Case c : {Case{0, "Error message 60"}, Case{1, "Error message 61"}}) {
    SCOPED_TRACE(c.code);
    term = HeadlessTerminal();
    term.keep_history = true;
    std::vector<WindowId> taken;
    // Opens windows until the kit answers with a negative id, then gives back as many as the case
    // allows. With none free, the first window the screen asks for is refused and the code is 60;
    // with one free, that one opens and the next is refused with 61.
    for (WindowId w; (w = kit.window_open(1, 1, 1, 0)) >= 0;) taken.push_back(w);
    for (int i = 0; i < c.free_windows; ++i) {
      kit.window_close(taken.back());
      taken.pop_back();
    }
    put_master_file(program->pty);
    // The terminal is new and no other keys are pushed, so the console box is key request 0 and
    // the special code request 1.
    const std::size_t box = 0;
    term.push({kEnter, kEnter});  // the console box, then its special code

    int status = -1;
    try {
      select_charts(*program, 4, kProgramDrive);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shows(box, "Memory-Error!"));
    EXPECT_TRUE(shows(box, c.code));
    EXPECT_TRUE(shows(box + 1, "Special Code"));
    // The program ends before it gets to the write done on leaving, so nothing may have reached
    // the disk.
    EXPECT_FALSE(anything_written());
    // Hands back the windows taken, so that the next case can fill the kit again.
    for (WindowId w : taken) kit.window_close(w);
    kit.window_close(kit.current_window());
  }
}

// A master file whose chart bytes hold anything at all.
TEST_F(ChartSetup, OutOfRangeChartBytesOpenWithoutFault) {
  set_bodybuilding({"CURLS"});
  set_slot(1, 0, {9, 200, 99, 255, 255, 255, 255, 255});  // no such level
  set_slot(1, 1, {1, 31, 0, 0, 0, 0, 0, 0});              // no physical value 31
  set_slot(1, 2, {2, 15, 7, 0, 0, 0, 0, 0});              // beyond the aerobic list and labels
  set_slot(1, 3, {3, 0, 4, 9, 9, 9, 9, 0});               // a bodybuilding label past RTA
  // Charts 2 to 50 get 255, the largest value of a byte, in every place, while chart 1 keeps its
  // own mix of bad values.
  for (int n = 2; n <= 50; ++n) {
    for (int p = 0; p < 4; ++p) set_slot(n, p, {255, 255, 255, 255, 255, 255, 255, 255});
  }
  put_master_file(program->pty);
  // The image is emptied and read back from fty.dat, so the bad bytes arrive by way of the file
  // and loading has to accept them too.
  program->pty = store::MasterImage();
  ASSERT_EQ(read_data_file(*program, "fty.dat", program->pty.bytes, kProgramDrive, "Master"),
            FileAnswer::kDone);

  open_chart("1");
  const std::size_t lines_at = mark();
  keys({kEnter});  // the level of slot A: 9 counts as NO SELECTION
  const std::size_t level_at = mark();
  keys({kRight, kEnter});  // PHYSICAL MEASUREMENTS; item 200 starts at 0
  const std::size_t item_at = mark();
  keys({kEnter});  // Body Weight
  const std::size_t scale_at = mark();
  keys({kEnter});  // the bounded limits are stored
  // Accepting the limits finished slot A and led back to the chart number, so another number can
  // be typed.
  open_chart("50");
  const std::size_t chart50_at = mark();
  // Three Downs reach slot D and Enter opens its level step at 0, as 255 is no level. Left wraps
  // from 0 to 3, and Enter opens the bodybuilding list.
  keys({kDown, kDown, kDown, kEnter, keys::kLeft, kEnter});
  const std::size_t bb_item_at = mark();
  keys({kEnter});
  const std::size_t bb_sub_at = mark();
  keys({kEnter});
  const std::size_t bb_scale_at = mark();
  keys({kF10});
  run();

  // Level 9 in A, item 31 in B (the list ends at 30) and an item without a name in C leave the
  // letter alone. D has a valid item but label 4 where 0 to 3 exist, so its name shows and just
  // the label is missing.
  EXPECT_EQ(lines(lines_at, 3, 6), (Lines{
                                       at_cols({{22, "A."}}),
                                       at_cols({{8, "   1"}, {22, "B."}}),
                                       at_cols({{22, "C."}}),
                                       at_cols({{22, "D. CURLS"}}),
                                   }));
  EXPECT_EQ(cells(level_at, 13, 29, 17), "  NO SELECTION   ");
  EXPECT_EQ(marks(level_at, 13, 29, 17), std::string(17, 'H'));
  EXPECT_EQ(marks(item_at, 11, 10, 24), std::string(24, 'H'));
  EXPECT_EQ(cells(item_at, 11, 10, 11), "Body Weight");
  EXPECT_EQ(cells(scale_at, 12, 28, 20), " 1500000 to 2500000 ");
  // Level and item were accepted as 1 and 0. Byte 2 keeps its 99, because a physical parameter
  // never passes the subcategory step. The four limit bytes were brought down from 255 to 5, 5, 5
  // and 4 when accepted, and byte 7 is left as it was.
  EXPECT_EQ(saved_slot(1, 0), (SlotBytes{1, 0, 99, 5, 5, 5, 4, 255}));

  EXPECT_EQ(lines(chart50_at, 3, 6), (Lines{
                                         at_cols({{22, "A."}}),
                                         at_cols({{8, "  50"}, {22, "B."}}),
                                         at_cols({{22, "C."}}),
                                         at_cols({{22, "D."}}),
                                     }));
  // Level 255 starts at NO SELECTION; Left makes it BODYBUILDING.  Item 255
  // starts at the list's only entry, subcategory 255 at SETS.
  EXPECT_EQ(panel_line(bb_item_at, 1), at_cols({{10, "CURLS"}}));
  EXPECT_EQ(marks(bb_sub_at, 12, 5, 4), "HHHH");
  EXPECT_EQ(cells(bb_scale_at, 12, 28, 20), " 1500000 to 2500000 ");
  // The three accepted steps replaced bytes 0 to 2. F10 left the scale step without accepting it,
  // so the limits keep their 255 in the slot although the screen showed bounded ones.
  EXPECT_EQ(saved_slot(50, 3), (SlotBytes{3, 0, 0, 255, 255, 255, 255, 255}));
}

}  // namespace
}  // namespace norbix::testing
