#include "records/list_sort.h"

#include <algorithm>

#include "store/codec.h"
#include "store/layout.h"

namespace norbix::records {

namespace {

constexpr std::size_t kPersonalNo = store::list_entry_layout::personal_no;

}  // namespace

void sort_and_compact(std::span<std::uint8_t> list, std::size_t entry_size, std::size_t count) {
  if (entry_size < kPersonalNo + 2 || count > list.size() / entry_size) return;
  auto entry = [&](std::size_t i) { return list.subspan(i * entry_size, entry_size); };
  auto number = [&](std::size_t i) { return store::load_u16(entry(i), kPersonalNo); };

  // A bubble sort on purpose: it only ever swaps neighbours when the later
  // one must come first, so equal numbers stay in the order the user gave
  // them, and each pass zeroes an emptied entry as it drifts back.
  for (std::size_t n = count; n >= 1; --n) {
    for (std::size_t j = 0; j + 1 < n; ++j) {
      const std::uint16_t left = number(j);
      const std::uint16_t right = number(j + 1);
      if (right != 0 && (left == 0 || left > right)) {
        std::swap_ranges(entry(j).begin(), entry(j).end(), entry(j + 1).begin());
      }
      if (number(j + 1) == 0) std::ranges::fill(entry(j + 1), std::uint8_t{0});
    }
  }
}

}  // namespace norbix::records
