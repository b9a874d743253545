// What a slot's stored bytes name, however damaged they are.
#include "records/chart_slots.h"

#include <gtest/gtest.h>

#include <string>

#include "store/images.h"

namespace norbix::records {
namespace {

class ChartNames : public ::testing::Test {
 protected:
  ChartNames() {
    named(store::aerobic_list(pty, 0), 1, "RUNNING");
    named(store::aerobic_list(pty, 14), 15, "LAST AEROBIC");
    named(store::bodybuilding_list(pty, 0), 1, "SQUATS");
    named(store::bodybuilding_list(pty, 49), 50, "LAST WEIGHTS");
  }
  static void named(store::ListEntry e, int number, const char* name) {
    e.set_personal_no(static_cast<std::uint16_t>(number));
    e.set_name(name);
  }
  // A slot of its own, holding these bytes.
  store::ChartParam slot(int level, int item, int subcategory) {
    const store::ChartParam p = store::chart_def(pty, 1).param(0);
    p.set_level(static_cast<std::uint8_t>(level));
    p.set_item(static_cast<std::uint8_t>(item));
    p.set_subcategory(static_cast<std::uint8_t>(subcategory));
    return p;
  }

  store::MasterImage pty;
};

TEST_F(ChartNames, LevelsAboveThreeCountAsUnassigned) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {9, 0}, {255, 0}};
  for (const auto& [stored, level] : cases) {
    EXPECT_EQ(bounded_level(static_cast<std::uint8_t>(stored)), level) << stored;
  }
}

TEST_F(ChartNames, ANewLevelKeepsOnlyTheItemAndSubcategoryItOffers) {
  // Two aerobic and two bodybuilding entries in use: items 0 and 1 are
  // offered.
  struct Case {
    int level, item, subcategory;  // stored
    int to;
    int item_after, subcategory_after;
  };
  const Case cases[] = {
      {1, 30, 0, 2, 0, 0},  // Miscellaneous: no aerobic entry 30
      {2, 1, 6, 3, 1, 0},   // CAL has no bodybuilding counterpart
      {3, 1, 3, 2, 1, 3},   // both offered: kept
      {2, 5, 2, 1, 5, 2},   // physical value 5; the subcategory is not used
      {3, 49, 1, 1, 0, 1},  // no physical value 49
      {1, 30, 5, 3, 0, 0},  // neither is offered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.level << "/" << c.item << "/" << c.subcategory << " to " << c.to);
    const store::ChartParam p = slot(c.level, c.item, c.subcategory);
    p.set_high_decade(2);
    p.set_high_step(5);
    change_slot_level(pty, p, c.to);
    EXPECT_EQ(p.level(), c.to);
    EXPECT_EQ(p.item(), c.item_after);
    EXPECT_EQ(p.subcategory(), c.subcategory_after);
    EXPECT_EQ(p.high_decade(), 2);  // the scale limits stay
    EXPECT_EQ(p.high_step(), 5);
  }
}

TEST_F(ChartNames, ASlotNamesItsItemAndLabelWithinTheirTables) {
  struct Case {
    int level, item, subcategory;
    std::string name;
    std::string label;
  };
  const Case cases[] = {
      {1, 0, 3, "Body Weight", ""},        // a physical slot has no label
      {1, 30, 0, "Miscellaneous", ""},     //
      {1, 31, 0, "", ""},                  // no physical value 31
      {2, 0, 6, "RUNNING", "CAL "},        //
      {2, 14, 0, "LAST AEROBIC", "THR "},  //
      {2, 15, 7, "", ""},                  // beyond the list of 15 and the 7 labels
      {2, 5, 1, "", "DS  "},               // an entry not in use has no name
      {3, 0, 3, "SQUATS", "RTA "},         //
      {3, 49, 2, "LAST WEIGHTS", "WxR "},  //
      {3, 50, 4, "", ""},                  // beyond the list of 50 and the 4 labels
      {0, 0, 6, "", ""},                   // unassigned
      {200, 0, 0, "", ""},                 // no such level: unassigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << "/" << c.item << "/" << c.subcategory);
    const store::ChartParam p = slot(c.level, c.item, c.subcategory);
    EXPECT_EQ(slot_name(pty, p), c.name);
    EXPECT_EQ(std::string(slot_short_label(p)), c.label);
  }
}

TEST_F(ChartNames, TheItemChoiceOffersTheEntriesInUse) {
  EXPECT_EQ(level_item_count(pty, kLevelPhysical), 31);
  EXPECT_EQ(level_item_count(pty, kLevelAerobic), 2);
  EXPECT_EQ(level_item_count(pty, kLevelBodybuilding), 2);
  EXPECT_EQ(level_item_count(pty, kLevelNone), 0);
  EXPECT_EQ(level_item_count(pty, 7), 0);
  EXPECT_EQ(level_item_count(store::MasterImage(), kLevelAerobic), 0);
}

}  // namespace
}  // namespace norbix::records
