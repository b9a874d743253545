/*
 * Reduces the month summaries and marks of a const master image to display figures, keeping
 * nothing between calls. The monthly figures share one path: each_month picks the summaries, a
 * lambda adds each one into locals of the calling function, and any division waits until the walk
 * is over. total_inches stands apart, adding up a single marks block, and cumulative_totals joins
 * both paths.
 */
#include "records/statistics.h"

#include "store/layout.h"
#include "store/monthly_files.h"

namespace norbix::records {

namespace {

using namespace aerobic;

// Limits cumulative_totals to summaries 0..11; the other walks go through all month_summary_count
// of them.
constexpr std::size_t kYearMonths = 12;
constexpr int kFirstGirth = 2;  // Neck
constexpr int kLastGirth = 16;  // Right Calf
constexpr int kExpandedChest = 5;
constexpr int kHeight = 8;

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// each(k, summary) for the summaries k = 0 .. count - 1 that hold a month:
// the rule of every figure here (statistics.h).
template <class Each>
void each_month(const store::MasterImage& pty, std::size_t count, Each each) {
  // k is the summary's position, not a count of months held: a summary left out leaves a gap in
  // the k values passed on.
  for (std::size_t k = 0; k < count; ++k) {
    const store::ConstMonthSummary month = store::month_summary(pty, k);
    if (store::holds_a_month(month)) each(k, month);
  }
}

}  // namespace

std::array<AerobicYearFigures, kColumnCount> aerobic_year_figures(const store::MasterImage& pty,
                                                                  int row) {
  std::array<AerobicYearFigures, kColumnCount> y{};
  // Must come before at(), which would turn a negative row into a huge index.
  if (row < 0 || row >= static_cast<int>(store::aerobic_count)) return y;
  each_month(pty, store::month_summary_count, [&](std::size_t, store::ConstMonthSummary month) {
    const store::ConstAerobicSummary s = month.aerobic(at(row));
    for (int c = 0; c < kColumnCount; ++c) {
      AerobicYearFigures& f = y[at(c)];
      if (c == kInt || c == kEl) {
        // No day counts behind these: the months' averages are averaged.
        const std::uint16_t a = month_average(s, c);
        // A zero average must not raise the divisor: months of 40, 0 and 50 give count 2, sum 90,
        // average 45.
        if (a != 0) {
          ++f.count;
          f.sum += a;
        }
      } else {
        f.count += month_count(s, c);
        f.sum += month_total(s, c);
      }
    }
  });
  // Dividing the sums weights each month by its count: totals 300 over 10 and 100 over 2 give 400
  // / 12 = 33, not the 40 of averaging 30 and 50.
  for (AerobicYearFigures& f : y) f.average = f.count == 0 ? 0 : f.sum / f.count;
  return y;
}

BodybuildingYearFigures bodybuilding_year_figures(const store::MasterImage& pty, int slot) {
  BodybuildingYearFigures y;
  if (slot < 0 || slot >= static_cast<int>(store::bodybuilding_count)) return y;
  std::uint32_t sets_avg_sum = 0;
  std::uint32_t reps_avg_sum = 0;
  std::uint32_t wxr_avg_sum = 0;
  std::uint32_t rest_avg_sum = 0;
  each_month(pty, store::month_summary_count, [&](std::size_t, store::ConstMonthSummary month) {
    const store::ConstBodybuildingSummary s = month.bodybuilding(at(slot));
    if (s.days() == 0) return;
    ++y.months;
    // 32-bit sums throughout: 24 months of any stored values fit, so even a
    // damaged file cannot make a total wrap round.
    y.sets_total += s.sets_total();
    y.reps_total += s.reps_total();
    y.wxr_total += s.wxr_total();
    sets_avg_sum += s.sets_avg();
    reps_avg_sum += s.reps_avg();
    wxr_avg_sum += s.wxr_avg();
    rest_avg_sum += s.rta_avg();
  });
  if (y.months > 0) {
    // Each counted month weighs the same here, however many days it has.
    y.sets_avg = sets_avg_sum / y.months;
    y.reps_avg = reps_avg_sum / y.months;
    y.wxr_avg = wxr_avg_sum / y.months;
    y.rest_avg = rest_avg_sum / y.months;
  }
  return y;
}

std::uint16_t physical_year_average(const store::MasterImage& pty, int c) {
  if (c < 0 || c >= static_cast<int>(store::physical_count)) return 0;
  std::uint32_t sum = 0;
  std::uint32_t count = 0;
  each_month(pty, store::month_summary_count, [&](std::size_t, store::ConstMonthSummary month) {
    const std::uint16_t v = month.physical_summary(at(c));
    if (v == 0) return;
    sum += v;
    ++count;
  });
  // The cast loses nothing, since an average of 16-bit values is itself within 16 bits.
  return count == 0 ? 0 : static_cast<std::uint16_t>(sum / count);
}

CumulativeTotals cumulative_totals(const store::MasterImage& pty) {
  CumulativeTotals t;
  each_month(pty, kYearMonths, [&](std::size_t k, store::ConstMonthSummary month) {
    std::uint32_t calories = 0;
    std::uint32_t thrz = 0;
    double weight_reps = 0;
    for (std::size_t r = 0; r < store::aerobic_count; ++r) {
      calories += month.aerobic(r).cal_total();
      thrz += month.aerobic(r).thr_total();
    }
    for (std::size_t s = 0; s < store::bodybuilding_count; ++s) {
      weight_reps += month.bodybuilding(s).wxr_total();
    }
    // If summary 0 holds no month, this never runs and the latest-month figures stay 0, while the
    // year still adds the others.
    if (k == 0) {
      t.calories[0] = calories;
      t.thrz[0] = thrz;
      t.weight_reps[0] = weight_reps;
    }
    t.calories[1] += calories;
    t.thrz[1] += thrz;
    t.weight_reps[1] += weight_reps;
  });
  t.inches[0] = total_inches(store::physical_marks(pty, store::mark_first));
  t.inches[1] = total_inches(store::physical_marks(pty, store::mark_last));
  return t;
}

double total_inches(store::ConstPhysicalValues values) {
  // Whole tenths are added and divided once at the end, so no rounding builds up: 155 and 380 give
  // 535, then 53.5.
  long tenths = 0;
  for (int i = kFirstGirth; i <= kLastGirth; ++i) {
    // Both indexes lie inside 2..16, so 13 values are added.
    if (i == kExpandedChest || i == kHeight) continue;
    tenths += values.value(at(i));
  }
  return static_cast<double>(tenths) / 10.0;
}

}  // namespace norbix::records
