// The terminal's answers to the graphics queries, as real terminals send
// them, turned into the graphics to use and the size of a cell.
#include "terminal/graphics_probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace norbix {
namespace {

// The parser counts a round of answers as complete when the device attributes answer comes, so
// that query has to be sent last. A query placed after it could be answered when the round is
// already taken as finished.
TEST(GraphicsProbeTest, RequestEndsWithTheDeviceAttributesQuery) {
  const std::string request = graphics_probe_request();
  // rfind with position 0 can match at the start of the string and nowhere else, so a result of 0
  // means the request begins with the kitty query.
  EXPECT_EQ(request.rfind(std::string(kKittyQuery), 0), 0u) << "the kitty query comes first";
  EXPECT_NE(request.find("\x1b[14t"), std::string::npos);
  EXPECT_NE(request.find("\x1b[?2;1;0S"), std::string::npos);
  EXPECT_NE(request.find("\x1b[?2;4;0S"), std::string::npos);
  // The query is three bytes long (ESC, [ and c), so the last three bytes of the request are
  // compared.
  EXPECT_EQ(request.substr(request.size() - 3), "\x1b[c");
  const std::string again = graphics_size_request();
  EXPECT_EQ(again.find("\x1b_G"), std::string::npos) << "no kitty query after a resize";
  EXPECT_EQ(again.substr(again.size() - 3), "\x1b[c");
}

// Both sixel sizes come in replies of the same form, so their order tells them apart: the first in
// a round is the geometry now, the second the most the terminal allows. Here 1000 x 675 and 1000 x
// 1000 give a limit of 1000 x 675.
TEST(GraphicsProbeTest, TheLargestSixelPictureIsTheSmallerOfNowAndMost) {
  // xterm with DejaVu Sans Mono 16 and its maxGraphicSize of 1000 x 1000.
  const ProbeAnswers a =
      parse_probe_answers("\x1b[?2;0;1000;675S\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c");
  EXPECT_EQ(a.sixel_geometry, (PixelSize{1000, 675}));
  EXPECT_EQ(a.sixel_max, (PixelSize{1000, 1000}));
  EXPECT_EQ(sixel_limit(a), (PixelSize{1000, 675}));
  // With one of the two sizes known, that one is the limit. With neither, there is no limit to
  // give, and the result is nullopt rather than a size of 0.
  ProbeAnswers max_only;
  max_only.sixel_max = PixelSize{800, 600};
  EXPECT_EQ(sixel_limit(max_only), (PixelSize{800, 600}));
  EXPECT_EQ(sixel_limit(ProbeAnswers{}), std::nullopt);
  // A second round (after a resize) starts again with the geometry now.
  const ProbeAnswers two = parse_probe_answers(
      "\x1b[?2;0;644;350S\x1b[?2;0;1000;1000S\x1b[?62;4c\x1b[?2;0;960;650S\x1b[?2;0;1000;1000S"
      "\x1b[?62;4c");
  // Each device attributes answer ends a round, and the next size reply counts as the geometry
  // again. The third size reply, 960 x 650, therefore replaces 644 x 350.
  EXPECT_EQ(two.rounds, 2);
  EXPECT_EQ(two.sixel_geometry, (PixelSize{960, 650}));
}

// The three results tell a reader of single bytes what to do: kMaybe means the bytes could still
// grow into an answer and must be held, kAnswer that one is whole, and kNo that they are keys.
TEST(GraphicsProbeTest, MatchesAnswersByTheirBeginning) {
  struct Case {
    const char* bytes;
    AnswerMatch expected;
  };
  // Small differences decide here. ESC [ 1;2 S is a key because it lacks the question mark of the
  // size reply. An APC closed by ESC and backslash stays kMaybe until the backslash is there. One
  // byte after a whole answer turns the match into kNo, so a caller has to test after each byte
  // and not after a block.
  const Case cases[] = {
      {"\x1b", AnswerMatch::kMaybe},
      {"\x1b[", AnswerMatch::kMaybe},
      {"\x1b[?1;3;0", AnswerMatch::kMaybe},
      {"\x1b[?1;3;0S", AnswerMatch::kAnswer},
      {"\x1b[?2;0;1000;675S", AnswerMatch::kAnswer},
      {"\x1b[?62;4c", AnswerMatch::kAnswer},
      {"\x1b[>41;380;0c", AnswerMatch::kAnswer},
      {"\x1b[4;350;640t", AnswerMatch::kAnswer},
      {"\x1b[8;25;80t", AnswerMatch::kAnswer},
      {"\x1b_Gi=31;OK\x1b\\", AnswerMatch::kAnswer},
      {"\x1b_Gi=31;OK\a", AnswerMatch::kAnswer},
      {"\x1b_Gi=31;OK\x1b", AnswerMatch::kMaybe},
      {"\x1b_G", AnswerMatch::kMaybe},
      {"\x1b_x", AnswerMatch::kNo},     // Alt+_ then x
      {"\x1bx", AnswerMatch::kNo},      // Alt+x
      {"\x1b\x1b", AnswerMatch::kNo},   // Esc Esc
      {"\x1b[29~", AnswerMatch::kNo},   // a key curses does not know
      {"\x1b[1;2S", AnswerMatch::kNo},  // Shift-F4
      {"\x1b[4~", AnswerMatch::kNo},    // End on some terminals
      {"\x1b[?1;3;0Sx", AnswerMatch::kNo},
      {"x", AnswerMatch::kNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(match_answer(c.bytes), c.expected);
  }
}

// Feeds bytes one at a time, as curses hands them on, and returns what the
// filter passes on as keys (held bytes flushed at the end).
std::string filtered(AnswerFilter& f, std::string_view bytes, bool flush = true) {
  // The list is new for each call but the filter is not, so the result can include bytes held
  // since an earlier call. With flush false, an unfinished sequence stays in the filter for the
  // next call. The cast to unsigned char keeps bytes above 0x7F from turning negative.
  std::vector<TermInput> out;
  for (const char c : bytes) f.feed(TermInput::character(static_cast<unsigned char>(c)), out);
  if (flush) f.flush(out);
  std::string keys;
  for (const TermInput& in : out) keys += static_cast<char>(in.value);
  return keys;
}

// One filter serves the whole test, so the order of the steps matters: the answers and the count
// of rounds carry over from step to step.
TEST(GraphicsProbeTest, TheFilterTakesAnswersOutOfTheKeysWheneverTheyCome) {
  AnswerFilter f;
  EXPECT_EQ(filtered(f, "ab"), "ab");
  // mlterm's ten bytes are no ten keys.
  EXPECT_EQ(filtered(f, "\x1b[?1;3;0S"), "");
  // A late answer between keys, with the device attributes last.
  EXPECT_EQ(filtered(f, "\r\x1b[4;350;640t\x1b[?2;0;640;350S\x1b[?2;0;1000;1000S\x1b[?62;4c\r"),
            "\r\r");
  // The size reply from mlterm was taken out earlier without adding a round. The count is 1
  // because one device attributes answer has come so far.
  EXPECT_EQ(f.answers().rounds, 1);
  EXPECT_TRUE(f.answers().sixel);
  EXPECT_EQ(f.answers().text_area, (PixelSize{640, 350}));
  EXPECT_EQ(f.answers().sixel_max, (PixelSize{1000, 1000}));
  // Keys that begin with ESC go on whole and in order.
  EXPECT_EQ(filtered(f, "\x1bx"), "\x1bx");
  // The second ESC shows that the first begins no answer, and neither may be lost.
  EXPECT_EQ(filtered(f, "\x1b\x1b"), "\x1b\x1b");
  EXPECT_EQ(filtered(f, "\x1b[29~"), "\x1b[29~");
  // A lone ESC is held until the wait passes.
  EXPECT_EQ(filtered(f, "\x1b", false), "");
  // A lone ESC may be the Esc key or the first byte of an answer, so it is held. The wait stays at
  // the caller's 25 ms, since a longer one would make the key feel slow.
  EXPECT_TRUE(f.holding());
  EXPECT_EQ(f.hold_ms(25), 25);
  std::vector<TermInput> out;
  f.flush(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].value, 0x1Bu);
  // Once only an answer begins so, its rest is waited for longer.
  EXPECT_EQ(filtered(f, "\x1b[?6", false), "");
  EXPECT_GT(f.hold_ms(25), 25);
  // These bytes complete the ESC [ ? 6 held since the call before. Together they form a device
  // attributes answer, so no key comes out and the round count goes to 2.
  EXPECT_EQ(filtered(f, "2;4c"), "");
  EXPECT_EQ(f.answers().rounds, 2);
  // A curses key code after a held ESC: Alt+that key.
  EXPECT_EQ(filtered(f, "\x1b", false), "");
  out.clear();
  // A key code cannot continue an answer, so the held ESC is released at once, without a flush,
  // and goes out ahead of the code.
  f.feed(TermInput::code(0x153), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].value, 0x1Bu);
  EXPECT_EQ(out[1].kind, TermInput::Kind::kCode);
  // The kitty answer.
  EXPECT_EQ(filtered(f, "\x1b_Gi=31;OK\x1b\\"), "");
  EXPECT_TRUE(f.answers().kitty);
}

