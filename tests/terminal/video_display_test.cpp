// The display's pages as the user gets to see them: characters in text
// pages and drawn into pixels, what key_get shows on the terminal, and
// pictures sent to files.
#include "terminal/video_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "graphics/chart_pixels.h"
#include "graphics/chart_text.h"
#include "terminal/terminal_headless.h"

namespace norbix {
namespace {

using chart_pixels::text_at;

// Holds a display on a terminal that lives in memory, so a test can queue keys and then look at
// what would have been on the screen.
class VideoDisplayTest : public ::testing::Test {
 protected:
  // Declared before the display, which is built on it, so it is also destroyed after it.
  HeadlessTerminal term;
  // The empty last member names no directory for pictures, so they go to the terminal instead of
  // to files.
  VideoDisplay display{term, {settable_modes(true, true), 3, {}}};
};

TEST_F(VideoDisplayTest, TextModeWritesCellsInTheTextColour) {
  ASSERT_NE(display.set_video_mode(3), 0);
  display.set_text_position(8, 12);
  display.set_text_colour(6);
  display.out_text("There are no");
  display.out_text(" parameters");  // goes on where the last text ended
  display.set_text_position(24, 0);
  display.set_text_colour(4);
  display.out_text("  F10=Finished   ↓↑=Next");
  display.set_text_colour(0x1E);  // folded into 0..15

  const ScreenBuffer& page = display.text_page();
  // 12 and 11 characters from column 12 on fill columns 12 to 34, which is why the attribute is
  // checked at 34 as well.
  EXPECT_EQ(page.row_text(8, 12, 23), "There are no parameters");
  EXPECT_EQ(page.attr_at(8, 12), 0x06);
  EXPECT_EQ(page.attr_at(8, 34), 0x06);
  EXPECT_EQ(page.row_text(24, 0, 24), "  F10=Finished   ↓↑=Next");
  // The text comes in as UTF-8, but a cell holds a single code: the down arrow, three bytes long,
  // is 0x19 in one cell. Two blanks, 12 characters and three blanks put it at column 17.
  EXPECT_EQ(page.at(24, 17).ch, 0x19);
  EXPECT_EQ(page.attr_at(24, 0), 0x04);
  EXPECT_EQ(page.row_text(0), std::string(80, ' '));
}

TEST_F(VideoDisplayTest, TextPastTheEdgeIsDroppedNotWrapped) {
  ASSERT_NE(display.set_video_mode(3), 0);
  display.set_text_position(24, 76);
  display.out_text("ABCDEFG");  // the bottom right cell must not scroll the page
  display.set_text_position(3, -2);
  display.out_text("xyZ");
  display.set_text_position(30, 0);
  display.out_text("gone");
  display.set_text_position(5, 78);
  display.out_text("AB\nCD");

  const ScreenBuffer& page = display.text_page();
  // Columns 76 to 79 take four of the seven letters and the rest is dropped. Had the page
  // scrolled, this row would have moved up.
  EXPECT_EQ(page.row_text(24, 76, 4), "ABCD");
  // x and y fall on columns -2 and -1 and are skipped, yet they still advance the position, so Z
  // lands in column 0.
  EXPECT_EQ(page.row_text(3, 0, 2), "Z ");
  EXPECT_EQ(page.row_text(5, 78, 2), "AB");
  // Only a newline moves to the next row, and it starts there at column 0.
  EXPECT_EQ(page.row_text(6, 0, 3), "CD ");
  EXPECT_EQ(page.row_text(0, 0, 4), "    ");
}

TEST_F(VideoDisplayTest, ClearScreenBlanksThePageAndHomesTheText) {
  ASSERT_NE(display.set_video_mode(16), 0);
  display.pixel_page()->fill_rect(0, 0, 639, 349, 10);
  display.set_text_position(10, 10);
  display.out_text("X");
  display.clear_screen();
  EXPECT_EQ(display.pixel_page()->pixels(), std::vector<std::uint8_t>(640 * 350, 0));
  EXPECT_EQ(display.text_page().row_text(10, 10, 1), " ");
  // No position is set after the clearing, so the H appearing at pixel 0, 0 shows that the text
  // position went back to the top left.
  display.out_text("H");
  EXPECT_TRUE(text_at(*display.pixel_page(), 0, 0, "H", 15, 14));
}

// A graphics mode with the height of its characters and a colour before and after the page has
// folded it.
struct PixelTextCase {
  int mode;
  int cell_height;
  int colour;  // asked for
  int shown;   // what the page holds
};

TEST_F(VideoDisplayTest, GraphicsModesDrawTheCharactersIntoThePixels) {
  const PixelTextCase cases[] = {
      {16, 14, 4, 4},                  // 640 x 350: 25 rows of 14
      {14, 8, 14, 14},                 // 640 x 200: 25 rows of 8
      {15, 14, 4, 15},                 // monochrome: every colour but 0 shows as 15
      {6, 8, 9, 15},   {13, 8, 2, 2},  // 320 x 200
  };
  for (const PixelTextCase& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_NE(display.set_video_mode(c.mode), 0);
    // Fetched after the mode is set, because the page's size depends on the mode.
    PixelPage& page = *display.pixel_page();
    // The fill gives the page a known background, so that the pixels next to the text can be
    // checked for being untouched.
    page.fill_rect(0, 0, page.width() - 1, page.height() - 1, 1);
    display.set_text_position(24, 2);
    display.set_text_colour(c.colour);
    display.out_text("F10");
    // Row 24 starts at pixel row 336 with 14-line characters and at 192 with 8-line ones. Column 2
    // starts at x 16, and three characters of 8 pixels end before x 40.
    const int y = 24 * c.cell_height;
    EXPECT_TRUE(text_at(page, 16, y, "F10", c.shown, c.cell_height));
    // The cells are drawn whole, on black: no pixel of the fill is left
    // inside them, and none outside them is touched.
    for (int x = 16; x < 40; ++x) {
      for (int r = 0; r < c.cell_height; ++r) {
        ASSERT_TRUE(page.at(x, y + r) == page.fold(c.shown) || page.at(x, y + r) == 0);
      }
    }
    // The pixels just left, right and above the text still show the fill.
    EXPECT_EQ(page.at(15, y), page.fold(1));
    EXPECT_EQ(page.at(40, y), page.fold(1));
    EXPECT_EQ(page.at(16, y - 1), page.fold(1));
    // The characters are kept in the text page as well as drawn, also in graphics modes.
    EXPECT_EQ(display.text_page().row_text(24, 2, 3), "F10");
  }
}

TEST_F(VideoDisplayTest, The320PixelModesHold40Columns) {
  ASSERT_NE(display.set_video_mode(4), 0);
  display.set_text_position(0, 38);
  display.out_text("ABCD");
  // 320 pixels hold 40 characters of 8, so only A and B fit, at x 304 and 312. C and D are
  // dropped.
  EXPECT_TRUE(text_at(*display.pixel_page(), 38 * 8, 0, "AB", 15, 8));
  EXPECT_EQ(display.text_page().row_text(0, 38, 4), "AB  ");
}

TEST_F(VideoDisplayTest, KeyGetPresentsTheTextPageWithoutCursor) {
  ASSERT_NE(display.set_video_mode(3), 0);
  display.set_text_position(2, 5);
  display.out_text("TEXT CHART");
  term.push('x');
  EXPECT_EQ(display.key_get(), 'x');
  EXPECT_EQ(term.screen().row_text(2, 5, 10), "TEXT CHART");
  EXPECT_FALSE(term.cursor().visible);
  // In a text mode the page is shown as characters, so no picture is sent.
  EXPECT_EQ(term.frames_shown(), 0);
}

TEST_F(VideoDisplayTest, KeyGetShowsThePixelPageAgainAfterAResize) {
  term.set_graphics(GraphicsProtocol::kSixel);
  ASSERT_NE(display.set_video_mode(16), 0);
  display.pixel_page()->fill_rect(10, 10, 20, 20, 12);
  display.set_text_position(24, 2);
  display.set_text_colour(4);
  display.out_text("F10=Finished");
  term.push({keys::kRedraw, keys::kF10});
  // The redraw key is used up inside key_get, which shows the page again and goes on waiting. That
  // makes two frames for one returned key: one at the start and one after the redraw.
  EXPECT_EQ(display.key_get(), keys::kF10);
  EXPECT_EQ(term.frames_shown(), 2);
  ASSERT_TRUE(term.last_frame().has_value());
  EXPECT_EQ(*term.last_frame(), *display.pixel_page());
  // The characters go with it: the terminal shows the last row as text.
  EXPECT_EQ(term.last_frame_text().row_text(24, 2, 12), "F10=Finished");
  EXPECT_EQ(term.last_frame_text().at(24, 2).attr, 4);
  EXPECT_TRUE(term.frame_on_screen());

  // The kit takes the screen back at its next key.
  Kit kit(term, false);
  term.push(keys::kEnter);
  kit.key_get();
  EXPECT_FALSE(term.frame_on_screen());
}

// For a display that writes its pictures to a directory instead of sending them to the terminal.
class FramesToFilesTest : public ::testing::Test {
 protected:
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    // No directory yet counts as no pictures. Iterating over a missing one would throw.
    if (!std::filesystem::exists(dir)) return out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      out.push_back(e.path().filename().string());
    }
    // Directory iteration has no set order, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Declared before dir, whose initialiser needs its path.
  testing::TempDir scratch;
  // Only named here, not created, so the display has to make it before its first picture.
  std::filesystem::path dir = scratch.path() / "frames";
  HeadlessTerminal term;
};

TEST_F(FramesToFilesTest, EachNewPictureGoesToAFileAndTheTerminalSaysWhere) {
  VideoDisplay display(term, {settable_modes(true, true), 3, dir});
  ASSERT_NE(display.set_video_mode(16), 0);
  display.pixel_page()->fill_rect(0, 0, 99, 99, 14);
  display.set_text_position(24, 0);
  display.set_text_colour(4);
  display.out_text("  F10=Finished   F5=Change Colors");
  // Two keys on the same picture (an ignored key), then a changed picture.
  term.push({'x', 'y'});
  EXPECT_EQ(display.key_get(), 'x');
  EXPECT_EQ(display.key_get(), 'y');
  // Two calls but one file: the second key found the page unchanged, so no new picture was
  // written.
  EXPECT_EQ(files(), (std::vector<std::string>{"norbix-0001.png"}));
  const std::string path = (dir / "norbix-0001.png").string();
  EXPECT_EQ(term.screen().row_text(0, 0, 19), "Picture written to:");
  EXPECT_EQ(term.screen().row_text(1, 0, static_cast<int>(path.size())), path);
  // The text of the page's last row still appears below the message, so the user can see which
  // keys work.
  EXPECT_EQ(term.screen().row_text(24, 0, 33), "  F10=Finished   F5=Change Colors");
  EXPECT_EQ(term.screen().attr_at(24, 2), 0x04);
  EXPECT_EQ(term.frames_shown(), 0) << "the pixels do not go to the terminal";

  // A single changed pixel is enough to make it a new picture with the next number.
  display.pixel_page()->set(300, 300, 2);
  term.push(keys::kF10);
  display.key_get();
  EXPECT_EQ(files(), (std::vector<std::string>{"norbix-0001.png", "norbix-0002.png"}));
  ASSERT_NE(display.last_frame_file(), nullptr);
  EXPECT_EQ(display.last_frame_file()->path, dir / "norbix-0002.png");
}

TEST_F(FramesToFilesTest, AFailedWriteIsShownWithItsReason) {
  // A plain file where the directory should be.
  { std::ofstream(dir.string()) << "in the way"; }
  // No directory can be made below a plain file, so the write is bound to fail.
  VideoDisplay display(term, {settable_modes(true, true), 3, dir / "sub"});
  ASSERT_NE(display.set_video_mode(14), 0);
  term.push(keys::kEsc);
  display.key_get();
  const std::string first = term.screen().row_text(0);
  // The row has to begin with these words, as the backward search can only match at position 0.
  EXPECT_EQ(first.rfind("Picture not written to ", 0), 0u) << first;
  EXPECT_NE(term.screen().row_text(1), std::string(80, ' '));
  // A failed write is recorded too, so a caller has to look at ok() and not just at the pointer.
  ASSERT_NE(display.last_frame_file(), nullptr);
  EXPECT_FALSE(display.last_frame_file()->ok());
}

TEST_F(FramesToFilesTest, ALongPathKeepsItsEnd) {
  // The 70 letters and the 16 characters of the slash and file name come to 86, more than a row of
  // 80 even without the scratch path in front.
  const std::filesystem::path deep = dir / std::string(70, 'd');
  VideoDisplay display(term, {settable_modes(true, true), 3, deep});
  ASSERT_NE(display.set_video_mode(16), 0);
  term.push(keys::kEsc);
  display.key_get();
  const std::string row = term.screen().row_text(1);
  EXPECT_EQ(row.substr(0, 3), "...");
  // The cut is made at the front and the path ends in the last column, so the file name stays
  // readable: six letters d, the slash and 15 characters of name make 22.
  EXPECT_EQ(row.substr(row.size() - 22), "dddddd/norbix-0001.png");
}

}  // namespace
}  // namespace norbix
