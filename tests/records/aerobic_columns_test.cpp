/*
 * Pins the byte layout behind the aerobic column functions, for a day's entry and for a month's
 * summary. Each test writes through the column setters into a zeroed buffer, then looks at the raw
 * bytes and reads back through the getters. Checking both sides matters: a setter and getter that
 * shared the same wrong offset would still agree with each other.
 */
#include "records/aerobic_columns.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace norbix::aerobic {
namespace {

// A field as bytes: where it starts and how wide it is (little-endian).
struct Place {
  std::size_t offset;
  std::size_t width;
};

std::uint32_t read_le(const std::vector<std::uint8_t>& bytes, Place p) {
  std::uint32_t v = 0;
  // Runs from the last byte down, so the first byte ends up lowest: 34 12 reads as 0x1234.
  for (std::size_t i = p.width; i-- > 0;) v = v << 8 | bytes[p.offset + i];
  return v;
}

// Every byte outside `places` is still zero.
bool only_at(const std::vector<std::uint8_t>& bytes, std::initializer_list<Place> places) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bool inside = false;
    for (const Place& p : places) inside = inside || (i >= p.offset && i < p.offset + p.width);
    if (!inside && bytes[i] != 0) return false;
  }
  return true;
}

TEST(AerobicColumnsTest, EachColumnHasItsPlaceInAnEntry) {
  const Place places[kColumnCount] = {
      {4, 1},  // THR
      {2, 2},  // DS
      {5, 1},  // NU
      {6, 1},  // TIME
      {8, 2},  // INT
      {7, 1},  // EL
      {0, 2},  // CAL
  };
  for (int c = 0; c < kColumnCount; ++c) {
    SCOPED_TRACE(c);
    std::vector<std::uint8_t> bytes(store::aerobic_entry_size, 0);
    const store::AerobicEntry e{std::span(bytes)};
    // The two bytes of 0x1234 differ, so a swapped byte order shows. A one-byte column gets a
    // value that fits, because wider values are cut.
    const std::uint16_t v = places[c].width == 1 ? 0xAB : 0x1234;
    set_value(e, c, v);
    EXPECT_EQ(read_le(bytes, places[c]), v);
    EXPECT_TRUE(only_at(bytes, {places[c]}));
    EXPECT_EQ(value(e, c), v);
  }
}

TEST(AerobicColumnsTest, ByteColumnsKeepTheLowByte) {
  std::vector<std::uint8_t> bytes(store::aerobic_entry_size, 0);
  const store::AerobicEntry e{std::span(bytes)};
  set_value(e, kThr, 0x1FA);
  EXPECT_EQ(value(e, kThr), 0xFA);
  EXPECT_EQ(bytes[5], 0);  // NU untouched
}

TEST(AerobicColumnsTest, AllSevenInScreenOrder) {
  std::vector<std::uint8_t> bytes(store::aerobic_entry_size, 0);
  const store::AerobicEntry e{std::span(bytes)};
  set_values(e, {1, 2, 3, 4, 5, 6, 7});
  // Column order is not byte order: CAL, the seventh value, comes first as 7 0, then DS as 2 0,
  // then THR, NU, TIME and EL as 1 3 4 6, and INT as 5 0. The last two bytes belong to no column
  // and stay zero.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{7, 0, 2, 0, 1, 3, 4, 6, 5, 0, 0, 0}));
  EXPECT_EQ(values(e), (Values{1, 2, 3, 4, 5, 6, 7}));
}

TEST(AerobicColumnsTest, MonthFiguresOfEachColumnHaveTheirPlaces) {
  struct Case {
    Place count, total, average;
    std::uint32_t total_kept;    // 0x12345 in the width of the total
    std::uint16_t average_kept;  // 0x0102 in the width of the average
  };
  const Case cases[kColumnCount] = {
      {{40, 1}, {20, 2}, {32, 1}, 0x2345, 0x02},     // THR
      {{35, 1}, {4, 4}, {24, 2}, 0x12345, 0x0102},   // DS
      {{36, 1}, {8, 2}, {26, 2}, 0x2345, 0x0102},    // NU
      {{37, 1}, {10, 4}, {30, 1}, 0x12345, 0x02},    // TIME
      {{38, 1}, {14, 4}, {28, 2}, 0x12345, 0x0102},  // INT
      {{39, 1}, {18, 2}, {31, 1}, 0x2345, 0x02},     // EL
      {{34, 1}, {0, 4}, {22, 2}, 0x12345, 0x0102},   // CAL
  };
  for (int c = 0; c < kColumnCount; ++c) {
    SCOPED_TRACE(c);
    const Case& k = cases[c];
    std::vector<std::uint8_t> bytes(store::aerobic_summary_size, 0);
    const store::AerobicSummary s{std::span(bytes)};
    // 0x12345 needs more than 16 bits, so a two-byte total keeps 0x2345 and a four-byte one keeps
    // it whole. Likewise a one-byte average keeps 0x02 of 0x0102.
    set_month_figures(s, c, 9, 0x12345, 0x0102);
    EXPECT_EQ(read_le(bytes, k.count), 9u);
    EXPECT_EQ(read_le(bytes, k.total), k.total_kept);
    EXPECT_EQ(read_le(bytes, k.average), k.average_kept);
    // The cut-off high part must not spill into a neighbouring figure.
    EXPECT_TRUE(only_at(bytes, {k.count, k.total, k.average}));
    EXPECT_EQ(month_count(s, c), 9);
    EXPECT_EQ(month_total(s, c), k.total_kept);
    EXPECT_EQ(month_average(s, c), k.average_kept);
  }
}

}  // namespace
}  // namespace norbix::aerobic