// One reply string and what the parser should make of it. The field complete tells whether the
// device attributes answer came, and other holds the bytes that belong to no finished answer:
// typed keys and an unfinished tail.
struct AnswerCase {
  const char* what;
  std::string bytes;
  bool complete;
  bool kitty;
  bool sixel;
  std::optional<PixelSize> text_area;
  std::optional<PixelSize> sixel_geometry;
  std::string other;
};

TEST(GraphicsProbeTest, ReadsTheAnswersOfRealTerminals) {
  // The two size replies order their numbers differently. ESC [ 4;350;644 t gives the height
  // first, while ESC [ ?2;0;644;350 S gives the width first, and both must come out as 644 x 350.
  // In the device attributes the first number is the terminal class, so ?4;2 does not mean sixel
  // but ?62;4 does.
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
      {"a DA2 answer is no key, and not the end", "\x1b[>41;380;0c", false, false, false,
       std::nullopt, std::nullopt, ""},
      {"mlterm: XTSMGRAPHICS item 1, status 3, is an answer too", "\x1b[?1;3;0S\x1b[?63;4c", true,
       false, true, std::nullopt, std::nullopt, ""},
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
    const ProbeAnswers a = parse_probe_answers(c.bytes);
    EXPECT_EQ(a.complete, c.complete);
    EXPECT_EQ(a.kitty, c.kitty);
    EXPECT_EQ(a.sixel, c.sixel);
    EXPECT_EQ(a.text_area, c.text_area);
    EXPECT_EQ(a.sixel_geometry, c.sixel_geometry);
    // An unfinished answer must turn up here and not vanish, because its bytes may have been
    // typed.
    EXPECT_EQ(a.other, c.other);
  }
}

