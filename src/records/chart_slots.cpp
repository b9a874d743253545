/*
 * Turns the level, item and subcategory bytes of a chart slot into bounded indexes, names and
 * labels, and picks the plot character of a series. The level decides which table applies, so the
 * lookups go through level_capacity or level_subcategories first and give empty text when an index
 * falls outside. Only change_slot_level writes, and only to the slot it is handed.
 */
#include "records/chart_slots.h"

#include <algorithm>

#include "store/layout.h"
#include "store/tables.h"

namespace norbix::records {

int bounded_level(std::uint8_t stored) {
  return stored < kLevelCount ? static_cast<int>(stored) : static_cast<int>(kLevelNone);
}

int level_capacity(int level) {
  switch (level) {
    case kLevelPhysical:
      return static_cast<int>(store::physical_count);
    case kLevelAerobic:
      return static_cast<int>(store::aerobic_count);
    case kLevelBodybuilding:
      return static_cast<int>(store::bodybuilding_count);
    default:
      return 0;
  }
}

// Counts the list entries whose personal number is not 0, wherever they stand; the physical table
// is fixed and counts whole.
int level_item_count(const store::MasterImage& pty, int level) {
  if (level == kLevelPhysical) return level_capacity(level);
  if (level != kLevelAerobic && level != kLevelBodybuilding) return 0;
  int used = 0;
  for (int i = 0; i < level_capacity(level); ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const store::ConstListEntry e =
        level == kLevelAerobic ? store::aerobic_list(pty, at) : store::bodybuilding_list(pty, at);
    if (e.personal_no() != 0) ++used;
  }
  return used;
}

std::span<const SubcategoryName> level_subcategories(int level) {
  if (level == kLevelAerobic) return aerobic_subcategories;
  if (level == kLevelBodybuilding) return bodybuilding_subcategories;
  return {};
}

std::string item_name(const store::MasterImage& pty, int level, int item) {
  // Must come before the cast to an unsigned index; a level without a table has capacity 0, so
  // every item is refused here.
  if (item < 0 || item >= level_capacity(level)) return std::string();
  const std::size_t at = static_cast<std::size_t>(item);
  switch (level) {
    case kLevelPhysical:
      return std::string(store::physical_names[at]);
    case kLevelAerobic:
      return store::aerobic_list(pty, at).name();
    case kLevelBodybuilding:
      return store::bodybuilding_list(pty, at).name();
    default:
      return std::string();
  }
}

void change_slot_level(const store::MasterImage& pty, store::ChartParam slot, int level) {
  slot.set_level(static_cast<std::uint8_t>(level));
  // A level outside the tables is still stored, but the item and subcategory keep their old bytes.
  if (level < kLevelPhysical || level >= kLevelCount) return;
  // With 3 entries in use, item 2 stays and item 3 goes back to 0; with none in use the item
  // always becomes 0.
  if (slot.item() >= level_item_count(pty, level)) slot.set_item(0);
  const std::size_t subcategories = level_subcategories(level).size();
  // Physical has no subcategories, so its leftover subcategory byte is left alone.
  if (subcategories > 0 && slot.subcategory() >= subcategories) slot.set_subcategory(0);
}

std::string slot_name(const store::MasterImage& pty, store::ConstChartParam slot) {
  return item_name(pty, slot_level(slot), slot.item());
}

std::string_view slot_short_label(store::ConstChartParam slot) {
  const std::span<const SubcategoryName> table = level_subcategories(slot_level(slot));
  const std::size_t s = slot.subcategory();
  // The physical level's table is empty, so its label is too.
  return s < table.size() ? table[s].short_label : std::string_view();
}

int scheme_index(int colour_scheme) {
  return std::clamp(colour_scheme, 0, kColourSchemeCount - 1);
}

std::uint8_t series_symbol(int colour_scheme, int series) {
  const auto& symbols = series_symbols[static_cast<std::size_t>(scheme_index(colour_scheme))];
  const int n = static_cast<int>(symbols.size());
  // The second remainder keeps a negative series in range: with 4 symbols, -1 gives index 3 and 5
  // gives 1.
  return symbols[static_cast<std::size_t>(((series % n) + n) % n)];
}

}  // namespace norbix::records
