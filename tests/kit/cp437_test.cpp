#include "text/cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen.h"

namespace norbix {
namespace {

struct GlyphCase {
  std::uint8_t byte;
  const char* utf8;
};

// Glyphs the screens rely on (arrows in key legends, box characters of
// borders) and the edges of each part of the table.
TEST(Cp437, BytesShowTheirPcGlyphs) {
  const GlyphCase cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x07, "•"}, {0x0A, "◙"},      {0x0D, "♪"}, {0x18, "↑"},
      {0x19, "↓"}, {0x1A, "→"}, {0x1B, "←"}, {0x1E, "▲"},      {0x1F, "▼"}, {0x20, " "},
      {0x41, "A"}, {0x7E, "~"}, {0x7F, "⌂"}, {0x80, "Ç"},      {0x81, "ü"}, {0x82, "é"},
      {0x9E, "₧"}, {0xA8, "¿"}, {0xB0, "░"}, {0xB3, "│"},      {0xBA, "║"}, {0xBB, "╗"},
      {0xBC, "╝"}, {0xBF, "┐"}, {0xC0, "└"}, {0xC4, "─"},      {0xC8, "╚"}, {0xC9, "╔"},
      {0xCD, "═"}, {0xD9, "┘"}, {0xDA, "┌"}, {0xDB, "█"},      {0xE1, "ß"}, {0xE6, "µ"},
      {0xF8, "°"}, {0xFD, "²"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437::to_utf8(c.byte), c.utf8) << "byte " << int{c.byte};
  }
  EXPECT_EQ(cp437::to_unicode(0xCD), U'═');
}

// Every glyph maps back to its own byte; a duplicate or a typo in the table
// would send some text to the wrong character.
TEST(Cp437, EveryGlyphRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_EQ(cp437::from_utf8(cp437::to_utf8(byte)), std::string(1, static_cast<char>(byte)))
        << "byte " << b;
  }
}

struct TextCase {
  const char* name;
  std::string utf8;
  std::string cp437;
};

TEST(Cp437, FromUtf8) {
  const TextCase cases[] = {
      {"ascii", "F1 = Help", "F1 = Help"},
      {"double box", "═║╔╗╝╚", "\xCD\xBA\xC9\xBB\xBC\xC8"},
      {"single box", "─│┌┐┘└", "\xC4\xB3\xDA\xBF\xD9\xC0"},
      {"arrows", " ↑↓→← Move Cursor ▲▼", " \x18\x19\x1A\x1B Move Cursor \x1E\x1F"},
      {"accents", "Crème brûlée",
       "Cr\x8Ame br\x96l\x82"
       "e"},
      {"missing character", "5 €", "5 ?"},
      {"missing wide character", "a日b", "a?b"},
      {"missing four-byte character", "x\xF0\x9F\x98\x80y", "x?y"},
      {"look-alike beta", "β", "\xE1"},
      // Names read from the data files are CP437 already.
      {"stray CP437 bytes", "M\x81ller \x82t\x82", "M\x81ller \x82t\x82"},
      {"cut-off sequence", "ab\xE2\x95", "ab\xE2\x95"},
      {"overlong slash", "\xC0\xAF", "\xC0\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"continuation without lead", "\x95x", "\x95x"},
      {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437::from_utf8(c.utf8), c.cp437) << c.name;
  }
}

// Paths on the screen keep their end; a character is never split, and a
// stray CP437 byte counts as the one cell it takes.
TEST(Cp437, FitEndKeepsTheEndOfALongText) {
  struct Case {
    const char* what;
    std::string text;
    int cells;
    std::string fitted;
  };
  const Case cases[] = {
      {"fits", "/home/ann/fty.dat", 17, "/home/ann/fty.dat"},
      {"one too long", "/home/ann/fty.dat", 16, "...e/ann/fty.dat"},
      {"empty", "", 5, ""},
      {"wide characters count one each", "/home/zoë/ö/fty.dat", 12, "...ö/fty.dat"},
      {"no half character", "/a/éééé", 5, "...éé"},
      {"stray byte", "/M\x81ller/x", 7, "...er/x"},
      {"room for the dots only", "/home/ann", 3, "..."},
      {"less room than the dots", "/home/ann", 2, ".."},
      {"no room", "/home/ann", 0, ""},
  };
  for (const Case& c : cases) {
    const std::string got = cp437::fit_end(c.text, c.cells);
    EXPECT_EQ(got, c.fitted) << c.what;
    EXPECT_LE(cp437::width(got), c.cells) << c.what;
  }
  EXPECT_EQ(cp437::width("Crème"), 5);
  EXPECT_EQ(cp437::width("M\x81ller"), 6);
}

TEST(ScreenBufferRowText, ReadsThroughTheTableAndClipsToTheRow) {
  ScreenBuffer s;
  const std::string text = "\xC9\xCD\x18 Name";
  for (std::size_t i = 0; i < text.size(); ++i) {
    s.at(3, 74 + static_cast<int>(i)).ch = static_cast<std::uint8_t>(text[i]);
  }
  EXPECT_EQ(s.row_text(3, 74, 6), "╔═↑ Na");
  EXPECT_EQ(s.row_text(3, 77), " Na");  // the rest of the row
  EXPECT_EQ(s.row_text(3, 78, 50), "Na");
  EXPECT_EQ(s.row_text(3, -2, 3), " ");
  EXPECT_EQ(s.row_text(3, 80, 5), "");
  EXPECT_EQ(s.row_text(25), "");
  EXPECT_EQ(s.row_text(-1), "");
  EXPECT_EQ(s.row_text(0), std::string(80, ' '));
}

}  // namespace
}  // namespace norbix
