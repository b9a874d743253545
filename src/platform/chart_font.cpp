// The glyphs of the bitmap fonts.  The printable characters are drawn once
// on an 8 x 8 grid (capitals on rows 0..6, lower case on rows 2..6, one row
// of descender); the 8 x 14 font stretches that design, repeating the rows
// that carry only vertical strokes so that bars stay one pixel thin.  Box
// and block characters are built for each height, so that lines meet at the
// cell edges exactly.
#include <string_view>
#include <vector>

#include "platform/chart_text.h"

namespace norbix {
namespace {

// clang-format off
// Each glyph: a line "@c" (the character itself) or "@0xNN", then up to 8
// rows of 7 columns; '#' is a set pixel.  Rows left out are blank.
constexpr std::string_view kDesign = R"font(
@0x20
@!
...#...
...#...
...#...
...#...
...#...
.......
...#...
@"
..#.#..
..#.#..
@#
..#.#..
..#.#..
.#####.
..#.#..
.#####.
..#.#..
..#.#..
@$
...#...
..####.
.#.#...
..###..
...#.#.
.####..
...#...
@%
.##...#
.##..#.
....#..
...#...
..#....
.#..##.
#...##.
@&
..##...
.#..#..
..##...
.##..#.
#..##..
#...#..
.###.#.
@'
...#...
...#...
..#....
@(
....#..
...#...
..#....
..#....
..#....
...#...
....#..
@)
..#....
...#...
....#..
....#..
....#..
...#...
..#....
@*
.......
.#...#.
..#.#..
.#####.
..#.#..
.#...#.
@+
.......
...#...
...#...
.#####.
...#...
...#...
@,
.......
.......
.......
.......
.......
...##..
...##..
..#....
@-
.......
.......
.......
.#####.
@.
.......
.......
.......
.......
.......
...##..
...##..
@/
......#
.....#.
....#..
...#...
..#....
.#.....
#......
@0
..###..
.#...#.
.#..##.
.#.#.#.
.##..#.
.#...#.
..###..
@1
...#...
..##...
...#...
...#...
...#...
...#...
..###..
@2
..###..
.#...#.
.....#.
....#..
...#...
..#....
.#####.
@3
..###..
.#...#.
.....#.
...##..
.....#.
.#...#.
..###..
@4
....#..
...##..
..#.#..
.#..#..
.#####.
....#..
....#..
@5
.#####.
.#.....
.####..
.....#.
.....#.
.#...#.
..###..
@6
...##..
..#....
.#.....
.####..
.#...#.
.#...#.
..###..
@7
.#####.
.....#.
....#..
...#...
..#....
..#....
..#....
@8
..###..
.#...#.
.#...#.
..###..
.#...#.
.#...#.
..###..
@9
..###..
.#...#.
.#...#.
..####.
.....#.
....#..
..##...
@:
.......
...##..
...##..
.......
...##..
...##..
@;
.......
...##..
...##..
.......
...##..
...##..
..#....
@<
....#..
...#...
..#....
.#.....
..#....
...#...
....#..
@=
.......
.......
.#####.
.......
.#####.
@>
..#....
...#...
....#..
.....#.
....#..
...#...
..#....
@?
..###..
.#...#.
.....#.
....#..
...#...
.......
...#...
@@
..###..
.#...#.
.#.###.
.#.#.#.
.#.###.
.#.....
..####.
@A
..###..
.#...#.
.#...#.
.#####.
.#...#.
.#...#.
.#...#.
@B
.####..
.#...#.
.#...#.
.####..
.#...#.
.#...#.
.####..
@C
..###..
.#...#.
.#.....
.#.....
.#.....
.#...#.
..###..
@D
.###...
.#..#..
.#...#.
.#...#.
.#...#.
.#..#..
.###...
@E
.#####.
.#.....
.#.....
.####..
.#.....
.#.....
.#####.
@F
.#####.
.#.....
.#.....
.####..
.#.....
.#.....
.#.....
@G
..###..
.#...#.
.#.....
.#.###.
.#...#.
.#...#.
..####.
@H
.#...#.
.#...#.
.#...#.
.#####.
.#...#.
.#...#.
.#...#.
@I
..###..
...#...
...#...
...#...
...#...
...#...
..###..
@J
...###.
....#..
....#..
....#..
....#..
.#..#..
..##...
@K
.#...#.
.#..#..
.#.#...
.##....
.#.#...
.#..#..
.#...#.
@L
.#.....
.#.....
.#.....
.#.....
.#.....
.#.....
.#####.
@M
.#...#.
.##.##.
.#.#.#.
.#.#.#.
.#...#.
.#...#.
.#...#.
@N
.#...#.
.#...#.
.##..#.
.#.#.#.
.#..##.
.#...#.
.#...#.
@O
..###..
.#...#.
.#...#.
.#...#.
.#...#.
.#...#.
..###..
@P
.####..
.#...#.
.#...#.
.####..
.#.....
.#.....
.#.....
@Q
..###..
.#...#.
.#...#.
.#...#.
.#.#.#.
.#..#..
..##.#.
@R
.####..
.#...#.
.#...#.
.####..
.#.#...
.#..#..
.#...#.
@S
..###..
.#...#.
.#.....
..###..
.....#.
.#...#.
..###..
@T
.#####.
...#...
...#...
...#...
...#...
...#...
...#...
@U
.#...#.
.#...#.
.#...#.
.#...#.
.#...#.
.#...#.
..###..
@V
.#...#.
.#...#.
.#...#.
.#...#.
.#...#.
..#.#..
...#...
@W
.#...#.
.#...#.
.#...#.
.#.#.#.
.#.#.#.
.##.##.
.#...#.
@X
.#...#.
.#...#.
..#.#..
...#...
..#.#..
.#...#.
.#...#.
@Y
.#...#.
.#...#.
..#.#..
...#...
...#...
...#...
...#...
@Z
.#####.
.....#.
....#..
...#...
..#....
.#.....
.#####.
@[
..###..
..#....
..#....
..#....
..#....
..#....
..###..
@\
#......
.#.....
..#....
...#...
....#..
.....#.
......#
@]
..###..
....#..
....#..
....#..
....#..
....#..
..###..
@^
...#...
..#.#..
.#...#.
@_
.......
.......
.......
.......
.......
.......
.......
#######
@`
..#....
...#...
@a
.......
.......
..###..
.....#.
..####.
.#...#.
..####.
@b
.#.....
.#.....
.####..
.#...#.
.#...#.
.#...#.
.####..
@c
.......
.......
..####.
.#.....
.#.....
.#.....
..####.
@d
.....#.
.....#.
..####.
.#...#.
.#...#.
.#...#.
..####.
@e
.......
.......
..###..
.#...#.
.#####.
.#.....
..####.
@f
...##..
..#..#.
..#....
.####..
..#....
..#....
..#....
@g
.......
.......
..####.
.#...#.
.#...#.
..####.
.....#.
.####..
@h
.#.....
.#.....
.####..
.#...#.
.#...#.
.#...#.
.#...#.
@i
...#...
.......
..##...
...#...
...#...
...#...
..###..
@j
....#..
.......
...##..
....#..
....#..
....#..
.#..#..
..##...
@k
.#.....
.#.....
.#..#..
.#.#...
.##....
.#.#...
.#..#..
@l
..##...
...#...
...#...
...#...
...#...
...#...
..###..
@m
.......
.......
.##.#..
.#.#.#.
.#.#.#.
.#.#.#.
.#...#.
@n
.......
.......
.####..
.#...#.
.#...#.
.#...#.
.#...#.
@o
.......
.......
..###..
.#...#.
.#...#.
.#...#.
..###..
@p
.......
.......
.####..
.#...#.
.#...#.
.####..
.#.....
.#.....
@q
.......
.......
..####.
.#...#.
.#...#.
..####.
.....#.
.....#.
@r
.......
.......
.#.##..
.##..#.
.#.....
.#.....
.#.....
@s
.......
.......
..####.
.#.....
..###..
.....#.
.####..
@t
.......
..#....
.####..
..#....
..#....
..#..#.
...##..
@u
.......
.......
.#...#.
.#...#.
.#...#.
.#...#.
..####.
@v
.......
.......
.#...#.
.#...#.
.#...#.
..#.#..
...#...
@w
.......
.......
.#...#.
.#...#.
.#.#.#.
.#.#.#.
..#.#..
@x
.......
.......
.#...#.
..#.#..
...#...
..#.#..
.#...#.
@y
.......
.......
.#...#.
.#...#.
.#...#.
..####.
.....#.
..###..
@z
.......
.......
.#####.
....#..
...#...
..#....
.#####.
@{
....##.
...#...
...#...
.##....
...#...
...#...
....##.
@|
...#...
...#...
...#...
...#...
...#...
...#...
...#...
@}
.##....
...#...
...#...
....##.
...#...
...#...
.##....
@~
.......
.......
.......
.##..#.
#..##..
@0x10
#......
###....
#####..
#######
#####..
###....
#......
@0x11
......#
....###
..#####
#######
..#####
....###
......#
@0x18
...#...
..###..
.#.#.#.
...#...
...#...
...#...
...#...
@0x19
...#...
...#...
...#...
...#...
.#.#.#.
..###..
...#...
@0x1A
.......
....#..
.....#.
#######
.....#.
....#..
@0x1B
.......
..#....
.#.....
#######
.#.....
..#....
@0x1E
.......
...#...
..###..
.#####.
#######
@0x1F
.......
#######
.#####.
..###..
...#...
@0xF8
..##...
.#..#..
..##...
@0xF9
.......
.......
.......
...#...
@0xFA
.......
.......
.......
...##..
...##..
@0xFE
.......
.#####.
.#####.
.#####.
.#####.
.#####.
)font";
// clang-format on

// Accents drawn over lower-case letters, on the two rows above the
// x-height; capitals have no room for them and keep the plain letter.
enum class Accent { kNone, kAcute, kGrave, kCircumflex, kDiaeresis, kRing, kTilde, kCedilla };

struct Accented {
  std::uint8_t byte;
  char base;
  Accent accent;
};

constexpr Accented kAccented[] = {
    {0x80, 'C', Accent::kNone},       {0x81, 'u', Accent::kDiaeresis},
    {0x82, 'e', Accent::kAcute},      {0x83, 'a', Accent::kCircumflex},
    {0x84, 'a', Accent::kDiaeresis},  {0x85, 'a', Accent::kGrave},
    {0x86, 'a', Accent::kRing},       {0x87, 'c', Accent::kCedilla},
    {0x88, 'e', Accent::kCircumflex}, {0x89, 'e', Accent::kDiaeresis},
    {0x8A, 'e', Accent::kGrave},      {0x8B, 'i', Accent::kDiaeresis},
    {0x8C, 'i', Accent::kCircumflex}, {0x8D, 'i', Accent::kGrave},
    {0x8E, 'A', Accent::kNone},       {0x8F, 'A', Accent::kNone},
    {0x90, 'E', Accent::kNone},       {0x93, 'o', Accent::kCircumflex},
    {0x94, 'o', Accent::kDiaeresis},  {0x95, 'o', Accent::kGrave},
    {0x96, 'u', Accent::kCircumflex}, {0x97, 'u', Accent::kGrave},
    {0x98, 'y', Accent::kDiaeresis},  {0x99, 'O', Accent::kNone},
    {0x9A, 'U', Accent::kNone},       {0xA0, 'a', Accent::kAcute},
    {0xA1, 'i', Accent::kAcute},      {0xA2, 'o', Accent::kAcute},
    {0xA3, 'u', Accent::kAcute},      {0xA4, 'n', Accent::kTilde},
    {0xA5, 'N', Accent::kNone},
};

using Design = std::array<std::uint8_t, 8>;

struct Designs {
  std::array<Design, 256> rows{};
  std::array<bool, 256> known{};
};

int parse_byte(std::string_view head) {
  if (head.size() == 1) return static_cast<unsigned char>(head[0]);
  int v = 0;
  for (char c : head.substr(2)) {
    v = v * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return v & 0xFF;
}

Designs parse_designs() {
  Designs d;
  int current = -1;
  int row = 0;
  std::size_t pos = 0;
  while (pos < kDesign.size()) {
    std::size_t end = kDesign.find('\n', pos);
    if (end == std::string_view::npos) end = kDesign.size();
    const std::string_view line = kDesign.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    if (line[0] == '@') {
      current = parse_byte(line.substr(1));
      d.known[current] = true;
      row = 0;
      continue;
    }
    if (current < 0 || row >= 8) continue;
    std::uint8_t bits = 0;
    for (std::size_t c = 0; c < line.size() && c < 8; ++c) {
      if (line[c] == '#') bits |= static_cast<std::uint8_t>(0x80 >> c);
    }
    d.rows[current][row++] = bits;
  }
  return d;
}

Design accent_rows(Accent a) {
  switch (a) {
    case Accent::kAcute:
      return {0x08, 0x10, 0, 0, 0, 0, 0, 0};
    case Accent::kGrave:
      return {0x20, 0x10, 0, 0, 0, 0, 0, 0};
    case Accent::kCircumflex:
      return {0x10, 0x28, 0, 0, 0, 0, 0, 0};
    case Accent::kDiaeresis:
      return {0x00, 0x28, 0, 0, 0, 0, 0, 0};
    case Accent::kRing:
      return {0x10, 0x28, 0x10, 0, 0, 0, 0, 0};
    case Accent::kTilde:
      return {0x14, 0x28, 0, 0, 0, 0, 0, 0};
    case Accent::kCedilla:
      return {0, 0, 0, 0, 0, 0, 0, 0x18};
    case Accent::kNone:
      break;
  }
  return {};
}

void add_accented(Designs& d) {
  for (const auto& a : kAccented) {
    Design g = d.rows[static_cast<unsigned char>(a.base)];
    if (a.accent != Accent::kNone && a.accent != Accent::kCedilla) {
      g[0] = 0;  // the dot of i gives way to the accent
      g[1] = 0;
    }
    const Design acc = accent_rows(a.accent);
    for (int r = 0; r < 8; ++r) g[r] |= acc[r];
    d.rows[a.byte] = g;
    d.known[a.byte] = true;
  }
}

// Design row shown on each of the 14 rows: one blank row on top, rows 1 and
// 5 (vertical strokes only, in capitals and lower case alike) three times,
// the descender twice.
constexpr int kStretch[14] = {-1, 0, 1, 1, 1, 2, 3, 4, 5, 5, 5, 6, 7, 7};

Glyph from_design(const Design& d, int height) {
  Glyph g;
  g.height = height;
  for (int r = 0; r < height; ++r) {
    const int src = height == 8 ? r : kStretch[r];
    g.rows[r] = src < 0 ? 0 : d[src];
  }
  return g;
}

// Box characters: the weight of each arm, 0 none, 1 single, 2 double.
struct BoxArms {
  std::uint8_t byte;
  int up, down, left, right;
};

constexpr BoxArms kBoxes[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// A double line is drawn as the two walls of a one-pixel channel: the
// channel runs along the centre of each double arm (into the centre pixel
// when it meets another double arm, stopping one pixel short otherwise so a
// single line can cross its end), and the walls are every pixel next to the
// channel.  Single arms run from the cell edge inwards until they meet a
// wall or reach the centre.  This gives the proper joins of all forty box
// characters without a table of pixels for each.
Glyph box_glyph(const BoxArms& b, int h) {
  const int cx = 3;
  const int cy = h / 2 - 1;
  std::array<std::array<bool, 8>, 14> channel{};
  std::array<std::array<bool, 8>, 14> on{};
  const int doubles = (b.up == 2) + (b.down == 2) + (b.left == 2) + (b.right == 2);
  const int reach = doubles > 1 ? 0 : 1;  // how far short of the centre a lone double stops
  for (int y = 0; y < h; ++y) {
    if (b.up == 2 && y <= cy - reach) channel[y][cx] = true;
    if (b.down == 2 && y >= cy + reach) channel[y][cx] = true;
  }
  for (int x = 0; x < 8; ++x) {
    if (b.left == 2 && x <= cx - reach) channel[cy][x] = true;
    if (b.right == 2 && x >= cx + reach) channel[cy][x] = true;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (channel[y][x]) continue;
      for (int dy = -1; dy <= 1 && !on[y][x]; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx >= 0 && nx < 8 && ny >= 0 && ny < h && channel[ny][nx]) {
            on[y][x] = true;
            break;
          }
        }
      }
    }
  }
  const auto run = [&](int x, int y, int dx, int dy) {
    while (x >= 0 && x < 8 && y >= 0 && y < h) {
      if (on[y][x] && doubles > 0) return;
      on[y][x] = true;
      if (x == cx && y == cy) return;
      x += dx;
      y += dy;
    }
  };
  if (b.up == 1) run(cx, 0, 0, 1);
  if (b.down == 1) run(cx, h - 1, 0, -1);
  if (b.left == 1) run(0, cy, 1, 0);
  if (b.right == 1) run(7, cy, -1, 0);
  Glyph g;
  g.height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (on[y][x]) g.rows[y] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return g;
}

Glyph block_glyph(std::uint8_t byte, int h) {
  Glyph g;
  g.height = h;
  for (int y = 0; y < h; ++y) {
    std::uint8_t r = 0;
    switch (byte) {
      case 0xB0:
        r = (y % 2 == 0) ? 0x88 : 0x22;
        break;  // light shade
      case 0xB1:
        r = (y % 2 == 0) ? 0xAA : 0x55;
        break;  // medium shade
      case 0xB2:
        r = (y % 2 == 0) ? 0x77 : 0xDD;
        break;  // dark shade
      case 0xDB:
        r = 0xFF;
        break;
      case 0xDC:
        r = y >= h / 2 ? 0xFF : 0x00;
        break;
      case 0xDD:
        r = 0xF0;
        break;
      case 0xDE:
        r = 0x0F;
        break;
      case 0xDF:
        r = y < h / 2 ? 0xFF : 0x00;
        break;
      default:
        break;
    }
    g.rows[y] = r;
  }
  return g;
}

Glyph hollow_box(int h) {
  Glyph g;
  g.height = h;
  const int bottom = h == 8 ? 6 : 11;
  const int top = h == 8 ? 0 : 1;
  for (int y = top; y <= bottom; ++y) g.rows[y] = (y == top || y == bottom) ? 0x7C : 0x44;
  return g;
}

struct Fonts {
  std::array<Glyph, 256> small;  // 8 x 8
  std::array<Glyph, 256> tall;   // 8 x 14
  std::array<bool, 256> known{};
};

Fonts build_fonts() {
  Designs d = parse_designs();
  add_accented(d);
  Fonts f;
  for (int i = 0; i < 256; ++i) {
    f.known[i] = d.known[i];
    if (d.known[i]) {
      f.small[i] = from_design(d.rows[i], 8);
      f.tall[i] = from_design(d.rows[i], 14);
    } else {
      f.small[i] = hollow_box(8);
      f.tall[i] = hollow_box(14);
    }
  }
  for (const auto& b : kBoxes) {
    f.small[b.byte] = box_glyph(b, 8);
    f.tall[b.byte] = box_glyph(b, 14);
    f.known[b.byte] = true;
  }
  for (std::uint8_t byte : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF}) {
    f.small[byte] = block_glyph(byte, 8);
    f.tall[byte] = block_glyph(byte, 14);
    f.known[byte] = true;
  }
  // 0x00 and 0xFF show as blanks on the text screen too.
  f.small[0] = f.small[0xFF] = from_design(Design{}, 8);
  f.tall[0] = f.tall[0xFF] = from_design(Design{}, 14);
  f.known[0] = f.known[0xFF] = true;
  return f;
}

const Fonts& fonts() {
  static const Fonts f = build_fonts();
  return f;
}

}  // namespace

const Glyph& font_glyph(std::uint8_t ch, int cell_height) {
  return cell_height >= 14 ? fonts().tall[ch] : fonts().small[ch];
}

bool font_has_glyph(std::uint8_t ch) {
  return fonts().known[ch];
}

}  // namespace norbix
