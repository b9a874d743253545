/*
 * Maps a column index in screen order to the matching accessor of a day's entry or a month's
 * summary, so callers can loop over columns instead of naming fields. The single-column functions
 * each hold one switch, and values and set_values run the entry switches over all seven columns.
 * Setters narrow a figure where its field is smaller than the parameter. Nothing is range-checked
 * or calculated here; an unknown index reads as 0 and writes nothing.
 */
#include "records/aerobic_columns.h"

namespace norbix::aerobic {

namespace {

// Drops the high bits without notice: 300 would be kept as 300 - 256 = 44.
std::uint8_t low_byte(std::uint16_t v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
// Likewise for totals: 70000 would be kept as 70000 - 65536 = 4464.
std::uint16_t low_word(std::uint32_t v) {
  return static_cast<std::uint16_t>(v & 0xFFFF);
}

}  // namespace

std::uint16_t value(store::ConstAerobicEntry entry, int column) {
  switch (column) {
    case kThr:
      return entry.thr();
    case kDs:
      return entry.ds();
    case kNu:
      return entry.nu();
    case kTime:
      return entry.time();
    case kInt:
      return entry.intensity();
    case kEl:
      return entry.el();
    case kCal:
      return entry.cal();
    default:
      return 0;
  }
}

// The entry is passed by value but acts as a view, so the setters change the record it refers to.
void set_value(store::AerobicEntry entry, int column, std::uint16_t v) {
  switch (column) {
    case kThr:
      entry.set_thr(low_byte(v));
      break;
    case kDs:
      entry.set_ds(v);
      break;
    case kNu:
      entry.set_nu(low_byte(v));
      break;
    case kTime:
      entry.set_time(low_byte(v));
      break;
    case kInt:
      entry.set_intensity(v);
      break;
    case kEl:
      entry.set_el(low_byte(v));
      break;
    case kCal:
      entry.set_cal(v);
      break;
    default:
      break;
  }
}

// The array index is the column index, so the result can go straight to set_values for another
// entry.
Values values(store::ConstAerobicEntry entry) {
  Values v{};
  for (int c = 0; c < kColumnCount; ++c) v[static_cast<std::size_t>(c)] = value(entry, c);
  return v;
}

// Overwrites all seven columns, zeros included; it does not merge with what the entry held.
void set_values(store::AerobicEntry entry, const Values& v) {
  for (int c = 0; c < kColumnCount; ++c) set_value(entry, c, v[static_cast<std::size_t>(c)]);
}

// The count is the number of days that went into the total and average of the same column.
std::uint8_t month_count(store::ConstAerobicSummary s, int column) {
  switch (column) {
    case kThr:
      return s.thr_count();
    case kDs:
      return s.ds_count();
    case kNu:
      return s.nu_count();
    case kTime:
      return s.time_count();
    case kInt:
      return s.int_count();
    case kEl:
      return s.el_count();
    case kCal:
      return s.cal_count();
    default:
      return 0;
  }
}

// Returns the stored average, which is only as fresh as the last set_month_figures call; DS and
// INT come back in tenths.
std::uint16_t month_average(store::ConstAerobicSummary s, int column) {
  switch (column) {
    case kThr:
      return s.thr_avg();
    case kDs:
      return s.ds_avg();
    case kNu:
      return s.nu_avg();
    case kTime:
      return s.time_avg();
    case kInt:
      return s.int_avg();
    case kEl:
      return s.el_avg();
    case kCal:
      return s.cal_avg();
    default:
      return 0;
  }
}

// Narrower totals are widened to 32 bits, so callers can treat the columns alike.
std::uint32_t month_total(store::ConstAerobicSummary s, int column) {
  switch (column) {
    case kThr:
      return s.thr_total();
    case kDs:
      return s.ds_total();
    case kNu:
      return s.nu_total();
    case kTime:
      return s.time_total();
    case kInt:
      return s.int_total();
    case kEl:
      return s.el_total();
    case kCal:
      return s.cal_total();
    default:
      return 0;
  }
}

// Count, total and average are written together so that they keep describing the same days. With
// 31 days of at most 250, a THR total reaches 7750 and fits 16 bits, while INT at 65000 a day can
// reach 2,015,000 and needs the full width.
void set_month_figures(store::AerobicSummary s, int column, std::uint8_t count, std::uint32_t total,
                       std::uint16_t average) {
  switch (column) {
    case kThr:
      s.set_thr_count(count);
      s.set_thr_total(low_word(total));
      s.set_thr_avg(low_byte(average));
      break;
    case kDs:
      s.set_ds_count(count);
      s.set_ds_total(total);
      s.set_ds_avg(average);
      break;
    case kNu:
      s.set_nu_count(count);
      s.set_nu_total(low_word(total));
      s.set_nu_avg(average);
      break;
    case kTime:
      s.set_time_count(count);
      s.set_time_total(total);
      s.set_time_avg(low_byte(average));
      break;
    case kInt:
      s.set_int_count(count);
      s.set_int_total(total);
      s.set_int_avg(average);
      break;
    case kEl:
      s.set_el_count(count);
      s.set_el_total(low_word(total));
      s.set_el_avg(low_byte(average));
      break;
    case kCal:
      s.set_cal_count(count);
      s.set_cal_total(total);
      s.set_cal_avg(average);
      break;
    default:
      break;
  }
}

}  // namespace norbix::aerobic
