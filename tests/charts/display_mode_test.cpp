// Choosing the chart display mode on displays of several kinds, modelled by
// the modes a display can set: the question before a mode without colour,
// the SELECT DISPLAY MODE box with its TEXT choice and its mode override,
// and the ways the search ends the program.
#include "charts/display_mode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "charts/fake_display.h"
#include "shell/program_fixture.h"
#include "terminal/video_display.h"

namespace norbix::testing {
namespace {

// Fourteen rows of 62 cells, borders included, which is exactly the area box_on cuts out.
// Comparisons are exact, so padding counts as much as wording.
const Lines kQuestionBox = {
    "┌────────────────────────────────────────────────────────────┐",
    "│                                                            │",
    "│  This program is set to select the display mode with the   │",
    "│  highest resolution available. And, it has found a non-    │",
    "│  color mode. However, you can force the program to con-    │",
    "│  tinue searching for a lower resolution color mode.        │",
    "│                                                            │",
    "│  Press -ENTER- to accept the program's current selection.  │",
    "│                                                            │",
    "│  Press -ESC- if this machine has a lower resolution        │",
    "│  color mode, which you desire to use for color graphics.   │",
    "│  An Error results if the requested mode can't be found!    │",
    "│                                                            │",
    "└────────────────────────────────────────────────────────────┘",
};

// GRAPHICS is the fourth string and TEXT the fifth, which puts them on screen rows 9 and 10, where
// highlighted() looks. Moving either choice means changing both places.
const Lines kOfferBox = {
    "┌────────────────────────────────────────────────────────────┐",
    "│                                                            │",
    "│                    SELECT DISPLAY MODE                     │",
    "│                          GRAPHICS                          │",
    "│                          TEXT                              │",
    "│     Use ↑↓ to Highlight Selection, -ENTER- to accept.      │",
    "│                                                            │",
    "│     Note: The option of selecting the TEXT DISPLAY         │",
    "│     MODE is available for Users that desire a print-       │",
    "│     out, but do not have a graphic capabilities on         │",
    "│     their printer.                                         │",
    "│                                                            │",
    "│                                                            │",
    "└────────────────────────────────────────────────────────────┘",
};

// The box on a screen: screen rows 6..19, columns 9..70.
Lines box_on(const ScreenBuffer& s) {
  return screen_rows(s, 6, 19, 9, 62);
}

// Displays of the machines the search was made for.
const std::set<int> kColourEga = {2, 3, 4, 5, 6, 7, 13, 14, 15, 16};
// With 16 and 14 absent, a search refused at 15 goes on to 6; with 3 and 2 absent, the TEXT choice
// is left with 7.
const std::set<int> kMonochromeEga = {6, 7, 15};
const std::set<int> kMonochromeText = {7};

class DisplayModeTest : public ProgramTest {
 protected:
  void use_display(const std::set<int>& modes, int start_mode) {
    // Assigning a new display destroys the previous one, so program->display has to be set again
    // straight after. A test may call this repeatedly, as the override cases do.
    display = std::make_unique<VideoDisplay>(term, VideoDisplayOptions{modes, start_mode, {}});
    program->display = display.get();
  }

