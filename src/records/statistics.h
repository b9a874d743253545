// The figures the statistics windows (F8 on the entry screens) and the
// cumulative totals (opening the analysis screens) show: sums, counts and
// averages over the month summaries of the master image.  The screens only
// print them.
//
// One rule for every figure over the months: a summary not labelled with a
// month 1..12 (never rolled into, or damaged) holds no month of the log and
// is left out, whatever it holds (store::holds_a_month).  In a sound file
// such a summary is all zeros, so leaving it out changes no figure.
#pragma once

#include <array>
#include <cstdint>

#include "records/aerobic_columns.h"
#include "store/images.h"

namespace norbix::records {

// --- the 24-month statistics ------------------------------------------------

// One aerobic column's figures over the 24 month summaries.
struct AerobicYearFigures {
  std::uint32_t count = 0;
  std::uint32_t sum = 0;
  std::uint32_t average = 0;  // sum / count, fraction dropped; 0 when count is 0
};

// For THR, DS, NU, TIME and CAL: the sum of the monthly counts and of the
// monthly totals.  For INT and EL: the number of months whose average is
// not 0 and the sum of the monthly averages (an average of averages).  DS
// and INT in tenths.  Indexed by column; exercise `row` (0..14; any other
// row gives zeros).
std::array<AerobicYearFigures, aerobic::kColumnCount> aerobic_year_figures(
    const store::MasterImage& pty, int row);

// A bodybuilding exercise's figures over the 24 month summaries, counting
// only the months whose days count is not 0.  Totals are sums of the
// months' totals; averages are the sums of the months' averages divided by
// the number of months counted (fraction dropped; all 0 when none counts).
struct BodybuildingYearFigures {
  std::uint32_t months = 0;
  std::uint32_t sets_total = 0;
  std::uint32_t reps_total = 0;
  std::uint32_t wxr_total = 0;
  std::uint32_t sets_avg = 0;
  std::uint32_t reps_avg = 0;
  std::uint32_t wxr_avg = 0;
  std::uint32_t rest_avg = 0;  // tenths of a minute
};

// The figures of exercise `slot` (0..49; any other slot gives zeros).
BodybuildingYearFigures bodybuilding_year_figures(const store::MasterImage& pty, int slot);

// The average of the nonzero month-to-date averages of physical
// measurement c (0..30) over the 24 month summaries (32-bit sum,
// truncating); 0 when every month is 0.
std::uint16_t physical_year_average(const store::MasterImage& pty, int c);

// --- the cumulative totals ---------------------------------------------------

struct CumulativeTotals {
  // [0] the latest month (month summary 0), [1] the past year (summaries
  // 0..11).  Calories and minutes are summed in 32 bits as the screen has
  // always shown them; weight x reps in floating point.
  std::array<std::uint32_t, 2> calories{};
  std::array<std::uint32_t, 2> thrz{};
  std::array<double, 2> weight_reps{};
  // [0] the first-ever girths, [1] the last entered, in inches.
  std::array<double, 2> inches{};
};

CumulativeTotals cumulative_totals(const store::MasterImage& pty);

// The inches of girth a physical marks block adds up to: the 15 girths
// (physical values 2..16, kept in tenths) less Expanded Chest and Height,
// which are not girths of the body's outline.
double total_inches(store::ConstPhysicalValues values);

}  // namespace norbix::records
