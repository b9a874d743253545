#include "store/codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace norbix::store {
namespace {

using ByteVec = std::vector<std::uint8_t>;

ByteVec filled(std::size_t n, std::uint8_t v = 0xEE) {
  return ByteVec(n, v);
}

TEST(CodecTest, StoresAreLittleEndianAtTheirOffset) {
  ByteVec b = filled(8);
  store_u8(b, 0, 0x5A);
  store_u16(b, 1, 0x1234);
  store_u32(b, 3, 0x89ABCDEF);
  store_i16(b, 7 - 1, -2);  // overwrites the top byte of the u32 and byte 7
  EXPECT_EQ(b, (ByteVec{0x5A, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0xFE, 0xFF}));
}

TEST(CodecTest, LoadsReadWhatTheBytesSay) {
  const ByteVec b{0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x80, 0x00};
  EXPECT_EQ(load_u8(b, 0), 0xFE);
  EXPECT_EQ(load_u16(b, 0), 0xFFFE);
  EXPECT_EQ(load_i16(b, 0), -2);
  EXPECT_EQ(load_i16(b, 6), 128);
  EXPECT_EQ(load_u32(b, 2), 0x12345678u);
  EXPECT_EQ(load_i16(ByteVec{0x00, 0x80}, 0), std::numeric_limits<std::int16_t>::min());
}

// An access that would reach past the end is refused whole: no partial
// write of the bytes that do fit, and a load reads 0.
TEST(CodecTest, OutOfRangeAccessIsRefused) {
  const std::size_t huge = std::numeric_limits<std::size_t>::max();
  struct Case {
    const char* what;
    std::size_t offset;
  };
  for (const Case c : {Case{"last byte", 3}, Case{"just past", 4}, Case{"far past", 1000},
                       Case{"wrapping offset", huge - 1}}) {
    SCOPED_TRACE(c.what);
    ByteVec b = filled(4);
    store_u16(b, c.offset, 0x1111);
    store_u32(b, c.offset, 0x22222222);
    store_i16(b, c.offset, 0x3333);
    EXPECT_EQ(b, filled(4));
    EXPECT_EQ(load_u16(b, c.offset), 0);
    EXPECT_EQ(load_u32(b, c.offset), 0u);
  }
  ByteVec b = filled(4);
  store_u8(b, 4, 1);
  store_u32(b, 1, 0x01010101);  // needs bytes 1..4
  EXPECT_EQ(b, filled(4));
  EXPECT_EQ(load_u8(b, 4), 0);
  EXPECT_FALSE(fits(4, huge, 2));
  EXPECT_FALSE(fits(4, 2, huge));
  EXPECT_TRUE(fits(4, 0, 4));
  EXPECT_TRUE(fits(4, 4, 0));
}

TEST(CodecTest, TextStopsAtNulOrFieldEnd) {
  const ByteVec b{'A', 'B', 0, 'C', 'D', 'E', 'F', 'G'};
  EXPECT_EQ(load_text(b, 0, 4), "AB");
  EXPECT_EQ(load_text(b, 3, 3), "CDE");  // no NUL inside the field: its whole width
  EXPECT_EQ(load_text(b, 3, 5), "CDEFG");
  EXPECT_EQ(load_text(b, 5, 4), "");  // field reaches past the end
}

TEST(CodecTest, StoreTextKeepsRoomForNulAndPadsTheField) {
  struct Case {
    const char* what;
    std::string_view text;
    ByteVec expected;
  };
  const Case cases[] = {
      {"short", "AB", {'A', 'B', 0, 0, 0, 0xEE}},
      {"exactly size - 1", "ABCD", {'A', 'B', 'C', 'D', 0, 0xEE}},
      {"too long", "ABCDEFG", {'A', 'B', 'C', 'D', 0, 0xEE}},
      {"empty", "", {0, 0, 0, 0, 0, 0xEE}},
      {"embedded NUL", std::string_view("A\0BC", 4), {'A', 0, 0, 0, 0, 0xEE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteVec b = filled(6);
    store_text(b, 0, 5, c.text);
    EXPECT_EQ(b, c.expected);
  }
  ByteVec b = filled(6);
  store_text(b, 3, 5, "XY");  // field does not fit: nothing written
  store_text(b, 0, 0, "XY");  // empty field: nothing to write
  EXPECT_EQ(b, filled(6));
}

}  // namespace
}  // namespace norbix::store