// Kitty is preferred when the terminal offers both protocols. A setting of none, sixel or kitty
// wins over the answers, even when the terminal reported nothing. An empty or unknown setting
// counts as not set, so a misspelt value leaves the detected choice in place.
TEST(GraphicsProbeTest, TheSettingOverridesTheAnswers) {
  ProbeAnswers both;
  both.kitty = true;
  both.sixel = true;
  ProbeAnswers sixel_only;
  sixel_only.sixel = true;
  const ProbeAnswers nothing;
  struct Case {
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

// The sources are tried in the order text area, sixel geometry, window size and then a fixed guess
// of 8 x 16. A source is skipped when it is missing or when the division gives no whole pixel.
TEST(GraphicsProbeTest, CellSizeComesFromTheBestSourceThere) {
  ProbeAnswers text_area;
  text_area.text_area = PixelSize{800, 500};
  text_area.sixel_geometry = PixelSize{1000, 1000};
  ProbeAnswers geometry;
  geometry.sixel_geometry = PixelSize{644, 350};
  ProbeAnswers tiny;
  tiny.text_area = PixelSize{40, 20};  // less than a pixel per cell
  const ProbeAnswers nothing;
  struct Case {
    const char* what;
    const ProbeAnswers* answers;
    PixelSize window;
    int rows, cols;
    PixelSize expected;
  };
  // The division is by whole numbers and drops the remainder: 724 / 80 gives 9 and 416 / 25 gives
  // 16. For the tiny area 40 / 80 is 0, so the window is used instead: 960 / 80 = 12 and 500 / 25
  // = 20. With 0 rows and columns nothing can be divided, and the guess stands even though a text
  // area is known.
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
    EXPECT_EQ(cell_pixels(*c.answers, c.window, c.rows, c.cols), c.expected);
  }
}

}  // namespace
}  // namespace norbix
