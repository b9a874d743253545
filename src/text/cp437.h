// CP437, the character set of the screen memory, and its Unicode mapping.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norbix::cp437 {

// The Unicode code point shown for a CP437 byte.  0x00 shows as a blank and
// 0x01..0x1F and 0x7F are the PC glyphs (☺ ☻ ... ↑ ↓ → ← ... ▲ ▼, ⌂), not
// control characters.
char32_t to_unicode(std::uint8_t byte);

// UTF-8 of one CP437 byte.
std::string to_utf8(std::uint8_t byte);

// Appends the UTF-8 of code point `cp` to `out`.
void append_utf8(std::string& out, char32_t cp);

// Texts in the source are UTF-8.  Every character that CP437 has becomes its
// byte; one it lacks becomes '?'.  A byte that is not part of valid UTF-8 is
// kept as it stands, so CP437 text read from the data files (names) passes
// through unchanged.
std::string from_utf8(std::string_view utf8);

// How many screen cells `utf8` takes: one per character from_utf8 makes.
int width(std::string_view utf8);

// `utf8` in at most `cells` screen cells: whole when it fits, else "..."
// and as many of its last characters as fit, so that the end of a path,
// where the file's name is, stays readable.  Characters are never split.
std::string fit_end(std::string_view utf8, int cells);

}  // namespace norbix::cp437
