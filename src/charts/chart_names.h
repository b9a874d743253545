// What the slots of a chart definition name: the levels, the subcategories
// of the aerobic and bodybuilding levels, and the bounded lookups that turn
// a slot's stored bytes into names.
//
// A slot read from fty.dat may hold any bytes.  The lookups here are the
// one place that bounds them for display:
//  - a level byte above 3 counts as 0 (unassigned), like level 0 itself;
//  - an item beyond its table (physical 0..30, aerobic list 0..14,
//    bodybuilding list 0..49) has no name: "";
//  - a subcategory beyond its table (aerobic 0..6, bodybuilding 0..3) has
//    no label: "".
// Nothing here ever indexes outside a table or the image.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/images.h"

namespace norbix::charts {

enum ChartLevel : int {
  kLevelNone = 0,
  kLevelPhysical = 1,
  kLevelAerobic = 2,
  kLevelBodybuilding = 3,
};
inline constexpr int kLevelCount = 4;

struct SubcategoryName {
  std::string_view short_label;  // 4 characters: parameter lines and legends
  std::string_view long_label;   // the choice panel
};

// Index = the slot's subcategory; the aerobic order is that of the columns
// the chart data reads (THR, DS, NU, TIME, INT, EL, CAL).
inline constexpr std::array<SubcategoryName, 7> aerobic_subcategories = {{
    {"THR ", "Time At Target Heart Rate"},
    {"DS  ", "Distance Covered"},
    {"NU  ", "No. Times Exercise Performed"},
    {"TIME", "Time Spent Performing Exercise"},
    {"INT ", "Intensity Level Performed At"},
    {"%EL ", "Elevation Level in %"},
    {"CAL ", "Total Calories Expended"},
}};

inline constexpr std::array<SubcategoryName, 4> bodybuilding_subcategories = {{
    {"SETS", "No. of Sets"},
    {"REPS", "No. of Repetitions"},
    {"WxR ", "Total Weight x Reps"},
    {"RTA ", "Rest Time After Set"},
}};

// Index = level (ChartLevel).
inline constexpr std::array<std::string_view, kLevelCount> level_names = {
    "  NO SELECTION   ",
    "PHYSICAL MEASUREMENTS",
    "AEROBIC EXERCISES",
    "BODYBUILDING EXERCISES",
};

// The level a stored byte stands for, 0..3 (any byte above 3 gives 0).
int bounded_level(std::uint8_t stored);
inline int slot_level(store::ConstChartParam slot) {
  return bounded_level(slot.level());
}

// The size of a level's table: 31 physical values, 15 aerobic or 50
// bodybuilding list entries; 0 for kLevelNone or anything else.
int level_capacity(int level);

// How many items the item choice offers: 31 physical values, or the number
// of entries in use (personal number not 0) of the personal list; 0 for
// kLevelNone or anything else.  The choice offers the first that many.
int level_item_count(const store::MasterImage& pty, int level);

// The subcategories of a level: 7 aerobic, 4 bodybuilding, none otherwise.
std::span<const SubcategoryName> level_subcategories(int level);

// The name of item `item` of `level`: the physical value's name or the
// personal list entry's text (at most 24 characters); "" for kLevelNone or
// an item beyond the level's table.
std::string item_name(const store::MasterImage& pty, int level, int item);

// The slot's name and short subcategory label, bounded as above.  A
// physical slot has no label; an unassigned slot neither name nor label.
std::string slot_name(const store::MasterImage& pty, store::ConstChartParam slot);
std::string_view slot_short_label(store::ConstChartParam slot);

}  // namespace norbix::charts
