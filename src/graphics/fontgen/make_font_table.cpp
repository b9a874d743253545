// Build tool: turns PC console fonts (PSF 1 or 2, plain or gzip-compressed)
// into the glyph table of the pixel pages' bitmap fonts.
//
//   make_font_table OUTPUT.inc --small 8x8.psf[.gz]... --tall 8x14.psf[.gz]...
//
// Each CP437 byte takes the glyph that a font's Unicode table gives for the
// byte's character (cp437::to_unicode), trying the fonts of its size in the
// order given, then a look-alike character (▶ for ►).  A glyph belongs only
// to the first CP437 character its Unicode entry lists: console fonts lend
// one glyph to characters they lack (═ drawn as ─), and such a stand-in
// would make two CP437 characters look the same.  Then three repairs: the
// box characters joining single and double lines are drawn again from the
// font's own │ ║ ─ ═, a font whose Greek letters copy other characters
// loses its Greek letters, and a few accented letters the font lacks are
// put together from letters it has (ò from ó with the accent turned round).
// Bytes still without a glyph are marked missing; the program shows them
// as a hollow box.
//
// The output depends only on the fonts' contents and file names (no paths,
// no dates), so the same fonts give the same file, byte for byte.
//
// Exit status 0 when OUTPUT was written, 1 (with a message on stderr, and
// no OUTPUT) when a font cannot be read, is damaged, is not 8 pixels wide
// or has the wrong height.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp437.h"

