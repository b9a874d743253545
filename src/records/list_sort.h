// The sort-and-compact step that every save of an exercise list ends with.
//
// A personal exercise list is kept sorted: the entries that carry a personal
// number come first, in ascending order of that number, and every entry after
// them is all zero bytes.  The entry screens address an exercise by its
// position, so this order is what ties day records, marks, month summaries
// and chart definitions to an exercise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace norbix::records {

// Sorts the first `count` entries of `list`, a run of list entries of
// `entry_size` bytes each (32 aerobic, 30 bodybuilding; the personal number
// is the little-endian uint16 at offset 2), by personal number and zeroes the
// entries left without one.  Returns where each entry kept came from:
// element n is the index, before the sort, of the entry now at position n,
// for each entry that has a personal number (so the result is as long as the
// list's numbered entries; every position after them is empty).
//
// The order is stable: entries with equal numbers keep their earlier order.
// Entry 0 is never zeroed, so when no entry has a number the first one keeps
// its other bytes (with number 0), as the entry screens treat it as empty
// anyway.  Entries at `count` and beyond are not touched.
//
// Precondition: list.size() >= count * entry_size and entry_size >= 4; when
// it is not, nothing is changed and nothing is returned.
std::vector<std::size_t> sort_and_compact(std::span<std::uint8_t> list, std::size_t entry_size,
                                          std::size_t count);

}  // namespace norbix::records
