// The build tool that turns console fonts into the glyph table, run on small
// fonts written by the test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/build_dir.h"
#include "common/temp_dir.h"

namespace norbix {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_utf8(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
}

struct TestGlyph {
  std::vector<std::uint8_t> rows;
  std::vector<std::string> chars;  // UTF-8, the first ones single characters
  std::string sequence;            // a combining sequence shown by the glyph, or empty
};

// A PSF 2 font of 8-pixel rows with a Unicode table.
Bytes psf2(int height, const std::vector<TestGlyph>& glyphs) {
  Bytes b;
  put32(b, 0x864AB572);
  put32(b, 0);
  put32(b, 32);
  put32(b, 1);  // has a Unicode table
  put32(b, static_cast<std::uint32_t>(glyphs.size()));
  put32(b, static_cast<std::uint32_t>(height));
  put32(b, static_cast<std::uint32_t>(height));
  put32(b, 8);
  for (const TestGlyph& g : glyphs) {
    for (int r = 0; r < height; ++r)
      b.push_back(r < static_cast<int>(g.rows.size()) ? g.rows[r] : 0);
  }
  for (const TestGlyph& g : glyphs) {
    for (const std::string& c : g.chars) put_utf8(b, c);
    if (!g.sequence.empty()) {
      b.push_back(0xFE);
      put_utf8(b, g.sequence);
    }
    b.push_back(0xFF);
  }
  return b;
}

// A PSF 1 font of 256 glyphs: the first ones given, the rest blank, with a
// 16-bit Unicode table.
Bytes psf1(int height, const std::vector<std::pair<std::vector<std::uint8_t>, char16_t>>& glyphs) {
  Bytes b = {0x36, 0x04, 0x02, static_cast<std::uint8_t>(height)};
  for (std::size_t i = 0; i < 256; ++i) {
    for (int r = 0; r < height; ++r) {
      b.push_back(i < glyphs.size() && r < static_cast<int>(glyphs[i].first.size())
                      ? glyphs[i].first[r]
                      : 0);
    }
  }
  for (std::size_t i = 0; i < 256; ++i) {
    if (i < glyphs.size()) {
      b.push_back(static_cast<std::uint8_t>(glyphs[i].second));
      b.push_back(static_cast<std::uint8_t>(glyphs[i].second >> 8));
    }
    b.push_back(0xFF);
    b.push_back(0xFF);
  }
  return b;
}

void write(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ToolRun {
  int status = -1;
  std::string output;  // the table written, empty when none
  std::string errors;
};

ToolRun make_table(const testing::TempDir& dir, const std::string& args) {
  ToolRun run;
  const fs::path tool = testing::build_dir() / "src" / "graphics" / "make_font_table";
  const fs::path out = dir.path() / "table.inc";
  const fs::path err = dir.path() / "errors.txt";
  fs::remove(out);
  const std::string command =
      tool.string() + " " + out.string() + " " + args + " 2>" + err.string();
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (fs::exists(out)) run.output = read(out);
  run.errors = read(err);
  return run;
}

// The rows line of one byte in a table of the output, e.g. "0x41".
std::string rows_of(const std::string& table, const std::string& name, const std::string& byte) {
  const std::size_t start = table.find(name + "[");
  const std::size_t at = table.find("},  // " + byte + "\n", start);
  if (start == std::string::npos || at == std::string::npos) return "";
  const std::size_t open = table.rfind('{', at);
  return table.substr(open + 1, at - open - 1);
}

std::array<bool, 256> known(const std::string& table, const std::string& name) {
  std::array<bool, 256> out{};
  std::istringstream in(table.substr(table.find(name + "[")));
  std::string line;
  std::getline(in, line);
  for (int b = 0; b < 256;) {
    std::string word;
    in >> word;
    if (word == "true," || word == "false,") {
      out[b++] = word == "true,";
    } else if (!in) {
      break;
    }
  }
  return out;
}

class MakeFontTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // 8 x 8: A; ─ lent to ═ as a stand-in; é with a combining sequence; ó.
    write(dir.path() / "small.psf",
          psf2(8, {{{}, {" "}, ""},
                   {{0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6}, {"A"}, ""},
                   {{0, 0, 0, 0, 0xFF}, {"─", "═"}, ""},
                   {{0x0C, 0x18, 0x7C, 0xC6, 0xFE, 0xC0, 0x7C}, {"é"}, "e\xCC\x81"},
                   {{0x0C, 0x18, 0x00, 0x7C, 0xC6, 0xC6, 0x7C}, {"ó"}, ""}}));
    // 8 x 14: A.
    write(dir.path() / "tall.psf",
          psf1(14, {{{}, u' '},
                    {{0, 0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6}, u'A'}}));
    args = "--small " + (dir.path() / "small.psf").string() + " --tall " +
           (dir.path() / "tall.psf").string();
  }