namespace {

using Rows = std::vector<std::uint8_t>;  // one byte a row, bit 7 the leftmost pixel

struct Font {
  std::string name;  // the file name without its directory, for the header comment
  int height = 0;
  std::map<char32_t, Rows> glyphs;  // only the characters each glyph belongs to
};

struct Failure {
  std::string message;
};

std::vector<std::uint8_t> read_file(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (f == nullptr) throw Failure{"cannot open " + path};
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> buffer{};
  for (;;) {
    const int n = gzread(f, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) {
      gzclose(f);
      throw Failure{"cannot read " + path};
    }
    if (n == 0) break;
    data.insert(data.end(), buffer.begin(), buffer.begin() + n);
    if (data.size() > (16u << 20)) {
      gzclose(f);
      throw Failure{path + " is too large for a console font"};
    }
  }
  gzclose(f);
  return data;
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// The characters wanted: every CP437 character and the look-alikes.
struct Wanted {
  std::set<char32_t> set;
  bool has(char32_t c) const { return set.count(c) != 0; }
};

// Look-alikes tried when a font has no glyph of a CP437 character's own.
constexpr std::pair<char32_t, char32_t> kLookAlikes[] = {
    {U'►', U'▶'}, {U'◄', U'◀'}, {U'\u00A0', U' '},  // no-break space
};

// The glyph of each wanted character: glyph i's Unicode entry lists the
// characters it shows; the first wanted one owns the glyph.
void assign(Font& font, const Wanted& wanted, const std::vector<Rows>& glyphs,
            const std::vector<std::vector<char32_t>>& entries) {
  for (std::size_t i = 0; i < glyphs.size() && i < entries.size(); ++i) {
    for (char32_t c : entries[i]) {
      if (!wanted.has(c)) continue;
      font.glyphs.emplace(c, glyphs[i]);  // a character listed twice keeps its first glyph
      break;
    }
  }
}

Font load_font(const std::string& path, int height, const Wanted& wanted) {
  const std::vector<std::uint8_t> d = read_file(path);
  Font font;
  font.name = path.substr(path.find_last_of('/') + 1);
  font.height = height;
  std::vector<Rows> glyphs;
  std::vector<std::vector<char32_t>> entries;
  const auto need = [&](std::size_t end) {
    if (end > d.size()) throw Failure{path + " is cut short"};
  };
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    // PSF 1: magic, mode, bytes per glyph (= rows, 8 pixels wide).
    const int mode = d[2];
    const int rows = d[3];
    if (rows != height) {
      throw Failure{path + " has " + std::to_string(rows) + " rows, not " + std::to_string(height)};
    }
    const std::size_t count = (mode & 0x01) ? 512 : 256;
    std::size_t at = 4;
    need(at + count * static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < count; ++i, at += static_cast<std::size_t>(rows)) {
      glyphs.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(at),
                          d.begin() + static_cast<std::ptrdiff_t>(at) + rows);
    }
    if ((mode & 0x06) == 0) throw Failure{path + " has no Unicode table"};
    // Per glyph: 16-bit characters, 0xFFFE before sequences (skipped),
    // 0xFFFF at the end.
    for (std::size_t i = 0; i < count; ++i) {
      std::vector<char32_t> entry;
      bool sequence = false;
      for (;;) {
        need(at + 2);
        const unsigned u = d[at] | d[at + 1] << 8;
        at += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) {
          sequence = true;
        } else if (!sequence) {
          entry.push_back(u);
        }
      }
      entries.push_back(std::move(entry));
    }
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
    // PSF 2: a header of eight 32-bit fields, then the glyphs, then UTF-8
    // entries (0xFE before sequences, 0xFF at the end).
    const std::uint32_t header = le32(d, 8);
    const std::uint32_t flags = le32(d, 12);
    const std::uint32_t count = le32(d, 16);
    const std::uint32_t size = le32(d, 20);
    const std::uint32_t rows = le32(d, 24);
    const std::uint32_t width = le32(d, 28);
    if (width != 8) throw Failure{path + " is " + std::to_string(width) + " pixels wide, not 8"};
    if (static_cast<int>(rows) != height || size != rows) {
      throw Failure{path + " has " + std::to_string(rows) + " rows, not " + std::to_string(height)};
    }
    if (count > 65536 || header < 32) throw Failure{path + " has a damaged header"};
    if ((flags & 1) == 0) throw Failure{path + " has no Unicode table"};
    std::size_t at = header;
    need(at + static_cast<std::size_t>(count) * size);
    for (std::uint32_t i = 0; i < count; ++i, at += size) {
      glyphs.emplace_back(d.begin() + static_cast<std::ptrdiff_t>(at),
                          d.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      std::vector<char32_t> entry;
      bool sequence = false;
      for (;;) {
        need(at + 1);
        const std::uint8_t b = d[at];
        if (b == 0xFF) {
          ++at;
          break;
        }
        if (b == 0xFE) {
          sequence = true;
          ++at;
          continue;
        }
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        need(at + len);
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (d[at + k] & 0x3F);
        at += len;
        if (!sequence) entry.push_back(c);
      }
      entries.push_back(std::move(entry));
    }
  } else {
    throw Failure{path + " is not a PSF console font"};
  }
  assign(font, wanted, glyphs, entries);
  return font;
}

std::uint8_t mirrored(std::uint8_t row) {
  std::uint8_t out = 0;
  for (int x = 0; x < 8; ++x) {
    if (row & (0x80 >> x)) out |= static_cast<std::uint8_t>(0x01 << x);
  }
  return out;
}

// The first run of set rows of a glyph, as [first, end).
std::optional<std::pair<int, int>> first_run(const Rows& g) {
  const int h = static_cast<int>(g.size());
  int top = 0;
  while (top < h && g[top] == 0) ++top;
  if (top == h) return std::nullopt;
  int end = top;
  while (end < h && g[end] != 0) ++end;
  return std::pair<int, int>{top, end};
}

// The rows of a letter's accent: its first run of set rows, when a blank
// row parts it from the letter below.
std::optional<std::pair<int, int>> accent_rows(const Rows& g) {
  const auto run = first_run(g);
  const int h = static_cast<int>(g.size());
  if (!run) return std::nullopt;
  int body = run->second;
  while (body < h && g[body] == 0) ++body;
  if (body == run->second || body == h) return std::nullopt;
  return run;
}

