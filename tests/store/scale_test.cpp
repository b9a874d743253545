// The scale ladder: the limits a user can pick, and how damaged stored
// bytes are bounded.
#include "store/scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace norbix::store {
namespace {

TEST(ScaleTest, LadderRunsFromFourToTwoAndAHalfMillion) {
  // Each row is one decade of six steps: 4, 5, 8, 10, 15 and 25 times a power of ten. The index is
  // decade * 6 + step, so 21 is decade 3, step 3, or 10 * 1000 = 10000.
  const std::vector<std::uint32_t> expected = {4,      5,      8,      10,      15,      25,      //
                                               40,     50,     80,     100,     150,     250,     //
                                               400,    500,    800,    1000,    1500,    2500,    //
                                               4000,   5000,   8000,   10000,   15000,   25000,   //
                                               40000,  50000,  80000,  100000,  150000,  250000,  //
                                               400000, 500000, 800000, 1000000, 1500000, 2500000};
  std::vector<std::uint32_t> ladder;
  for (int i = 0; i <= scale_index_max; ++i) ladder.push_back(scale_value(i));
  EXPECT_EQ(ladder, expected);
}

TEST(ScaleTest, IndexesOutsideTheLadderAreBounded) {
  struct Case {
    int index;
    std::uint32_t value;
  };
  // Index 36 is the first one past the top and -1 the first one below the bottom. Both give the
  // nearest end of the ladder.
  const Case cases[] = {{-1, 4}, {-100000, 4}, {36, 2500000}, {1 << 30, 2500000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(scale_value(c.index), c.value);
    EXPECT_LE(scale_decade(c.index), 5);
    EXPECT_LE(scale_step(c.index), 5);
  }
}

TEST(ScaleTest, LowIndexZeroMeansALowLimitOfZero) {
  // The same index 0 stands for 4 in scale_value. From index 1 on, the low limits checked here
  // agree with the ladder.
  EXPECT_EQ(low_limit_value(0), 0u);
  EXPECT_EQ(low_limit_value(1), 5u);
  EXPECT_EQ(low_limit_value(34), 1500000u);
}

TEST(ScaleTest, AnIndexIsKeptAsDecadeAndStep) {
  EXPECT_EQ(scale_decade(21), 3);
  EXPECT_EQ(scale_step(21), 3);
  EXPECT_EQ(scale_decade(35), 5);
  EXPECT_EQ(scale_step(35), 5);
  // Splitting an index and joining it again must give it back for the whole ladder, or a stored
  // limit would change when it is read.
  for (int i = 0; i <= scale_index_max; ++i) {
    EXPECT_EQ(scale_index(scale_decade(i), scale_step(i)), i) << i;
  }
}

TEST(ScaleTest, DamagedStoredBytesGiveAnIndexOnTheLadder) {
  struct Case {
    std::uint8_t decade, step;
    int high, low;
  };
  // Decade and step are each cut to 5 before they are joined: 2 and 9 become 2 * 6 + 5 = 17, and 9
  // and 0 become 5 * 6 + 0 = 30. The low index is also held to 34 at most, so only index 35
  // differs between the two columns.
  const Case cases[] = {
      {0, 0, 0, 0},        // AUTOSCALE
      {5, 5, 35, 34},      // the top rung is no low limit
      {2, 9, 17, 17},      // a step past 5 is the decade's last
      {9, 0, 30, 30},      // a decade past 5 is the last decade
      {255, 255, 35, 34},  // anything at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.decade) << "/" << int(c.step));
    EXPECT_EQ(stored_high_index(c.decade, c.step), c.high);
    EXPECT_EQ(stored_low_index(c.decade, c.step), c.low);
  }
}

}  // namespace
}  // namespace norbix::store
