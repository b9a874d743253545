#include "entry/physical_form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "store/images.h"
#include "store/monthly_files.h"

namespace norbix {

namespace {

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

store::PhysicalValues day_values(PhysicalForm& state) {
  return store::day_record(state.program.pte, at(state.day_index)).physical_values();
}

}  // namespace

std::uint16_t girth_tenths(double inches) {
  if (std::isnan(inches)) return 0;
  // The 0.01 keeps 12.3 (12.2999.. in binary) from becoming 122.
  const double tenths = std::trunc((inches + 0.01) * 10.0);
  return static_cast<std::uint16_t>(std::clamp(tenths, 0.0, 65535.0));
}

void load_girth_edit(PhysicalForm& state) {
  const store::PhysicalValues day = day_values(state);
  for (int c = kFirstGirth; c <= kLastGirth; ++c) {
    state.girth_edit[at(c - kFirstGirth)] = day.value(at(c)) / 10.0;
  }
}

void store_girth_edit(PhysicalForm& state) {
  const store::PhysicalValues day = day_values(state);
  for (int c = kFirstGirth; c <= kLastGirth; ++c) {
    day.set_value(at(c), girth_tenths(state.girth_edit[at(c - kFirstGirth)]));
  }
}

void update_physical_month(Program& program, int c) {
  if (program.actfile < 0 || program.actfile >= static_cast<int>(store::month_summary_count)) {
    return;
  }
  const store::MonthSummary month = store::month_summary(program.pty, at(program.actfile));
  // days_in_month comes from the master file: a damaged number must not
  // make the loop run past the month's 31 records.
  const int days = store::bounded_days_in_month(month);
  std::uint32_t sum = 0;
  std::uint32_t count = 0;
  for (int d = 0; d < days; ++d) {
    const std::uint16_t v = store::day_record(std::as_const(program.pte), at(d)).physical(at(c));
    if (v == 0) continue;
    sum += v;
    ++count;
  }
  month.set_physical_summary(at(c), count == 0 ? 0 : static_cast<std::uint16_t>(sum / count));
}

}  // namespace norbix