int top_row(const Rows& g) {
  int r = 0;
  while (r < static_cast<int>(g.size()) && g[r] == 0) ++r;
  return r;
}

// Letters put together from others of the same font, for fonts that lack
// them.
enum class Make { kTurnAccent, kRingAbove };

struct Composed {
  char32_t letter;
  char32_t from;
  Make make;
};

constexpr Composed kComposed[] = {
    {U'ò', U'ó', Make::kTurnAccent},  // grave is the acute turned round
    {U'ì', U'í', Make::kTurnAccent},  //
    {U'å', U'a', Make::kRingAbove},   // the ring of the degree sign over the letter
    {U'Å', U'A', Make::kRingAbove},   //
};

std::optional<Rows> compose(const Composed& c, const Font& font) {
  const auto from = font.glyphs.find(c.from);
  if (from == font.glyphs.end()) return std::nullopt;
  Rows g = from->second;
  if (c.make == Make::kTurnAccent) {
    const auto accent = accent_rows(g);
    if (!accent) return std::nullopt;
    for (int r = accent->first; r < accent->second; ++r) g[r] = mirrored(g[r]);
    return g;
  }
  const auto degree = font.glyphs.find(U'°');
  if (degree == font.glyphs.end()) return std::nullopt;
  const auto ring = first_run(degree->second);
  if (!ring) return std::nullopt;
  // The ring sits on the letter with one blank row between, or touching it,
  // or (a capital in a short cell) with its last row on the letter's top.
  const int rows = ring->second - ring->first;
  int top = top_row(g) - 1 - rows;
  if (top < 0) top = top_row(g) - rows;
  if (top < 0) top = 0;
  for (int r = 0; r < rows && top + r < static_cast<int>(g.size()); ++r) {
    g[top + r] |= degree->second[ring->first + r];
  }
  return g;
}

// The console fonts draw the box characters that join a single line to a
// double one off the lines of the others (the walls of ╟ a pixel beside those
// of ║), so they would not meet their neighbours.  They are drawn again from
// the font's own │ ║ ─ ═, each arm of the weight it has (1 single, 2 double).
struct MixedBox {
  char32_t ch;
  int up, down, left, right;
};

constexpr MixedBox kMixedBoxes[] = {
    {U'╒', 0, 1, 0, 2}, {U'╓', 0, 2, 0, 1}, {U'╕', 0, 1, 2, 0}, {U'╖', 0, 2, 1, 0},
    {U'╘', 1, 0, 0, 2}, {U'╙', 2, 0, 0, 1}, {U'╛', 1, 0, 2, 0}, {U'╜', 2, 0, 1, 0},
    {U'╞', 1, 1, 0, 2}, {U'╟', 2, 2, 0, 1}, {U'╡', 1, 1, 2, 0}, {U'╢', 2, 2, 1, 0},
    {U'╤', 0, 1, 2, 2}, {U'╥', 0, 2, 1, 1}, {U'╧', 1, 0, 2, 2}, {U'╨', 2, 0, 1, 1},
    {U'╪', 1, 1, 2, 2}, {U'╫', 2, 2, 1, 1},
};

using Runs = std::vector<std::pair<int, int>>;  // [first, last] of each run of set bits

Runs runs(const std::vector<bool>& set) {
  Runs out;
  for (int i = 0; i < static_cast<int>(set.size()); ++i) {
    if (!set[i]) continue;
    if (!out.empty() && out.back().second == i - 1) {
      out.back().second = i;
    } else {
      out.emplace_back(i, i);
    }
  }
  return out;
}

// The columns a vertical line glyph sets (from its top row) and the rows a
// horizontal one sets.
Runs line_columns(const Rows& g) {
  std::vector<bool> set(8);
  for (int x = 0; x < 8; ++x) set[x] = (g[0] >> (7 - x)) & 1;
  return runs(set);
}

