// The chart definitions: what the slots of a definition name (the levels,
// the subcategories of the aerobic and bodybuilding levels, and the bounded
// lookups that turn a slot's stored bytes into names), the plot characters
// the legends carry, and the colour schemes a run starts with.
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

namespace norbix::records {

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

// The slot takes `level` (1..3) and keeps its item and subcategory only
// when that level offers them (an item below level_item_count, a
// subcategory inside the level's table); otherwise they become the first
// ones, 0.  The scale limits stay.  So a slot whose level changes never
// names what its new level has not.  A level outside 1..3 is stored alone.
void change_slot_level(const store::MasterImage& pty, store::ChartParam slot, int level);

// The slot's name and short subcategory label, bounded as above.  A
// physical slot has no label; an unassigned slot neither name nor label.
std::string slot_name(const store::MasterImage& pty, store::ConstChartParam slot);
std::string_view slot_short_label(store::ConstChartParam slot);

// ---- Plot characters and colour schemes ----

inline constexpr int kColourSchemeCount = 5;
inline constexpr int kSchemeFieldCount = 11;
using ColourSchemes = std::array<std::array<int, kSchemeFieldCount>, kColourSchemeCount>;

// The five colour schemes of eleven colour numbers every run starts with
// (scheme 0 can be edited for the run).
inline constexpr ColourSchemes default_colour_schemes = {{
    {10, 0, 0, 14, 11, 12, 10, 1, 0, 1, 15},
    {0, 0, 0, 4, 14, 2, 1, 12, 0, 15, 2},
    {13, 0, 0, 15, 3, 14, 2, 12, 0, 10, 2},
    {15, 0, 0, 4, 2, 15, 5, 11, 0, 9, 5},
    {0, 0, 0, 7, 14, 3, 5, 14, 0, 15, 2},
}};

// The plot characters (CP437) of series A..D in each of the five colour
// schemes.
inline constexpr std::array<std::array<std::uint8_t, 4>, kColourSchemeCount> series_symbols = {{
    {0xFA, 0xFE, 0xF8, '-'},
    {0xF8, '-', '*', '~'},
    {'*', '~', 0xFA, 0xFE},
    {0xFA, 0xF8, '-', '~'},
    {0xFE, '-', 0xF8, '~'},
}};

// A colour scheme number as the tables may use it: 0..4, anything else
// taken as the nearest of them.
int scheme_index(int colour_scheme);

// The plot character of series s (taken mod 4) in the scheme (bounded as
// scheme_index).
std::uint8_t series_symbol(int colour_scheme, int series);

}  // namespace norbix::records
