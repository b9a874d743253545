/*
 * Runs three key-driven steps that give the current slot its level, item and subcategory, each
 * drawing on the same panel and returning the step to run next. What passes between them is the
 * slot itself in program.pty: the item and subcategory steps read back the level that the level
 * step stored. A new level stays open from begin_level_change until Enter in the item step
 * completes it, and the exits in between decide whether the old bytes come back. ItemChoice keeps
 * the scrolling of the item list apart from any drawing.
 */
#include "charts/chart_setup_panel.h"

#include <span>
#include <string>
#include <utility>

#include "records/chart_slots.h"
#include "screen/keys.h"

namespace norbix::charts {

namespace {

constexpr int kNameWidth = 24;

bool is_previous_key(Key k) {
  return k == keys::kLeft || k == keys::kUp || k == keys::kCtrlLeft;
}
bool is_next_key(Key k) {
  return k == keys::kRight || k == keys::kDown || k == keys::kCtrlRight;
}

struct LevelPlace {
  int row;
  int col;
};
constexpr LevelPlace kLevelPlaces[records::kLevelCount] = {{3, 29}, {5, 5}, {5, 29}, {5, 53}};

void draw_levels(ChartSetupScreen& screen, int chosen) {
  for (int level = 0; level < records::kLevelCount; ++level) {
    const LevelPlace at = kLevelPlaces[level];
    screen.kit().print_at_attr(screen.panel, at.row, at.col,
                               level == chosen ? kSetupHighlight : kSetupPlain,
                               records::level_names[static_cast<std::size_t>(level)]);
  }
}

void draw_items(ChartSetupScreen& screen, int level, const ItemChoice& choice) {
  Kit& kit = screen.kit();
  kit.window_clear(screen.panel);
  kit.printf_at(screen.panel, 0, 18, "SELECT FROM LIST OF %s",
                std::string(records::level_names[static_cast<std::size_t>(level)]).c_str());
  for (int e = choice.first; e < choice.first + ItemChoice::kVisible && e < choice.count; ++e) {
    const int row = 1 + (e - choice.first) / 2;
    // Testing e rather than e - first works because first is always even. With first at 2, entry
    // 25 falls on row 1 + 23 / 2 = 12, column 44, the last place of the page.
    const int col = e % 2 == 0 ? 10 : 44;
    std::string name = records::item_name(screen.program.pty, level, e);
    name.resize(kNameWidth, ' ');
    kit.print_at_attr(screen.panel, row, col, e == choice.item ? kSetupHighlight : kSetupPlain,
                      name);
  }
}

struct SubcategoryPlace {
  int row;
  int col;  // of the short label; the long one starts six columns on
};

// Fills two columns row by row from row 2, with the aerobic labels set further apart. Aerobic
// entry 3 lands on row 3, column 41.
SubcategoryPlace subcategory_place(int level, int i) {
  const int first_col = level == records::kLevelAerobic ? 2 : 5;
  const int second_col = level == records::kLevelAerobic ? 41 : 36;
  return {2 + i / 2, i % 2 == 0 ? first_col : second_col};
}

}  // namespace

ItemChoice ItemChoice::starting_at(int count, int stored) {
  ItemChoice c;
  c.count = count;
  c.item = stored >= 0 && stored < count ? stored : 0;
  // An item beyond the first twelve rows is shown on the last one or the
  // one before it.
  c.first = c.item > 23 ? (c.item - 22) / 2 * 2 : 0;
  return c;
}

void ItemChoice::up() {
  if (item > 1) item -= 2;
  if (item < first) first -= 2;
}

// Moves only if there is an entry two further on: with 5 entries, item 3 stays. The page follows
// once the item passes its 24th place: from item 22 with first 0 the item becomes 24, 24 - 23 = 1
// exceeds 0, and first becomes 2.
void ItemChoice::down() {
  if (item < count - 2) item += 2;
  if (item - 23 > first) first += 2;
}

void ItemChoice::left() {
  if (item > 0) item -= 1;
  if (item < first) first -= 2;
}

void ItemChoice::right() {
  if (item < count - 1) item += 1;
  if (item - 23 > first) first += 2;
}

SetupStep choose_level(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  open_panel(screen);
  int chosen = records::slot_level(screen.param());
  for (;;) {
    draw_levels(screen, chosen);
    const Key k = kit.key_get();
    if (is_previous_key(k)) {
      chosen = (chosen + records::kLevelCount - 1) % records::kLevelCount;
    } else if (is_next_key(k)) {
      chosen = (chosen + 1) % records::kLevelCount;
    } else if (k == keys::kEnter) {
      if (chosen == records::kLevelNone) {
        // Unassigned whatever the other bytes hold: they stay as they were
        // before any change of this visit.
        undo_level_change(screen);
        // Has to follow the undo, which would otherwise copy the old level back over this one.
        screen.param().set_level(static_cast<std::uint8_t>(chosen));
      } else {
        begin_level_change(screen, chosen);
      }
      draw_parameter_lines(screen);
      return chosen == records::kLevelNone ? SetupStep::kChartNumber : SetupStep::kItem;
    } else if (k == keys::kEsc) {
      undo_level_change(screen);
      hide_panel(screen);
      // The undo above writes through screen.param(), which depends on slot, so slot may go back
      // to A only after it.
      screen.slot = 0;
      draw_parameter_lines(screen);
      return SetupStep::kLetter;
    } else if (k == keys::kF10) {
      undo_level_change(screen);
      return SetupStep::kLeave;
    }
  }
}

SetupStep choose_item(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  const int level = records::slot_level(screen.param());
  ItemChoice choice = ItemChoice::starting_at(records::level_item_count(screen.program.pty, level),
                                              screen.param().item());
  for (;;) {
    draw_items(screen, level, choice);
    const Key k = kit.key_get();
    switch (k) {
      case keys::kUp:
        choice.up();
        break;
      case keys::kDown:
        choice.down();
        break;
      case keys::kLeft:
      case keys::kCtrlLeft:
        choice.left();
        break;
      case keys::kRight:
      case keys::kCtrlRight:
        choice.right();
        break;
      case keys::kEnter:
        screen.param().set_item(static_cast<std::uint8_t>(choice.item));
        // From here on F10 no longer restores the old slot: the new level and its item now belong
        // together.
        complete_level_change(screen);
        draw_parameter_lines(screen);
        return level == records::kLevelPhysical ? SetupStep::kScale : SetupStep::kSubcategory;
      case keys::kEsc:
        // Any saved bytes are left in place, so Esc at the level step can still restore the slot.
        return SetupStep::kLevel;
      case keys::kF10:
        undo_level_change(screen);
        return SetupStep::kLeave;
      default:
        break;
    }
  }
}

SetupStep choose_subcategory(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  const int level = records::slot_level(screen.param());
  const std::span<const records::SubcategoryName> table = records::level_subcategories(level);
  const int n = static_cast<int>(table.size());
  // Returning here also keeps the % n below from dividing by zero.
  if (n == 0) return SetupStep::kScale;  // a physical slot has no subcategory

  const int stored = screen.param().subcategory();
  int chosen = stored < n ? stored : 0;
  kit.window_clear(screen.panel);
  for (int i = 0; i < n; ++i) {
    const SubcategoryPlace at = subcategory_place(level, i);
    const records::SubcategoryName& name = table[static_cast<std::size_t>(i)];
    kit.print_at(screen.panel, at.row, at.col, name.short_label);
    kit.print_at(screen.panel, at.row, at.col + 6, name.long_label);
  }
  for (;;) {
    // The labels are printed once; after that only the attribute of the four-cell short label
    // changes, switched off at the old place before chosen moves.
    const SubcategoryPlace at = subcategory_place(level, chosen);
    kit.area_set_attr(screen.panel, at.row, at.col, 4, kSetupHighlight);
    const Key k = kit.key_get();
    kit.area_set_attr(screen.panel, at.row, at.col, 4, kSetupPlain);
    switch (k) {
      case keys::kUp:
        chosen = (chosen + n - 2) % n;
        break;
      case keys::kDown:
        // Wraps by entry, not by column: with 5 entries, Down from 4 gives 6 % 5 = 1, which is in
        // the other column.
        chosen = (chosen + 2) % n;
        break;
      case keys::kLeft:
      case keys::kCtrlLeft:
        chosen = (chosen + n - 1) % n;
        break;
      case keys::kRight:
      case keys::kCtrlRight:
        chosen = (chosen + 1) % n;
        break;
      case keys::kEnter:
        screen.param().set_subcategory(static_cast<std::uint8_t>(chosen));
        draw_parameter_lines(screen);
        return SetupStep::kScale;
      case keys::kEsc:
        return SetupStep::kItem;
      case keys::kF10:
        return SetupStep::kLeave;
      default:
        break;
    }
  }
}

}  // namespace norbix::charts