Runs line_rows(const Rows& g) {
  std::vector<bool> set(g.size());
  for (std::size_t y = 0; y < g.size(); ++y) set[y] = g[y] != 0;
  return runs(set);
}

// A line runs the whole cell when both its arms are there.  Otherwise it
// reaches across the other line: over both walls of a double, or, when a
// single line meets a double that runs through, to the near wall only.
Rows mixed_box(const MixedBox& b, const Rows& vertical, const Rows& horizontal, int h) {
  Rows g(static_cast<std::size_t>(h), 0);
  const Runs cols = line_columns(vertical);
  const Runs rows = line_rows(horizontal);
  const bool vertical_double = b.up == 2 || b.down == 2;
  const bool horizontal_double = b.left == 2 || b.right == 2;
  int y0 = 0;
  int y1 = h - 1;
  const bool onto_double_rows = horizontal_double && b.left && b.right;
  if (!b.up) y0 = onto_double_rows ? rows.back().first : rows.front().first;
  if (!b.down) y1 = onto_double_rows ? rows.front().second : rows.back().second;
  for (int y = y0; y <= y1; ++y) g[y] |= vertical[y];
  int x0 = 0;
  int x1 = 7;
  const bool onto_double_cols = vertical_double && b.up && b.down;
  if (!b.left) x0 = onto_double_cols ? cols.back().first : cols.front().first;
  if (!b.right) x1 = onto_double_cols ? cols.front().second : cols.back().second;
  std::uint8_t mask = 0;
  for (int x = x0; x <= x1; ++x) mask |= static_cast<std::uint8_t>(0x80 >> x);
  for (int y = 0; y < h; ++y) g[y] |= horizontal[y] & mask;
  return g;
}

struct Table {
  std::array<Rows, 256> rows;
  std::array<bool, 256> known{};
};

int byte_of(char32_t c) {
  for (int b = 0; b < 256; ++b) {
    if (norbix::cp437::to_unicode(static_cast<std::uint8_t>(b)) == c) return b;
  }
  return -1;
}

void mend_mixed_boxes(Table& t, int height) {
  const int single_v = byte_of(U'│');
  const int double_v = byte_of(U'║');
  const int single_h = byte_of(U'─');
  const int double_h = byte_of(U'═');
  for (int b : {single_v, double_v, single_h, double_h}) {
    if (b < 0 || !t.known[b]) return;  // nothing to draw them from
  }
  for (const MixedBox& m : kMixedBoxes) {
    const int b = byte_of(m.ch);
    const Rows& v = t.rows[(m.up | m.down) == 2 ? double_v : single_v];
    const Rows& h = t.rows[(m.left | m.right) == 2 ? double_h : single_h];
    t.rows[b] = mixed_box(m, v, h, height);
    t.known[b] = true;
  }
}

// Some console fonts fill the slots of Greek letters with the bitmaps of
// other characters (the 8 x 8 VGA font draws Γ as ├, δ as Σ, π as ≡).  When
// a Greek letter is drawn exactly like another CP437 character, none of the
// font's Greek letters is trusted: they are left without a glyph.
void drop_greek_stand_ins(Table& t) {
  const auto greek = [](int b) {
    const char32_t c = norbix::cp437::to_unicode(static_cast<std::uint8_t>(b));
    return c >= 0x0370 && c <= 0x03FF;
  };
  bool clash = false;
  for (int a = 0; a < 256 && !clash; ++a) {
    for (int b = 0; b < 256 && !clash; ++b) {
      clash = a != b && greek(b) && t.known[a] && t.known[b] && t.rows[a] == t.rows[b];
    }
  }
  if (!clash) return;
  for (int b = 0; b < 256; ++b) {
    if (!greek(b)) continue;
    t.known[b] = false;
    std::fill(t.rows[b].begin(), t.rows[b].end(), 0);
  }
}

