// The terminal's answers to the graphics queries, as real terminals send
// them, turned into the graphics to use and the size of a cell.
#include "terminal/graphics_probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace norbix {
namespace {

// The order matters: terminals answer queries in turn and practically all of them answer device
// attributes, so that answer, coming last, tells the reader that no more are due.
TEST(GraphicsProbeTest, RequestEndsWithTheDeviceAttributesQuery) {
  const std::string request = graphics_probe_request();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(request.rfind(std::string(kKittyQuery), 0), 0u) << "the kitty query comes first";
  // Asks for the size of the text area in pixels.
  EXPECT_NE(request.find("\x1b[14t"), std::string::npos);
  // Asks for the sixel graphics geometry: item 2, action 1 to read it.
  EXPECT_NE(request.find("\x1b[?2;1;0S"), std::string::npos);
  EXPECT_EQ(request.substr(request.size() - 3), "\x1b[c");
}

// One stream of bytes from the terminal and what the parser should make of it.
struct AnswerCase {
  const char* what;
  std::string bytes;
  // True once the device attributes answer has been seen, whatever the other queries gave.
  bool complete;
  bool kitty;
  // Set by a 4 among the attributes after the first number. The first number is the terminal's
  // class and does not count.
  bool sixel;
  // The answer gives height before width, so 4;350;644 becomes 644 x 350. The sixel geometry
  // answer gives width first.
  std::optional<PixelSize> text_area;
  std::optional<PixelSize> sixel_geometry;
  // Bytes that are no answer to the queries, in their order. Typed keys end up here, and so does
  // an unfinished sequence, so that nothing the user typed is lost.
  std::string other;
};

TEST(GraphicsProbeTest, ReadsTheAnswersOfRealTerminals) {
  const AnswerCase cases[] = {
      {"xterm as a VT340: text area, sixel geometry, sixel in DA1",
       "\x1b[4;350;644t\x1b[?2;0;644;350S\x1b[?63;1;2;4;6;9;15;16;22;28c", true, false, true,
       PixelSize{644, 350}, PixelSize{644, 350}, ""},
      {"plain xterm: no 4 among the attributes",
       "\x1b[4;416;724t\x1b[?2;0;724;416S\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true, false,
       false, PixelSize{724, 416}, PixelSize{724, 416}, ""},
      {"kitty: the query answered OK", "\x1b_Gi=31;OK\x1b\\\x1b[4;500;800t\x1b[?62;c", true, true,
       false, PixelSize{800, 500}, std::nullopt, ""},
      {"kitty's answer ended by BEL", "\x1b_Gi=31;OK\a\x1b[?62;c", true, true, false, std::nullopt,
       std::nullopt, ""},
      {"a terminal that refuses the kitty query", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;22c",
       true, false, false, std::nullopt, std::nullopt, ""},
      {"an OK for another image id is not ours", "\x1b_Gi=7;OK\x1b\\\x1b[?62c", true, false, false,
       std::nullopt, std::nullopt, ""},
      {"tmux 3.3a: device attributes only", "\x1b[?1;2c", true, false, false, std::nullopt,
       std::nullopt, ""},
      {"the terminal class alone is no feature: VT132's 4", "\x1b[?4;2c", true, false, false,
       std::nullopt, std::nullopt, ""},
      {"XTSMGRAPHICS failure status carries no size", "\x1b[?2;3;0S\x1b[?62;4c", true, false, true,
       std::nullopt, std::nullopt, ""},
      {"sizes of 0 count as not given", "\x1b[4;0;0t\x1b[?62c", true, false, false, std::nullopt,
       std::nullopt, ""},
      {"absurd sizes count as not given", "\x1b[4;99999999;640t\x1b[?62c", true, false, false,
       std::nullopt, std::nullopt, ""},
      {"keys typed meanwhile are kept in order", "a\x1b[A\x1b[?62;4cb", true, false, true,
       std::nullopt, std::nullopt, "a\x1b[Ab"},
      {"a DA2 answer is not the end", "\x1b[>41;380;0c", false, false, false, std::nullopt,
       std::nullopt, "\x1b[>41;380;0c"},
      {"not complete before the device attributes", "\x1b_Gi=31;OK\x1b\\\x1b[4;35", false, true,
       false, std::nullopt, std::nullopt, "\x1b[4;35"},
      {"an unfinished APC waits for its end", "\x1b_Gi=31;O", false, false, false, std::nullopt,
       std::nullopt, "\x1b_Gi=31;O"},
      {"a lone ESC at the end is kept", "\x1b", false, false, false, std::nullopt, std::nullopt,
       "\x1b"},
      {"nothing at all", "", false, false, false, std::nullopt, std::nullopt, ""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is parsed in one call from its full bytes. An answer cut short is therefore judged
    // by what is left in other and by complete staying false.
    const ProbeAnswers a = parse_probe_answers(c.bytes);
    EXPECT_EQ(a.complete, c.complete);
    EXPECT_EQ(a.kitty, c.kitty);
    EXPECT_EQ(a.sixel, c.sixel);
    EXPECT_EQ(a.text_area, c.text_area);
    EXPECT_EQ(a.sixel_geometry, c.sixel_geometry);
    EXPECT_EQ(a.other, c.other);
  }
}

// A recognised setting wins even against the answers: sixel can be forced on a terminal that
// reported nothing, and none turns off both. Unset, empty or unknown text leaves the choice to the
// answers, where kitty goes before sixel.
TEST(GraphicsProbeTest, TheSettingOverridesTheAnswers) {
  ProbeAnswers both;
  both.kitty = true;
  both.sixel = true;
  ProbeAnswers sixel_only;
  sixel_only.sixel = true;
  const ProbeAnswers nothing;
  struct Case {
    // Points at the locals above, which outlive the table.
    const ProbeAnswers* answers;
    const char* forced;
    GraphicsProtocol expected;
  };
  const Case cases[] = {
      {&both, nullptr, GraphicsProtocol::kKitty},
      {&sixel_only, nullptr, GraphicsProtocol::kSixel},
      {&nothing, nullptr, GraphicsProtocol::kNone},
      {&nothing, "sixel", GraphicsProtocol::kSixel},
      {&nothing, "kitty", GraphicsProtocol::kKitty},
      {&both, "none", GraphicsProtocol::kNone},
      {&sixel_only, "", GraphicsProtocol::kSixel},
      {&sixel_only, "SIXEL?", GraphicsProtocol::kSixel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forced != nullptr ? c.forced : "(not set)");
    EXPECT_EQ(choose_graphics(*c.answers, c.forced), c.expected);
  }
}

TEST(GraphicsProbeTest, CellSizeComesFromTheBestSourceThere) {
  ProbeAnswers text_area;
  text_area.text_area = PixelSize{800, 500};
  // Deliberately at odds with the text area: it would give cells of 12 x 40 instead of 10 x 20, so
  // a wrong order of sources shows.
  text_area.sixel_geometry = PixelSize{1000, 1000};
  ProbeAnswers geometry;
  geometry.sixel_geometry = PixelSize{644, 350};
  ProbeAnswers tiny;
  // 40 / 80 and 20 / 25 are both 0 in whole numbers, and a cell of size 0 is of no use, so the
  // next source has to be taken.
  tiny.text_area = PixelSize{40, 20};  // less than a pixel per cell
  const ProbeAnswers nothing;
  struct Case {
    const char* what;
    const ProbeAnswers* answers;
    PixelSize window;
    int rows, cols;
    PixelSize expected;
  };
  // A cell is the area divided by the columns and rows, rounded down: 644 / 80 = 8 and 350 / 25 =
  // 14. For the bordered window, 724 / 80 = 9 and 416 / 25 = 16. With 0 rows and columns there is
  // nothing to divide by, so even a known text area gives the guess of 8 x 16.
  const Case cases[] = {
      {"the text area first", &text_area, PixelSize{1, 1}, 25, 80, PixelSize{10, 20}},
      {"then the sixel geometry", &geometry, PixelSize{}, 25, 80, PixelSize{8, 14}},
      {"then the kernel's size; xterm's 2-pixel border is lost in the division", &nothing,
       PixelSize{724, 416}, 25, 80, PixelSize{9, 16}},
      {"a larger terminal: cells of its own count", &nothing, PixelSize{1280, 800}, 50, 160,
       PixelSize{8, 16}},
      {"an area too small to divide falls through", &tiny, PixelSize{960, 500}, 25, 80,
       PixelSize{12, 20}},
      {"nothing known: the guess", &nothing, PixelSize{}, 25, 80, PixelSize{8, 16}},
      {"no cell count: the guess", &text_area, PixelSize{}, 0, 0, PixelSize{8, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window size is passed in rather than asked for, so the cases do not depend on the
    // terminal the tests run in.
    EXPECT_EQ(cell_pixels(*c.answers, c.window, c.rows, c.cols), c.expected);
  }
}

}  // namespace
}  // namespace norbix