  testing::TempDir dir;
  std::string args;
};

TEST_F(MakeFontTable, TakesEachCharactersOwnGlyphOnly) {
  const ToolRun run = make_table(dir, args);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(rows_of(run.output, "kSmallRows", "0x41"),
            "0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00");
  EXPECT_EQ(rows_of(run.output, "kTallRows", "0x41"),
            "0x00, 0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00");
  const auto small = known(run.output, "kSmallKnown");
  const auto tall = known(run.output, "kTallKnown");
  EXPECT_TRUE(small[0x41]);
  EXPECT_TRUE(small[0xC4]);                 // ─
  EXPECT_FALSE(small[0xCD]);                // ═: only lent the glyph of ─
  EXPECT_TRUE(small[0x82]);                 // é, its combining sequence skipped
  EXPECT_FALSE(small[0x42]);                // B: not in the font
  EXPECT_TRUE(small[0x20] && small[0xFF]);  // no-break space drawn as the space
  EXPECT_TRUE(tall[0x41]);
  EXPECT_FALSE(tall[0x82]);
  // ò, which the 8 x 8 font lacks, is ó with the accent turned round.
  EXPECT_TRUE(small[0x95]);
  EXPECT_EQ(rows_of(run.output, "kSmallRows", "0x95"),
            "0x30, 0x18, 0x00, 0x7C, 0xC6, 0xC6, 0x7C, 0x00");
  EXPECT_NE(run.output.find("8 x 8 from small.psf; 8 x 14 from tall.psf."), std::string::npos);
}

TEST_F(MakeFontTable, SameFontsGiveTheSameBytes) {
  const ToolRun first = make_table(dir, args);
  const ToolRun second = make_table(dir, args);
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_FALSE(first.output.empty());
  EXPECT_EQ(first.output, second.output);
}

TEST_F(MakeFontTable, RefusesDamagedFontsAndWritesNothing) {
  const Bytes small = psf2(8, {{{0x38}, {"A"}, ""}});
  struct Case {
    Bytes font;
    const char* error;
  };
  const Case cases[] = {
      {Bytes(small.begin(), small.begin() + 36), "is cut short"},
      {Bytes(small.begin(), small.end() - 1), "is cut short"},  // no end of the last entry
      {Bytes{'h', 'e', 'l', 'l', 'o'}, "is not a PSF console font"},
      {psf2(14, {{{0x38}, {"A"}, ""}}), "has 14 rows, not 8"},
  };
  for (const Case& c : cases) {
    write(dir.path() / "bad.psf", c.font);
    const ToolRun run = make_table(dir, "--small " + (dir.path() / "bad.psf").string() +
                                            " --tall " + (dir.path() / "tall.psf").string());
    EXPECT_EQ(run.status, 1) << c.error;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
    EXPECT_TRUE(run.output.empty()) << c.error;
  }
}

}  // namespace
}  // namespace norbix
