/*
 * Tests the two helpers that move a menu's highlight, on plain labels and indexes with no kit or
 * terminal. Indexes start at 0, and -1 means no item.
 */
#include "kit/menu_box.h"

#include <gtest/gtest.h>

namespace norbix::menu_detail {
namespace {

TEST(NextItemStartingWith, FindsTheNextLabelAfterTheCurrentOne) {
  const std::vector<MenuItem> items = {
      {"1. TRY AGAIN", ""}, {"A.            ", ""}, {"   b indented", ""}, {"", ""},
      {"      ", ""},       {"a second A", ""},     {"\x82t\x82", ""},
  };
  struct Case {
    const char* why;
    int from;
    Key key;
    int found;
  };
  // The search starts after the current item and tries that one last: from 5, 'A' passes 6 and 0
  // and finds 1, while '1' from 0 comes back to 0.
  const Case cases[] = {
      {"only the current item starts with it", 0, '1', 0},
      {"next one", 0, 'a', 1},
      {"case ignored, blanks-only labels skipped", 1, 'a', 5},
      {"wraps round", 5, 'A', 1},
      {"leading blanks skipped", 0, 'B', 2},
      {"no label", 0, 'z', -1},
      {"no current item yet", -1, '1', 0},
      {"blank", 0, ' ', -1},
      {"punctuation", 0, '.', -1},
      {"CP437 letter", 0, 0x82, -1},
      {"function key", 0, keys::kF1, -1},
      {"scan code with a letter in its low byte", 0, static_cast<Key>(keys::kDown | 'a'), -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(next_item_starting_with(items, c.from, c.key), c.found) << c.why;
  }
  EXPECT_EQ(next_item_starting_with({}, 0, 'a'), -1);
}

TEST(StepItem, UpAndDownWrap) {
  int i = 0;
  // The result tells whether the key moved the highlight; other keys, or an empty menu, give false
  // and leave the index alone.
  EXPECT_TRUE(step_item(keys::kUp, 3, i));
  EXPECT_EQ(i, 2);
  EXPECT_TRUE(step_item(keys::kDown, 3, i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(step_item(keys::kLeft, 3, i));
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(step_item(keys::kDown, 1, i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(step_item(keys::kDown, 0, i));
}

}  // namespace
}  // namespace norbix::menu_detail
