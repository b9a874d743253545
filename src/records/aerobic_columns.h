// The seven measured columns of an aerobic exercise, addressed by their
// index in screen order, in a day's (or a marks block's) aerobic_entry and
// in a month's aerobic_summary.
//
// Screen order is THR, DS, NU, TIME, INT, EL, CAL; it is also the field
// index of the row form and the order of every seven-value array of the
// aerobic screen.  The byte layouts use other orders (an aerobic_entry
// starts with CAL, the summary counts run CAL, DS, NU, TIME, INT, EL, THR);
// only this file knows them.  DS and INT are tenths throughout.
#pragma once

#include <array>
#include <cstdint>

#include "store/images.h"

namespace norbix::aerobic {

inline constexpr int kThr = 0;
inline constexpr int kDs = 1;
inline constexpr int kNu = 2;
inline constexpr int kTime = 3;
inline constexpr int kInt = 4;
inline constexpr int kEl = 5;
inline constexpr int kCal = 6;
inline constexpr int kColumnCount = 7;

using Values = std::array<std::uint16_t, kColumnCount>;

// True for DS and INT, the columns kept in tenths.
constexpr bool in_tenths(int column) {
  return column == kDs || column == kInt;
}

// Column `column` of an aerobic_entry; 0 for an index outside 0..6.
std::uint16_t value(store::ConstAerobicEntry entry, int column);
// Stores `v` into the column.  THR, NU, TIME and EL are bytes and keep the
// low 8 bits, so callers range-check first.  Another index changes nothing.
void set_value(store::AerobicEntry entry, int column, std::uint16_t v);

Values values(store::ConstAerobicEntry entry);
void set_values(store::AerobicEntry entry, const Values& v);

// A month's figures for one column of one exercise.
std::uint8_t month_count(store::ConstAerobicSummary summary, int column);
std::uint16_t month_average(store::ConstAerobicSummary summary, int column);
// The month's total; every column has one (INT and EL too).
std::uint32_t month_total(store::ConstAerobicSummary summary, int column);

// Stores a column's month figures.  The average and total are kept in the
// width of their fields (THR, TIME and EL averages are bytes; THR and NU
// totals keep their low 16 bits, EL's too).
void set_month_figures(store::AerobicSummary summary, int column, std::uint8_t count,
                       std::uint32_t total, std::uint16_t average);

}  // namespace norbix::aerobic
