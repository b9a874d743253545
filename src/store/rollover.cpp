#include "store/rollover.h"

#include <algorithm>
#include <limits>

#include "store/tables.h"

namespace norbix::store {

int month_distance(int sel_month, int sel_year, int current_month, int current_year) {
  // Wide arithmetic, so numbers from a damaged file cannot overflow.
  const long long d = (static_cast<long long>(sel_year) - current_year) * 12 +
                      static_cast<long long>(sel_month) - current_month;
  return static_cast<int>(
      std::clamp<long long>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void roll_over_one_month(MasterImage& pty, int sel_month, int sel_year, int j) {
  auto bytes = std::span(pty.bytes);

  // 1. Rotate the file names through the scratch entry 4.  Whole fields are
  // copied, bytes after the NUL included, so nothing of a name is lost.
  const std::size_t names = master_layout::monthly_file_names.offset;
  const auto name_at = [&](std::size_t k) {
    return bytes.subspan(names + k * monthly_file_name_size, monthly_file_name_size);
  };
  for (std::size_t k = 4; k >= 1; --k) std::ranges::copy(name_at(k - 1), name_at(k).begin());
  std::ranges::copy(name_at(4), name_at(0).begin());

  // 2. Shift the summaries one month older; summary 23 falls off the end.
  const auto summaries =
      bytes.subspan(master_layout::month_summaries.offset, master_layout::month_summaries.size);
  std::copy_backward(summaries.begin(), summaries.end() - month_summary_size, summaries.end());

  // 3. A fresh summary 0 for the new month.
  const MonthSummary s0 = month_summary(pty, 0);
  std::ranges::fill(s0.bytes(), std::uint8_t{0});
  // A true modulo in wide arithmetic: any sel_month and j still name a month.
  const long long shifted = static_cast<long long>(sel_month) + 12 - j;
  const int m = static_cast<int>(((shifted % 12) + 12) % 12) + 1;
  const long long year = m > sel_month ? static_cast<long long>(sel_year) - 1 : sel_year;
  s0.set_month(static_cast<std::int16_t>(m));
  s0.set_year(static_cast<std::int16_t>(year));
  s0.set_days_in_month(days_of_month(m));
  s0.set_month_name(month_name_of(m));

  // 4. The reserved words travel on from the month before.
  const MonthSummary s1 = month_summary(pty, 1);
  s0.set_reserved_1608(s1.reserved_1608());
  s0.set_reserved_1616(s1.reserved_1616());
}

bool roll_over(MasterImage& pty, int sel_month, int sel_year, int n,
               const std::function<void(int j)>& after_pass) {
  if (n < 1 || n > 3) return false;
  for (int j = n; j >= 1; --j) {
    roll_over_one_month(pty, sel_month, sel_year, j);
    if (after_pass) after_pass(j);
  }
  return true;
}

}  // namespace norbix::store
