// Moving an exercise's values with it when its personal list is saved.
//
// Everything recorded for an exercise is found by its position in the
// personal list: the day entries of the four monthly files, its figures in
// the 24 month summaries, its first/highest/lowest/last marks and the chart
// parameters that name the position.  The save of a list sorts it by
// personal number and compacts it (list_sort.h), so an exercise given
// another number, or one that leaves, changes the positions of others.
// Unless the values go along, they would belong to whatever exercise
// stands at their position afterwards.
//
// An exercise is an entry of the list as it was before the form ran, known
// by that position and not by its name: an exercise renamed keeps its
// values.  An entry without a personal number before the form was no
// exercise; numbered during the form it is a new exercise and starts with
// no values.  A master selection replaces the whole list: every entry
// comes from the master list, so every exercise of the old list leaves.
//
// A position that held no exercise before and holds none afterwards keeps
// what it holds (it is no exercise's, and nothing moves into it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/images.h"

namespace norbix::records {

enum class ListKind { kAerobic, kBodybuilding };

// The positions of a personal list: 15 aerobic, 50 bodybuilding.
int list_capacity(ListKind kind);
// The bytes of a list entry: 32 aerobic, 30 bodybuilding.
std::size_t list_entry_size(ListKind kind);
// The chart level (chart_slots.h) whose items are positions of the list:
// 2 aerobic, 3 bodybuilding.
int list_chart_level(ListKind kind);

inline constexpr int kNoSource = -1;

// Where the values of each position come from after a save.
struct ListMoves {
  ListKind kind = ListKind::kAerobic;
  // source[n], for each position n of the saved list: the position before
  // the save whose values n takes, or kNoSource when n starts empty.  No
  // position before the save is the source of two.
  std::vector<int> source;
  // The positions before the save whose values no position takes, in
  // ascending order: they are deleted.
  std::vector<int> dropped;

  // True when every position keeps its own values.
  bool moves_nothing() const;
};

// The moves of one save.  `before` is the personal list as it was before
// the form ran (list_capacity entries of list_entry_size bytes); `order` is
// what sort_and_compact returned for the work list: the work-list index of
// the entry at each position of the saved list.  `carried` says that entry
// i of the work list started the form as entry i of the personal list (the
// maintenance form); without it (a master selection) no entry did.  A
// `before` that is too short counts as an empty list.
ListMoves work_out_list_moves(ListKind kind, std::span<const std::uint8_t> before,
                              std::span<const std::size_t> order, bool carried);

// True when `position` (before the save) holds anything: a byte other than
// 0 in its day entries of `months` (the monthly images there are; null ones
// are skipped), its figures in any month summary or its marks, or a chart
// parameter of the list's level that names it.
bool holds_values(ListKind kind, int position, const store::MasterImage& pty,
                  std::span<const store::MonthlyImage* const> months);

// What the confirmation calls the exercise at `position` of `before`: its
// name as stored (CP437 bytes, at most 24), or "POSITION <position + 1>"
// when it has no personal number or no name.
std::string exercise_label(ListKind kind, std::span<const std::uint8_t> before, int position);

// The moves made in the master image: the list's part of every month
// summary and of the four marks blocks, and the chart parameters of the
// list's level.  A parameter that names a dropped position is cleared (all
// its bytes 0: unassigned, on AUTOSCALE), one that names a position that
// moved names its new position; a parameter whose item lies outside the
// list is left as it is.  Nothing else of the image changes (the list
// itself is the caller's).
void move_master_values(store::MasterImage& pty, const ListMoves& moves);

// The moves made in the 31 day records of a monthly image.
void move_month_values(store::MonthlyImage& month, const ListMoves& moves);

}  // namespace norbix::records
