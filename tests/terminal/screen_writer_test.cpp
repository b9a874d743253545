// The screen writer with xterm's strings: only changed cells go out, the
// pen is not set again while it is in force, and blanks whose foreground
// alone changed are left as they are.
#include "terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace norbix {
namespace {

TerminalStrings xterm() {
  TerminalStrings t;
  t.sgr0 = "\033(B\033[m";
  t.bold = "\033[1m";
  t.reverse = "\033[7m";
  t.underline = "\033[4m";
  t.cup = [](int r, int c) {
    return "\033[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
  };
  t.hpa = [](int c) { return "\033[" + std::to_string(c + 1) + "G"; };
  t.cuf = [](int n) { return "\033[" + std::to_string(n) + "C"; };
  t.cub = [](int n) { return "\033[" + std::to_string(n) + "D"; };
  t.ech = [](int n) { return "\033[" + std::to_string(n) + "X"; };
  t.setaf = [](int n) { return "\033[" + std::to_string(n < 8 ? 30 + n : 82 + n) + "m"; };
  t.setab = [](int n) { return "\033[" + std::to_string(n < 8 ? 40 + n : 92 + n) + "m"; };
  t.cub1 = "\b";
  t.bce = true;
  return t;
}

ScreenBuffer blank(std::uint8_t attr) {
  ScreenBuffer s;
  s.clear(attr);
  return s;
}

TEST(ScreenWriterTest, TheFirstUpdateSendsEveryCellAndTheNextOnlyWhatChanged) {
  ScreenWriter w(ColourMode::kSixteen, xterm());
  ScreenBuffer screen = blank(0x74);  // red on grey
  screen.at(3, 10) = Cell{'A', 0x74};
  const std::string first = w.update(screen, CursorState{});
  // The pen once, joined into one sequence, after the reset of an unknown pen.
  EXPECT_EQ(first.rfind("\033[1;1H\033(B\033[0;31;47m", 0), 0u) << first;
  EXPECT_NE(first.find('A'), std::string::npos);

  EXPECT_EQ(w.update(screen, CursorState{}), "");

  // A digit typed at the cursor: the character alone, the pen is in force.
  screen.at(3, 11) = Cell{'1', 0x74};
  EXPECT_EQ(w.update(screen, CursorState{true, 3, 12}), "\033[4;12H1");
  screen.at(3, 12) = Cell{'2', 0x74};
  EXPECT_EQ(w.update(screen, CursorState{true, 3, 13}), "2");
}

TEST(ScreenWriterTest, ABlankWhoseForegroundAloneChangedIsNotSentAgain) {
  ScreenWriter w(ColourMode::kSixteen, xterm());
  ScreenBuffer screen = blank(0x74);
  w.update(screen, CursorState{});
  EXPECT_EQ(w.update(blank(0x71), CursorState{}), "");  // blue on grey: the same grey
  // A new background is sent, by erasing the row's run of blanks.
  ScreenBuffer other = blank(0x71);
  for (int c = 0; c < ScreenBuffer::kCols; ++c) other.at(5, c) = Cell{' ', 0x17};
  const std::string out = w.update(other, CursorState{});
  EXPECT_EQ(out, "\033[6;1H\033[37;44m\033[80X") << out;
}

TEST(ScreenWriterTest, ResetGivesTheNormalPenOnce) {
  ScreenWriter w(ColourMode::kSixteen, xterm());
  w.update(blank(0x74), CursorState{});
  EXPECT_EQ(w.reset(), "\033(B\033[m");
  EXPECT_EQ(w.reset(), "");
}

TEST(ScreenWriterTest, WithoutColoursAttributesGoOffByTheReset) {
  ScreenWriter w(ColourMode::kNone, xterm());
  ScreenBuffer screen = blank(0x07);
  screen.at(0, 0) = Cell{'X', 0x0F};  // bright: bold
  screen.at(0, 1) = Cell{'Y', 0x07};  // normal
  const std::string out = w.update(screen, CursorState{});
  EXPECT_EQ(out.substr(0, out.find('Y') + 1), "\033[1;1H\033(B\033[0;1mX\033(B\033[0mY") << out;
}

}  // namespace
}  // namespace norbix
