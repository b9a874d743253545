/*
 * Checks sort_and_compact on lists held as raw bytes. make_list builds a buffer from number pairs
 * and names, sort_and_compact orders it in place, and describe turns the result back into one line
 * of text to compare with the expected one. The tests with fixed lists go through that path as
 * parameters; the others look at the order the call returns and at counts smaller or larger than
 * the buffer holds.
 */
#include "records/list_sort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace norbix::records {
namespace {

// The sort goes by personal_no, where 0 stands for no number; master_no and the name just travel
// with their entry. A name may fill bytes 4 to size - 2, as the last byte is overwritten by the
// mark.
struct Given {
  int master_no;
  int personal_no;
  const char* name;
};

// A list of `total` entries of `size` bytes, the first ones as given, the
// rest all zero; the reserved tail of each given entry is marked so that a
// test sees whole entries move.
std::vector<std::uint8_t> make_list(std::size_t size, std::size_t total,
                                    const std::vector<Given>& given) {
  std::vector<std::uint8_t> bytes(size * total, 0);
  for (std::size_t i = 0; i < given.size(); ++i) {
    std::uint8_t* e = bytes.data() + i * size;
    // Both numbers are stored low byte first: 300 becomes 0x2C, 0x01.
    e[0] = static_cast<std::uint8_t>(given[i].master_no);
    e[1] = static_cast<std::uint8_t>(given[i].master_no >> 8);
    e[2] = static_cast<std::uint8_t>(given[i].personal_no);
    e[3] = static_cast<std::uint8_t>(given[i].personal_no >> 8);
    // The terminator is not copied; the zero fill behind the name ends it.
    std::memcpy(e + 4, given[i].name, std::strlen(given[i].name));
    e[size - 1] = static_cast<std::uint8_t>(0xA0 + i);
  }
  return bytes;
}

std::string describe(const std::vector<std::uint8_t>& bytes, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i * size < bytes.size(); ++i) {
    const std::uint8_t* e = bytes.data() + i * size;
    // An entry counts as zero when its mark is gone too, so a dropped entry with leftover bytes
    // would still be printed and fail the comparison.
    bool zero = true;
    for (std::size_t b = 0; b < size; ++b) zero = zero && e[b] == 0;
    if (zero) {
      out += "[zero]";
      continue;
    }
    // The longest line is 41 characters: two numbers of five digits, 24 of the name, two hex
    // digits and the punctuation.
    char line[64];
    std::snprintf(line, sizeof line, "[%d %d %.24s %02X]", e[0] | (e[1] << 8), e[2] | (e[3] << 8),
                  reinterpret_cast<const char*>(e + 4), e[size - 1]);
    out += line;
  }
  return out;
}

struct SortCase {
  const char* what;
  std::size_t size;
  std::size_t count;
  std::vector<Given> given;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SortCase; without it a failing case is printed as raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) {
  *os << c.what;
}

class SortAndCompact : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortAndCompact, OrdersByNumberAndZeroesTheRest) {
  const SortCase& c = GetParam();
  std::vector<std::uint8_t> list = make_list(c.size, c.count, c.given);
  sort_and_compact(list, c.size, c.count);
  EXPECT_EQ(describe(list, c.size), c.expected) << c.what;
}

// The 300 and 45 case catches a compare of low bytes alone: 300 has the low byte 44, which would
// put BIG before SMALL.
INSTANTIATE_TEST_SUITE_P(
    Lists, SortAndCompact,
    ::testing::Values(SortCase{"three numbers out of order",
                               32,
                               5,
                               {{7, 3, "ROWING"}, {8, 1, "CYCLING"}, {9, 2, "WALKING"}},
                               "[8 1 CYCLING A1][9 2 WALKING A2][7 3 ROWING A0][zero][zero]"},
                      SortCase{"a number set to 0 leaves a gap that closes; the tail is zero",
                               32,
                               5,
                               {{1, 1, "A"}, {2, 0, "B"}, {3, 2, "C"}, {4, 3, "D"}},
                               "[1 1 A A0][3 2 C A2][4 3 D A3][zero][zero]"},
                      SortCase{"equal numbers keep their earlier order",
                               30,
                               3,
                               {{1, 2, "FIRST TWO"}, {2, 1, "ONE"}, {3, 2, "SECOND TWO"}},
                               "[2 1 ONE A1][1 2 FIRST TWO A0][3 2 SECOND TWO A2]"},
                      SortCase{"three equal numbers stay in order",
                               30,
                               5,
                               {{1, 3, "X"}, {2, 3, "Y"}, {3, 3, "Z"}},
                               "[1 3 X A0][2 3 Y A1][3 3 Z A2][zero][zero]"},
                      SortCase{"no number anywhere: entry 0 keeps its text with number 0",
                               30,
                               3,
                               {{5, 0, "KEPT"}, {6, 0, "GONE"}, {7, 0, "GONE TOO"}},
                               "[5 0 KEPT A0][zero][zero]"},
                      SortCase{"an empty entry 0 gives way to a numbered one",
                               30,
                               3,
                               {{5, 0, "EMPTY"}, {6, 0, ""}, {7, 4, "LATE"}},
                               "[7 4 LATE A2][zero][zero]"},
                      SortCase{"numbers above 255 compare as whole numbers",
                               32,
                               3,
                               {{1, 300, "BIG"}, {2, 45, "SMALL"}},
                               "[2 45 SMALL A1][1 300 BIG A0][zero]"}));

TEST(SortAndCompactOrder, SaysWhereEachNumberedEntryCameFrom) {
  // The save follows each exercise through the sort with it.
  std::vector<std::uint8_t> list =
      make_list(30, 5, {{1, 2, "FIRST TWO"}, {2, 0, "GONE"}, {3, 1, "ONE"}, {4, 2, "SECOND TWO"}});
  // The result holds old positions in new order: number 1 was at 2, and the two entries numbered 2
  // were at 0 and 3. Position 1 had no number and is left out.
  EXPECT_EQ(sort_and_compact(list, 30, 5), (std::vector<std::size_t>{2, 0, 3}));
  std::vector<std::uint8_t> none = make_list(32, 3, {{5, 0, "KEPT"}});
  EXPECT_TRUE(sort_and_compact(none, 32, 3).empty()) << "entry 0 kept without a number";
  EXPECT_TRUE(sort_and_compact(none, 32, 4).empty()) << "a count beyond the buffer";
}

TEST(SortAndCompactBounds, LeavesEntriesBeyondTheCountAlone) {
  // Entries 2 and 3 have no number and would be cleared if the count took them in; they must keep
  // even their marks.
  std::vector<std::uint8_t> list =
      make_list(32, 4, {{1, 2, "B"}, {2, 1, "A"}, {3, 0, "OUTSIDE"}, {4, 0, "OUTSIDE TOO"}});
  sort_and_compact(list, 32, 2);
  EXPECT_EQ(describe(list, 32), "[2 1 A A1][1 2 B A0][3 0 OUTSIDE A2][4 0 OUTSIDE TOO A3]");
}

TEST(SortAndCompactBounds, RefusesACountLargerThanTheBuffer) {
  std::vector<std::uint8_t> list = make_list(30, 2, {{1, 2, "B"}, {2, 1, "A"}});
  const std::vector<std::uint8_t> before = list;
  // Three entries of 30 bytes need 90, the buffer has 60. The call must not sort even the two that
  // fit.
  sort_and_compact(list, 30, 3);
  EXPECT_EQ(list, before);
}

}  // namespace
}  // namespace norbix::records
