#include "store/monthly_files.h"

#include <algorithm>
#include <array>

#include "store/data_file_names.h"

namespace norbix::store {

namespace {
constexpr std::size_t kActiveMonths = kMonthlyFileNames.size();
}  // namespace

bool is_monthly_file_name(std::string_view name) {
  return std::find(kMonthlyFileNames.begin(), kMonthlyFileNames.end(), name) !=
         kMonthlyFileNames.end();
}

std::optional<std::string> monthly_file_name(const MasterImage& pty, std::size_t k) {
  if (k >= kActiveMonths) return std::nullopt;
  // The stored text stops at its NUL or the field's end, so a name padded
  // with other bytes ("f1.dat\0../x" is fine, "f1.dat/../x" is not) is judged
  // by exactly what would be used as the path.
  std::string name = master_fields(pty).monthly_file_name(k);
  if (!is_monthly_file_name(name)) return std::nullopt;
  return name;
}

bool monthly_file_names_valid(const MasterImage& pty) {
  std::array<std::string, kActiveMonths> names;
  for (std::size_t k = 0; k < kActiveMonths; ++k) {
    auto name = monthly_file_name(pty, k);
    if (!name) return false;
    names[k] = *name;
  }
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) == names.end();
}

int bounded_days_in_month(ConstMonthSummary summary) {
  return std::clamp<int>(summary.days_in_month(), 1, static_cast<int>(day_count));
}

bool holds_a_month(ConstMonthSummary summary) {
  return summary.month() >= 1 && summary.month() <= 12;
}

}  // namespace norbix::store
