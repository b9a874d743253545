/*
 * Formats stored numbers as table cells and converts CP437 text to UTF-8 byte by byte.
 */
#include "tool/table.h"

#include "text/cp437.h"

namespace norbix::tool {

Cell count_cell(std::uint32_t v) {
  return Cell::number(std::to_string(v));
}

Cell value_cell(std::uint32_t v) {
  return v == 0 ? Cell::empty() : Cell::number(std::to_string(v));
}

Cell tenths_cell(std::uint32_t v) {
  return v == 0 ? Cell::empty() : Cell::number(format_value(v, true));
}

std::string format_value(std::uint32_t v, bool tenths) {
  if (!tenths) return std::to_string(v);
  // 123 gives "12.3" and 5 gives "0.5".
  return std::to_string(v / 10) + "." + std::to_string(v % 10);
}

std::string utf8_of(std::string_view cp437_text) {
  std::string out;
  // The cast keeps bytes from 0x80 up from becoming negative where char is signed.
  for (char c : cp437_text) out += cp437::to_utf8(static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace norbix::tool
