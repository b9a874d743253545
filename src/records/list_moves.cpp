/*
 * Carries an exercise's stored values along when its place in a personal list changes.
 * work_out_list_moves compares the list before with the new order and gives one plan, a source for
 * each position; move_master_values and move_month_values then apply that plan to the images in
 * memory. The same plan has to be applied once to fty.dat and to each monthly image, since stored
 * values are found by position alone and a second run would move them again. The list entries
 * themselves are not rewritten here.
 */
#include "records/list_moves.h"

#include <algorithm>
#include <memory>

#include "records/chart_slots.h"
#include "store/codec.h"
#include "store/layout.h"

namespace norbix::records {

namespace {

bool all_zero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// The entry at `position` of a list as it was; an empty view when the list
// is too short.
store::ConstListEntry entry_of(ListKind kind, std::span<const std::uint8_t> list, int position) {
  const std::size_t size = list_entry_size(kind);
  const std::size_t at = static_cast<std::size_t>(position) * size;
  if (position < 0 || at + size > list.size()) return store::ConstListEntry();
  return store::ConstListEntry(list.subspan(at, size));
}

// A position counts as an exercise only with a personal number other than 0; whatever else an
// unnumbered entry holds, it is treated as unused.
bool was_exercise(ListKind kind, std::span<const std::uint8_t> before, int position) {
  return position >= 0 && position < list_capacity(kind) &&
         entry_of(kind, before, position).personal_no() != 0;
}

// The bytes of position p's part of a month summary or a day record (both
// have aerobic(r) and bodybuilding(s)), in the list's kind.
template <class View>
auto list_part(ListKind kind, View record, int p) {
  const auto at = static_cast<std::size_t>(p);
  return kind == ListKind::kAerobic ? record.aerobic(at).bytes() : record.bodybuilding(at).bytes();
}

template <class Image>
auto marks_part(ListKind kind, Image& pty, std::size_t block, int p) {
  const auto at = static_cast<std::size_t>(p);
  return kind == ListKind::kAerobic ? store::aerobic_marks(pty, block, at).bytes()
                                    : store::bodybuilding_marks(pty, block, at).bytes();
}

// Each position n takes what position source[n] held in `old`, or zeros.
// `part(image, p)` gives position p's bytes in an image.
template <class Image, class Part>
void permute(Image& image, const Image& old, const ListMoves& moves, Part part) {
  // old has to be a separate copy: for a swap, source {1, 0}, position 0 is overwritten before
  // position 1 reads its former bytes.
  for (std::size_t n = 0; n < moves.source.size(); ++n) {
    const auto to = part(image, static_cast<int>(n));
    const int from = moves.source[n];
    if (from == kNoSource) {
      std::fill(to.begin(), to.end(), std::uint8_t{0});
    } else {
      const auto bytes = part(old, from);
      std::copy(bytes.begin(), bytes.end(), to.begin());
    }
  }
}

}  // namespace

int list_capacity(ListKind kind) {
  return static_cast<int>(kind == ListKind::kAerobic ? store::aerobic_count
                                                     : store::bodybuilding_count);
}

std::size_t list_entry_size(ListKind kind) {
  return kind == ListKind::kAerobic ? store::aerobic_list_entry_size
                                    : store::bodybuilding_list_entry_size;
}

int list_chart_level(ListKind kind) {
  return kind == ListKind::kAerobic ? kLevelAerobic : kLevelBodybuilding;
}

bool ListMoves::moves_nothing() const {
  for (std::size_t n = 0; n < source.size(); ++n) {
    // A position to be cleared counts as a move even if it holds only zeros already.
    if (source[n] != static_cast<int>(n)) return false;
  }
  return true;
}

// Taking a capacity of 4, with A, B and C at 0 to 2 and position 3 unused, a carried order {2, 0}
// gives source {2, 0, kNoSource, 3} and dropped {1}: C and A move, B goes, and C's old place is
// cleared. order must not name a position twice, or two exercises would get the same values.
ListMoves work_out_list_moves(ListKind kind, std::span<const std::uint8_t> before,
                              std::span<const std::size_t> order, bool carried) {
  const int capacity = list_capacity(kind);
  ListMoves moves;
  moves.kind = kind;
  moves.source.assign(static_cast<std::size_t>(capacity), kNoSource);
  for (int n = 0; n < capacity; ++n) {
    const auto at = static_cast<std::size_t>(n);
    if (at < order.size()) {
      // An exercise of the list before keeps its values; a new one (a
      // master row, or an entry numbered only now) starts without any.
      const int from =
          order[at] < static_cast<std::size_t>(capacity) ? static_cast<int>(order[at]) : kNoSource;
      // When carried is false the listed positions all start empty, and every exercise of the list
      // before ends up in dropped.
      if (carried && was_exercise(kind, before, from)) moves.source[at] = from;
    } else if (!was_exercise(kind, before, n)) {
      moves.source[at] = n;  // no exercise's, before or after: left as it is
    }
  }
  std::vector<bool> taken(static_cast<std::size_t>(capacity), false);
  for (const int from : moves.source) {
    if (from != kNoSource) taken[static_cast<std::size_t>(from)] = true;
  }
  // Dropped means that no position takes the values, so an unused position that a new exercise now
  // fills is listed too.
  for (int p = 0; p < capacity; ++p) {
    if (!taken[static_cast<std::size_t>(p)]) moves.dropped.push_back(p);
  }
  return moves;
}

bool holds_values(ListKind kind, int position, const store::MasterImage& pty,
                  std::span<const store::MonthlyImage* const> months) {
  if (position < 0 || position >= list_capacity(kind)) return false;
  for (std::size_t k = 0; k < store::month_summary_count; ++k) {
    if (!all_zero(list_part(kind, store::month_summary(pty, k), position))) return true;
  }
  for (std::size_t block = 0; block < store::mark_block_count; ++block) {
    if (!all_zero(marks_part(kind, pty, block, position))) return true;
  }
  for (const store::MonthlyImage* month : months) {
    if (month == nullptr) continue;
    for (std::size_t d = 0; d < store::day_count; ++d) {
      if (!all_zero(list_part(kind, store::day_record(*month, d), position))) return true;
    }
  }
  const int level = list_chart_level(kind);
  // A chart parameter that points at the position counts as well, though it is no logged value:
  // move_master_values clears it when the exercise goes. Chart definitions count from 1,
  // parameters from 0.
  for (std::size_t n = 1; n <= store::chart_def_count; ++n) {
    for (std::size_t p = 0; p < store::chart_param_count; ++p) {
      const store::ConstChartParam slot = store::chart_def(pty, n).param(p);
      if (slot.level() == level && slot.item() == position) return true;
    }
  }
  return false;
}

std::string exercise_label(ListKind kind, std::span<const std::uint8_t> before, int position) {
  const store::ConstListEntry e = entry_of(kind, before, position);
  std::string name = e.name();
  // The label counts from 1: position 0 without a number or a name becomes "POSITION 1".
  if (e.personal_no() == 0 || name.empty()) return "POSITION " + std::to_string(position + 1);
  return name;
}

void move_master_values(store::MasterImage& pty, const ListMoves& moves) {
  const ListKind kind = moves.kind;
  const auto old = std::make_unique<const store::MasterImage>(pty);
  for (std::size_t k = 0; k < store::month_summary_count; ++k) {
    permute(pty, *old, moves,
            [&](auto& image, int p) { return list_part(kind, store::month_summary(image, k), p); });
  }
  for (std::size_t block = 0; block < store::mark_block_count; ++block) {
    permute(pty, *old, moves,
            [&](auto& image, int p) { return marks_part(kind, image, block, p); });
  }

  // Where each position's values went, for the chart parameters.
  const int capacity = list_capacity(kind);
  // The inverse of source: source[0] = 2 gives went[2] = 0, so a chart parameter on item 2 is set
  // to item 0.
  std::vector<int> went(static_cast<std::size_t>(capacity), kNoSource);
  for (std::size_t n = 0; n < moves.source.size(); ++n) {
    const int from = moves.source[n];
    if (from >= 0 && from < capacity) went[static_cast<std::size_t>(from)] = static_cast<int>(n);
  }
  const int level = list_chart_level(kind);
  for (std::size_t n = 1; n <= store::chart_def_count; ++n) {
    for (std::size_t p = 0; p < store::chart_param_count; ++p) {
      const store::ChartParam slot = store::chart_def(pty, n).param(p);
      // Parameters of another level, or with an item outside the list, stay as they are; the
      // capacity test also keeps the index into went within its bounds.
      if (slot.level() != level || slot.item() >= capacity) continue;
      const int to = went[slot.item()];
      if (to == kNoSource) {
        // The whole parameter is zeroed, not just its item, since item 0 alone would still point
        // at the first exercise.
        std::fill(slot.bytes().begin(), slot.bytes().end(), std::uint8_t{0});
      } else {
        slot.set_item(static_cast<std::uint8_t>(to));
      }
    }
  }
}

void move_month_values(store::MonthlyImage& month, const ListMoves& moves) {
  const ListKind kind = moves.kind;
  const auto old = std::make_unique<const store::MonthlyImage>(month);
  for (std::size_t d = 0; d < store::day_count; ++d) {
    // Only the moved list's part of each day record is rewritten; the values of the other list
    // stay where they are.
    permute(month, *old, moves,
            [&](auto& image, int p) { return list_part(kind, store::day_record(image, d), p); });
  }
}

}  // namespace norbix::records