  // Runs the selection with these keys: the program's end status, or
  // nothing when it returned.
  std::optional<int> run(std::initializer_list<Key> keys) {
    term.push(keys);
    try {
      // A nonzero return is recorded as a failure here, yet run still gives nullopt; callers need
      // to test only for a program end.
      EXPECT_EQ(select_display_mode(*program), 0);
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return std::nullopt;
  }

  int times_seen(const Lines& box) const {
    int n = 0;
    // Screens are counted, not openings of the box: a box that stays up while two keys are read
    // counts twice.
    for (const ScreenBuffer& s : seen()) n += box_on(s) == box ? 1 : 0;
    return n;
  }

  // Which choice of the box is highlighted: "G", "T" or "" (neither).
  std::string highlighted(const ScreenBuffer& s) const {
    std::string out;
    // Column 35 is the blank just before the words, which start at column 36. The highlight bar
    // covers that blank too, so the check does not depend on the text. Two bars at once would give
    // "GT", which no test accepts.
    if (s.attr_at(9, 35) == kit.attr_of(9)) out += "G";
    if (s.attr_at(10, 35) == kit.attr_of(9)) out += "T";
    return out;
  }

  std::unique_ptr<VideoDisplay> display;
};

TEST_F(DisplayModeTest, ColourDisplayOffersGraphicsAndTextAtOnce) {
  use_display(kColourEga, 3);
  ASSERT_EQ(run({keys::kDown, keys::kEnter}), std::nullopt);
  ASSERT_EQ(seen().size(), 2u) << "no question before the box";
  EXPECT_EQ(box_on(seen()[0]), kOfferBox);
  EXPECT_EQ(highlighted(seen()[0]), "G");
  // Twelve cells from column 34: the bar fills columns 35 to 44, the eight letters of GRAPHICS
  // with a blank on either side, and stops there.
  EXPECT_EQ(colour_marks(seen()[0], kit, 9, 34, 12, {{1, '.'}, {9, '#'}}), ".##########.");
  EXPECT_EQ(highlighted(seen()[1]), "T");
  EXPECT_EQ(program->chart_mode, 3) << "TEXT takes the colour text mode";
  EXPECT_EQ(display->get_video_config().mode, 3) << "the screen is left in the menus' mode";
  EXPECT_EQ(box_on(term.screen())[1], "│" + std::string(60, ' ') + "│") << "the box is closed";
}

TEST_F(DisplayModeTest, EnterOnGraphicsKeepsTheGraphicsMode) {
  use_display(kColourEga, 3);
  // One Down from GRAPHICS leads to TEXT, as the test above shows. Ending on GRAPHICS therefore
  // means the last Down started on TEXT and wrapped round.
  ASSERT_EQ(run({keys::kRight, keys::kLeft, keys::kUp, keys::kDown, keys::kEnter}), std::nullopt);
  EXPECT_EQ(highlighted(seen().back()), "G");
  EXPECT_EQ(program->chart_mode, 16);
  EXPECT_EQ(display->get_video_config().mode, 3);
}

TEST_F(DisplayModeTest, MonochromeEgaAsksThenEnterTakes15AndOffersTheBox) {
  use_display(kMonochromeEga, 7);
  // The question ignores 'x', the first Enter accepts mode 15, and the second accepts GRAPHICS in
  // the box.
  ASSERT_EQ(run({'x', keys::kEnter, keys::kEnter}), std::nullopt);
  ASSERT_EQ(seen().size(), 3u);
  EXPECT_EQ(box_on(seen()[0]), kQuestionBox);
  EXPECT_EQ(box_on(seen()[1]), kQuestionBox) << "another key waits for the next";
  EXPECT_EQ(box_on(seen()[2]), kOfferBox);
  EXPECT_EQ(program->chart_mode, 15);
  EXPECT_EQ(display->get_video_config().mode, 7);
}

TEST_F(DisplayModeTest, MonochromeEgaEscSkips14AndAsksAgainFor6) {
  use_display(kMonochromeEga, 7);
  // Esc turns down 15, the first Enter accepts 6 and the second closes the box. The question is
  // thus on screen for two keys, hence the count of 2 below.
  ASSERT_EQ(run({keys::kEsc, keys::kEnter, keys::kEnter}), std::nullopt);
  EXPECT_EQ(times_seen(kQuestionBox), 2);
  EXPECT_EQ(box_on(seen()[2]), kOfferBox);
  EXPECT_EQ(program->chart_mode, 6);
}

TEST_F(DisplayModeTest, MonochromeEgaTextChoiceAsksForModeSeven) {
  // 3 and 2 cannot be set there, 7 is asked about.
  use_display(kMonochromeEga, 7);
  // The keys in turn accept 15, move to TEXT, choose it, and accept 7 at the second question,
  // which is the fourth screen seen.
  ASSERT_EQ(run({keys::kEnter, keys::kDown, keys::kEnter, keys::kEnter}), std::nullopt);
  EXPECT_EQ(box_on(seen()[3]), kQuestionBox) << "the question over the cleared box";
  EXPECT_EQ(program->chart_mode, 7);
}

TEST_F(DisplayModeTest, MonochromeTextAdapterAsksOnceAndOffersNoBox) {
  use_display(kMonochromeText, 7);
  ASSERT_EQ(run({keys::kEnter}), std::nullopt);
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_EQ(box_on(seen()[0]), kQuestionBox);
  EXPECT_EQ(program->chart_mode, 7);
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(DisplayModeTest, MonochromeTextAdapterEscEndsWithTheDisplayError) {
  use_display(kMonochromeText, 7);
  // A value other than the expected 0 shows that this ending carries its own status and does not
  // pass on program->exit_code.
  program->exit_code = 5;
  // Esc refuses the one mode there is; Enter then answers the "Strike any key" line of the error.
  ASSERT_EQ(run({keys::kEsc, keys::kEnter}), 0);
  ASSERT_EQ(seen().size(), 2u);
  const ScreenBuffer& s = seen()[1];
  EXPECT_EQ(
      screen_rows(s, 10, 16, 21, 40),
      (Lines{"   Error-Display System!                ", "                                        ",
             "   Error code 261                       ", "                                        ",
             "   Check Displays, Then REBOOT!         ", "                                        ",
             "   Strike any key to cont.              "}));
  // The message covers rows 10 to 16, so rows 6 and 8 of the question window still show around it:
  // its border intact, its text gone.
  EXPECT_EQ(box_on(s)[0], kQuestionBox[0]) << "over the empty question window";
  EXPECT_EQ(box_on(s)[2], "│" + std::string(60, ' ') + "│");
}

struct OverrideCase {
  const char* what;
  std::vector<Key> keys;
  int chart_mode;
};

TEST_F(DisplayModeTest, ModeNumberTypedBeforeAltF1) {
  // A typed 1 sets the number to 10, another digit is added, and a sum above 15 drops to 0. So 5,
  // 1, 4 runs 5, 10, 14, while 9, 9, 5 runs 9, 0, 5. Alt-F1 with 0 leaves the box open, which is
  // why those cases need a closing Enter; that Enter takes GRAPHICS, mode 16.
  const OverrideCase cases[] = {
      {"1, 3, Alt-F1 selects 13", {'1', '3', keys::kAltF1}, 13},
      {"4, Alt-F1 selects 4", {'4', keys::kAltF1}, 4},
      {"1 alone is 10", {'1', keys::kAltF1}, 10},
      {"1, 6, Alt-F1 does nothing: 16 is above 15", {'1', '6', keys::kAltF1, keys::kEnter}, 16},
      {"9, 9 leaves 0, so 5 then makes 5", {'9', '9', '5', keys::kAltF1}, 5},
      {"a key that is no digit adds 0", {'7', 'x', keys::kEsc, keys::kAltF1}, 7},
      {"arrows move the highlight but keep the number", {'1', keys::kDown, '2', keys::kAltF1}, 12},
      {"Alt-F1 with nothing typed does nothing", {keys::kAltF1, keys::kEnter}, 16},
      {"a later 1 starts again at 10", {'5', '1', '4', keys::kAltF1}, 14},
      {"0 alone is outside 2..16", {'0', keys::kAltF1, keys::kEnter}, 16},
  };
  for (const OverrideCase& c : cases) {
    SCOPED_TRACE(c.what);
    use_display(kColourEga, 3);
    // Clears the result of the previous case, which could otherwise pass for this one's.
    program->chart_mode = 0;
    for (const Key k : c.keys) term.push(k);
    ASSERT_EQ(run({}), std::nullopt);
    EXPECT_EQ(program->chart_mode, c.chart_mode);
    // For 1, 6, Alt-F1 the mode alone proves nothing, since an accepted 16 and GRAPHICS look the
    // same. An Enter left in the queue would show that Alt-F1 had closed the box.
    EXPECT_EQ(term.keys_left(), 0u);
    EXPECT_EQ(display->get_video_config().mode, 3);
  }
}

TEST_F(DisplayModeTest, OverrideSetsTheNumberWithoutTryingIt) {
  // The number stands as typed, even one no adapter had; whether it can be
  // set shows when a chart is drawn.
  use_display(kColourEga, 3);
  // Mode 12 is not in kColourEga, so this display could not set it.
  ASSERT_EQ(run({'1', '2', keys::kAltF1}), std::nullopt);
  EXPECT_EQ(program->chart_mode, 12);
}

TEST_F(DisplayModeTest, NoDisplayAtAllEndsWithTheDisplayError) {
  program->display = nullptr;
  ASSERT_EQ(run({keys::kEnter}), 0);
  EXPECT_EQ(seen().back().row_text(12, 24, 16), "Error code 261  ");
}

TEST_F(DisplayModeTest, MenusModeThatCannotBeSetAgainEndsOnTheConsole) {
  FakeDisplay fake(3);
  fake.refused = {3};
  // The fake starts in mode 3 but refuses to go back to it. The search sets 16 first, then fails
  // to restore the menus' mode before any box opens, so the single Enter answers the console
  // message.
  program->display = &fake;
  ASSERT_EQ(run({keys::kEnter}), 0);
  EXPECT_EQ(fake.log, (std::vector<std::string>{"mode 16", "mode 3 refused"}));
  EXPECT_EQ(screen_rows(seen().back(), 0, 5, 0, 30),
            (Lines{"                              ", " Error-Display System!        ",
                   " Error message 260            ", " Check Displays, Then REBOOT! ",
                   "                              ", " Strike any key to continue!  "}));
}

TEST_F(DisplayModeTest, RefusedWindowEndsWithTheMemoryError) {
  use_display(kColourEga, 3);
  WindowId last = 0;
  // Uses up the windows until one is refused. The loop leaves the negative refusal code in last,
  // and the selection should meet the same code when it opens its box.
  while ((last = kit.window_open(1, 1, 1, 0)) >= 0) {
  }
  ASSERT_EQ(run({keys::kEnter, keys::kEnter}), 0);
  EXPECT_NE(program->deferred_stderr.find("\n Error message 262"), std::string::npos);
  char special[32];
  // The code is printed as unsigned, so a refusal of -1 would read 4294967295 where unsigned has
  // 32 bits.
  std::snprintf(special, sizeof special, "\n Special Code %u", static_cast<unsigned>(last));
  EXPECT_NE(program->deferred_stderr.find(special), std::string::npos) << program->deferred_stderr;
}

}  // namespace
}  // namespace norbix::testing
