// Little-endian loads and stores at a byte offset of a span, and the fixed-size
// NUL-ended text fields of the data files.
//
// Contract: every helper checks that the whole value lies inside the span.
// A load that would reach outside reads as 0 (or as the empty text); a store
// that would reach outside changes nothing.  The typed views bound their
// indexes before they get here, so a refused access means an empty view (an
// index out of range) and never touches memory outside the image.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace norbix::store {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// True when [offset, offset + size) lies inside a span of `span_size` bytes.
constexpr bool fits(std::size_t span_size, std::size_t offset, std::size_t size) {
  return offset <= span_size && size <= span_size - offset;
}

inline std::uint8_t load_u8(ConstBytes b, std::size_t offset) {
  return fits(b.size(), offset, 1) ? b[offset] : 0;
}

inline std::uint16_t load_u16(ConstBytes b, std::size_t offset) {
  if (!fits(b.size(), offset, 2)) return 0;
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(b[offset]) |
                                    static_cast<std::uint16_t>(b[offset + 1]) << 8);
}

// Two's complement: the unsigned pattern converts to the same bits (C++20).
inline std::int16_t load_i16(ConstBytes b, std::size_t offset) {
  return static_cast<std::int16_t>(load_u16(b, offset));
}

inline std::uint32_t load_u32(ConstBytes b, std::size_t offset) {
  if (!fits(b.size(), offset, 4)) return 0;
  return static_cast<std::uint32_t>(b[offset]) | static_cast<std::uint32_t>(b[offset + 1]) << 8 |
         static_cast<std::uint32_t>(b[offset + 2]) << 16 |
         static_cast<std::uint32_t>(b[offset + 3]) << 24;
}

inline void store_u8(Bytes b, std::size_t offset, std::uint8_t v) {
  if (fits(b.size(), offset, 1)) b[offset] = v;
}

inline void store_u16(Bytes b, std::size_t offset, std::uint16_t v) {
  if (!fits(b.size(), offset, 2)) return;
  b[offset] = static_cast<std::uint8_t>(v & 0xFF);
  b[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void store_i16(Bytes b, std::size_t offset, std::int16_t v) {
  store_u16(b, offset, static_cast<std::uint16_t>(v));
}

inline void store_u32(Bytes b, std::size_t offset, std::uint32_t v) {
  if (!fits(b.size(), offset, 4)) return;
  b[offset] = static_cast<std::uint8_t>(v & 0xFF);
  b[offset + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  b[offset + 2] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
  b[offset + 3] = static_cast<std::uint8_t>(v >> 24);
}

// The text of the field [offset, offset + size): its bytes up to the first
// NUL, or all `size` bytes when the field holds no NUL (a damaged file).
inline std::string load_text(ConstBytes b, std::size_t offset, std::size_t size) {
  if (!fits(b.size(), offset, size)) return {};
  const auto field = b.subspan(offset, size);
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return std::string(field.begin(), end);
}

// Writes at most size - 1 bytes of `text` (stopping early at a NUL inside
// it) and fills the rest of the field with NULs, so the field always ends
// with a NUL.  A field of size 0 is left alone.
inline void store_text(Bytes b, std::size_t offset, std::size_t size, std::string_view text) {
  if (size == 0 || !fits(b.size(), offset, size)) return;
  const auto field = b.subspan(offset, size);
  const std::size_t n = std::min({text.size(), size - 1, text.find('\0')});
  std::fill(field.begin(), field.end(), std::uint8_t{0});
  for (std::size_t i = 0; i < n; ++i) field[i] = static_cast<std::uint8_t>(text[i]);
}

}  // namespace norbix::store