Table build_table(const std::vector<Font>& fonts, int height) {
  Table t;
  for (int b = 0; b < 256; ++b) {
    const char32_t ch = norbix::cp437::to_unicode(static_cast<std::uint8_t>(b));
    std::vector<char32_t> tries = {ch};
    for (const auto& [cp, alike] : kLookAlikes) {
      if (cp == ch) tries.push_back(alike);
    }
    t.rows[b] = Rows(static_cast<std::size_t>(height), 0);
    for (const Font& f : fonts) {
      for (char32_t c : tries) {
        const auto it = f.glyphs.find(c);
        if (it == f.glyphs.end()) continue;
        t.rows[b] = it->second;
        t.known[b] = true;
        break;
      }
      if (t.known[b]) break;
    }
    if (t.known[b]) continue;
    for (const Composed& c : kComposed) {
      if (c.letter != ch) continue;
      for (const Font& f : fonts) {
        if (auto g = compose(c, f)) {
          t.rows[b] = *g;
          t.known[b] = true;
          break;
        }
      }
    }
  }
  mend_mixed_boxes(t, height);
  drop_greek_stand_ins(t);
  return t;
}

std::string hex(unsigned v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(v >> 4) & 0xF] + kDigits[v & 0xF];
}

void write_rows(std::ostringstream& out, const char* name, const Table& t, int height) {
  out << "constexpr std::uint8_t " << name << "[256][" << height << "] = {\n";
  for (int b = 0; b < 256; ++b) {
    out << "    {";
    for (int r = 0; r < height; ++r) out << (r ? ", " : "") << hex(t.rows[b][r]);
    out << "},  // " << hex(static_cast<unsigned>(b)) << "\n";
  }
  out << "};\n\n";
}

void write_known(std::ostringstream& out, const char* name, const Table& t) {
  out << "constexpr bool " << name << "[256] = {\n";
  for (int b = 0; b < 256; b += 16) {
    out << "   ";
    for (int k = b; k < b + 16; ++k) out << " " << (t.known[k] ? "true," : "false,");
    out << "  // " << hex(static_cast<unsigned>(b)) << "\n";
  }
  out << "};\n\n";
}

std::string names(const std::vector<Font>& fonts) {
  std::string s;
  for (const Font& f : fonts) s += (s.empty() ? "" : ", ") + f.name;
  return s;
}

int run(int argc, char** argv) {
  if (argc < 5) {
    throw Failure{"usage: make_font_table OUTPUT.inc --small FONT... --tall FONT..."};
  }
  Wanted wanted;
  for (int b = 0; b < 256; ++b) {
    wanted.set.insert(norbix::cp437::to_unicode(static_cast<std::uint8_t>(b)));
  }
  for (const auto& [cp, alike] : kLookAlikes) wanted.set.insert(alike);

  std::vector<Font> small;
  std::vector<Font> tall;
  std::vector<Font>* into = nullptr;
  int height = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--small") {
      into = &small;
      height = 8;
    } else if (a == "--tall") {
      into = &tall;
      height = 14;
    } else if (into == nullptr) {
      throw Failure{"name --small or --tall before the fonts"};
    } else {
      into->push_back(load_font(argv[i], height, wanted));
    }
  }
  if (small.empty() || tall.empty()) throw Failure{"need fonts for --small and for --tall"};

  const Table s = build_table(small, 8);
  const Table t = build_table(tall, 14);
  std::ostringstream out;
  out << "// Generated by make_font_table; do not edit.\n"
      << "// 8 x 8 from " << names(small) << "; 8 x 14 from " << names(tall) << ".\n"
      << "// Rows from the top, bit 7 the leftmost pixel, by CP437 byte.\n\n";
  write_rows(out, "kSmallRows", s, 8);
  write_rows(out, "kTallRows", t, 14);
  write_known(out, "kSmallKnown", s);
  write_known(out, "kTallKnown", t);

  const std::string path = argv[1];
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) throw Failure{"cannot write " + path};
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const Failure& f) {
    std::fprintf(stderr, "make_font_table: %s\n", f.message.c_str());
    return 1;
  }
}
