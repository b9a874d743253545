// The mode table, and which modes a display on a given terminal can set:
// with pixels (sixel or kitty, or pictures to files), without them, and
// without colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "common/temp_dir.h"
#include "graphics/video.h"
#include "kit/kit.h"
#include "terminal/terminal_headless.h"
#include "terminal/video_display.h"

namespace norbix {
namespace {

// What each mode gives is checked through the display below
// (ConfigurationFollowsTheModeSet); here only which numbers exist.
TEST(VideoModesTest, TheTableKnowsTheModesOfA16ColourAdapterOnly) {
  // The loop asks for numbers on both sides of the real ones, from -1 to 300, so a lookup that
  // accepted a negative or a large number would add to the set and fail the comparison.
  std::set<int> known;
  for (int number = -1; number <= 300; ++number) {
    if (const VideoMode* m = find_video_mode(number)) {
      EXPECT_EQ(m->number, number);
      known.insert(number);
    }
  }
  EXPECT_EQ(known, (std::set<int>{2, 3, 4, 5, 6, 7, 13, 14, 15, 16}));
}

// Every number an override could ask for, and whether the display set it.
std::set<int> modes_set(Display& display) {
  // A result other than 0 means the mode was set. The calls really change the display, which is
  // left in the last mode that worked, so each case below makes a display of its own.
  std::set<int> out;
  for (int mode = -1; mode <= 20; ++mode) {
    if (display.set_video_mode(mode) != 0) out.insert(mode);
  }
  return out;
}

// The field frames_dir tells whether the environment names a directory for pictures. That makes
// the pixel modes available even when the terminal shows no graphics.
struct TerminalCase {
  const char* what;
  bool colours;
  GraphicsProtocol graphics;
  bool frames_dir;
  std::set<int> expected;
};

TEST(VideoModesTest, TheTerminalDecidesWhichModesCanBeSet) {
  // Pixels and colours limit the modes separately. Without pixels the text modes 2, 3 and 7 are
  // left; without colours mode 3 drops out. A sixel terminal without colours therefore keeps all
  // ten modes but mode 3.
  const std::set<int> all = {2, 3, 4, 5, 6, 7, 13, 14, 15, 16};
  const TerminalCase cases[] = {
      {"sixel terminal with colours", true, GraphicsProtocol::kSixel, false, all},
      {"kitty terminal", true, GraphicsProtocol::kKitty, false, all},
      {"no pixels: text modes only", true, GraphicsProtocol::kNone, false, {2, 3, 7}},
      {"no pixels, pictures to files", true, GraphicsProtocol::kNone, true, all},
      {"no colours, no pixels: 2 and 7", false, GraphicsProtocol::kNone, false, {2, 7}},
      {"no colours but sixel",
       false,
       GraphicsProtocol::kSixel,
       false,
       {2, 4, 5, 6, 7, 13, 14, 15, 16}},
  };
  const testing::TempDir scratch;
  // The test does not create this directory, so if it exists after the modes were set, the display
  // made it.
  const std::filesystem::path dir = scratch.path() / "frames";
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessTerminal term(c.colours);
    term.set_graphics(c.graphics);
    Kit kit(term, !c.colours);
    // The lookup below returns a pointer into this string, so the string has to live as long as
    // the display may call the lookup.
    const std::string dir_text = dir.string();
    // Null stands for a variable that is not set, as with getenv. The directory is the one
    // variable that can have a value here.
    auto env = [&](const char* name) -> const char* {
      return c.frames_dir && std::string(name) == "NORBIX_FRAMES_DIR" ? dir_text.c_str() : nullptr;
    };
    auto display = make_display(term, kit, env);
    EXPECT_EQ(modes_set(*display), c.expected);
    EXPECT_FALSE(std::filesystem::exists(dir)) << "setting modes writes no files";
  }
}

// The starting mode follows the kit and not the terminal: 3 for a colour kit, 7 for a monochrome
// one. The displays here get no environment lookup at all.
TEST(VideoModesTest, TheMenusModeIsCurrentAtTheStart) {
  HeadlessTerminal colour_term(true);
  Kit colour_kit(colour_term, false);
  EXPECT_EQ(make_display(colour_term, colour_kit, nullptr)->get_video_config().mode, 3);

  HeadlessTerminal mono_term(false);
  Kit mono_kit(mono_term, true);
  EXPECT_EQ(make_display(mono_term, mono_kit, nullptr)->get_video_config().mode, 7);

  // A monochrome kit on a colour terminal: the menus are in mode 7, but the
  // terminal could still show mode 3.
  Kit plain_kit(colour_term, true);
  auto display = make_display(colour_term, plain_kit, nullptr);
  EXPECT_EQ(display->get_video_config().mode, 7);
  EXPECT_NE(display->set_video_mode(3), 0);
}

TEST(VideoModesTest, ConfigurationFollowsTheModeSet) {
  HeadlessTerminal term;
  // The second argument of settable_modes lets the pixel modes in; with false, as in the next
  // test, mode 16 is refused.
  VideoDisplay display(term, {settable_modes(true, true), 3, {}});
  struct Expect {
    int mode;
    int width, height, cols, colours;
    bool pixels;
  };
  // The columns follow from characters 8 pixels wide: 640 / 80 and 320 / 40 are both 8. The 25
  // rows make them 14 pixels high in 350 lines and 8 in 200. Text modes report a size in pixels
  // too but have no pixel page.
  const Expect expects[] = {
      {16, 640, 350, 80, 16, true}, {15, 640, 350, 80, 2, true},  {14, 640, 200, 80, 16, true},
      {6, 640, 200, 80, 2, true},   {13, 320, 200, 40, 16, true}, {4, 320, 200, 40, 4, true},
      {5, 320, 200, 40, 4, true},   {3, 640, 200, 80, 16, false}, {2, 640, 200, 80, 16, false},
      {7, 640, 200, 80, 2, false},
  };
  // The pixel modes come before the text modes, so this also checks that the pixel page of mode 5
  // is gone once mode 3 is set.
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.mode);
    ASSERT_NE(display.set_video_mode(e.mode), 0);
    const VideoConfig c = display.get_video_config();
    EXPECT_EQ(c.mode, e.mode);
    EXPECT_EQ(c.width, e.width);
    EXPECT_EQ(c.height, e.height);
    EXPECT_EQ(c.text_cols, e.cols);
    EXPECT_EQ(c.text_rows, 25);
    EXPECT_EQ(c.colours, e.colours);
    ASSERT_EQ(display.pixel_page() != nullptr, e.pixels);
    if (e.pixels) {
      EXPECT_EQ(display.pixel_page()->width(), e.width);
      EXPECT_EQ(display.pixel_page()->height(), e.height);
      // A page holds the mode's own colours, four in mode 4.
      EXPECT_EQ(display.pixel_page()->colours(), e.colours);
    }
  }
}

