#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace norbix::cp437 {
namespace {

// What each CP437 byte shows.  The low 32 bytes and 0x7F are the PC glyphs,
// because the screen memory holds them as characters (arrows in key
// legends), never as control codes.  0x00 shows as a blank.
// clang-format off: sixteen glyphs a line, as the code chart has them.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 0x10
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    // 0x30
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    // 0x40
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    // 0x50
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    // 0x60
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    // 0x70
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    // 0x90
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    // 0xA0
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 0xB0
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    // 0xC0
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    // 0xD0
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    // 0xF0
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};
// clang-format on

// Look-alike characters that texts may be typed with; they print as the CP437
// glyph a reader would take them for.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 5> kAliases = {{
    {U'β', 0xE1},  // German sharp s and Greek beta share one glyph
    {U'μ', 0xE6},  // Greek mu and the micro sign
    {U'Ω', 0xEA},  // ohm sign
    {U'∑', 0xE4},  // n-ary summation
    {U'∈', 0xEE},  // element of
}};

using ReverseTable =
    std::array<std::pair<char32_t, std::uint8_t>, 256 - 0x80 + 1 + kAliases.size()>;

// Code point -> byte for everything outside ASCII, sorted for binary search.
const ReverseTable& reverse_table() {
  static const ReverseTable table = [] {
    ReverseTable t{};
    std::size_t n = 0;
    for (int b = 0x80; b < 0x100; ++b) t[n++] = {kGlyphs[b], static_cast<std::uint8_t>(b)};
    t[n++] = {kGlyphs[0x7F], 0x7F};
    for (const auto& alias : kAliases) t[n++] = alias;
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// The low glyphs (0x01..0x1F) are looked up separately, since their code
// points are all above ASCII and mix with the upper half.
int glyph_byte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int b = 1; b < 0x20; ++b) {
    if (kGlyphs[b] == cp) return b;
  }
  const ReverseTable& t = reverse_table();
  auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, std::uint8_t>{cp, 0});
  if (it != t.end() && it->first == cp) return it->second;
  return -1;
}

// Length of the valid UTF-8 sequence at s[i] and its code point, or 0 when
// the bytes there are not valid UTF-8 (overlong forms and surrogates
// included), so that a stray CP437 byte is not swallowed with its
// neighbours.
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

char32_t to_unicode(std::uint8_t byte) {
  return kGlyphs[byte];
}

std::string to_utf8(std::uint8_t byte) {
  std::string out;
  append_utf8(out, kGlyphs[byte]);
  return out;
}

std::string from_utf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    const std::size_t len = decode(utf8, i, cp);
    if (len == 0) {
      // ASCII, or a byte that is no part of valid UTF-8: kept as it stands.
      out += utf8[i];
      ++i;
      continue;
    }
    const int b = glyph_byte(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

// Where each character of `utf8` starts, as from_utf8 reads them.
std::vector<std::size_t> character_starts(std::string_view utf8) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < utf8.size()) {
    starts.push_back(i);
    char32_t cp = 0;
    const std::size_t len = decode(utf8, i, cp);
    i += len == 0 ? 1 : len;
  }
  return starts;
}

int width(std::string_view utf8) {
  return static_cast<int>(character_starts(utf8).size());
}

std::string fit_end(std::string_view utf8, int cells) {
  const std::vector<std::size_t> starts = character_starts(utf8);
  const int count = static_cast<int>(starts.size());
  if (count <= cells) return std::string(utf8);
  if (cells <= 3) return std::string(static_cast<std::size_t>(std::max(cells, 0)), '.');
  const std::size_t from = starts[static_cast<std::size_t>(count - (cells - 3))];
  return "..." + std::string(utf8.substr(from));
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace norbix::cp437
