#include "records/list_sort.h"

#include <algorithm>
#include <vector>

#include "store/codec.h"
#include "store/layout.h"

namespace norbix::records {

namespace {

constexpr std::size_t kPersonalNo = store::list_entry_layout::personal_no;

}  // namespace

std::vector<std::size_t> sort_and_compact(std::span<std::uint8_t> list, std::size_t entry_size,
                                          std::size_t count) {
  if (entry_size < kPersonalNo + 2 || count > list.size() / entry_size) return {};
  auto entry = [&](std::size_t i) { return list.subspan(i * entry_size, entry_size); };
  auto number = [&](std::size_t i) { return store::load_u16(entry(i), kPersonalNo); };

  // The numbered entries by number; a stable sort, so that equal numbers
  // stay in the order the user gave them.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < count; ++i) {
    if (number(i) != 0) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return number(a) < number(b); });
  std::vector<std::uint8_t> sorted;
  sorted.reserve(order.size() * entry_size);
  for (const std::size_t i : order) sorted.insert(sorted.end(), entry(i).begin(), entry(i).end());
  std::ranges::copy(sorted, list.begin());
  // Everything after them is cleared; with no numbered entry at all the
  // first one keeps its bytes.
  for (std::size_t i = std::max<std::size_t>(order.size(), 1); i < count; ++i) {
    std::ranges::fill(entry(i), std::uint8_t{0});
  }
  return order;
}

}  // namespace norbix::records