// Mode 16 exists but cannot be set here, and mode 12 is not in the table. Both must be refused
// before anything is cleared, or the text KEEP would be lost.
TEST(VideoModesTest, AModeThatCannotBeSetLeavesTheCurrentOneAlone) {
  HeadlessTerminal term;
  VideoDisplay display(term, {settable_modes(true, false), 3, {}});
  ASSERT_NE(display.set_video_mode(7), 0);
  display.out_text("KEEP");
  EXPECT_EQ(display.set_video_mode(16), 0);
  EXPECT_EQ(display.set_video_mode(12), 0);
  EXPECT_EQ(display.get_video_config().mode, 7);
  EXPECT_EQ(display.text_page().row_text(0, 0, 4), "KEEP");
}

// Setting the mode that is already current still clears it. Code that wants to keep its picture
// must not set the mode again.
TEST(VideoModesTest, SettingAModeClearsItsPage) {
  HeadlessTerminal term;
  VideoDisplay display(term, {settable_modes(true, true), 3, {}});
  ASSERT_NE(display.set_video_mode(16), 0);
  // The corners are inclusive, so 0 to 639 and 0 to 349 cover the whole page, and a pixel left
  // uncleared anywhere would show.
  display.pixel_page()->fill_rect(0, 0, 639, 349, 4);
  display.out_text("OLD");
  ASSERT_NE(display.set_video_mode(16), 0);
  // The page holds one byte per pixel, 640 * 350 = 224000 of them, and 0 is the cleared value.
  EXPECT_EQ(display.pixel_page()->pixels(), std::vector<std::uint8_t>(640 * 350, 0));
  EXPECT_EQ(display.text_page().row_text(0, 0, 3), "   ");

  ASSERT_NE(display.set_video_mode(3), 0);
  display.out_text("OLD");
  ASSERT_NE(display.set_video_mode(3), 0);
  EXPECT_EQ(display.text_page().row_text(0, 0, 3), "   ");
}

}  // namespace
}  // namespace norbix
