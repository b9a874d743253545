// The in-memory images of the data files and the typed views over them.
//
// An image is a plain byte array of exactly the file's layout (layout.h);
// it is a value type, copyable and zero-initialised, and is read and written
// whole.  Every field is reached through a small view that knows the record's
// offsets and reads and writes little-endian through codec.h:
//
//   month_summary(pty, k).aerobic(r).cal_total()
//   day_record(pte, d).bodybuilding(s).set_reps(set, 12)
//
// A view refers to bytes it does not own, like std::span: it must not
// outlive its image.  Views over a const image (the Const... aliases) have
// getters only; a mutable view converts to the const one.  Setters are
// const members because they change the image, not the view.
//
// Bad indexes.  Every index argument is checked against its range (stated
// at each accessor; all are 0-based except chart_def's n).  An index out of
// range gives an EMPTY VIEW, a view of nothing: its getters read 0 (or ""),
// its setters change nothing, and empty() is true.  So a position or count
// taken from a damaged file can never reach outside the image; the caller
// that must tell the user checks empty() or the index itself.
//
// Text fields.  A getter returns the bytes up to the first NUL, or up to the
// field's end when the field holds no NUL.  A setter writes at most
// size - 1 bytes and fills the rest of the field with NULs.  Text is CP437
// bytes passed through unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "store/codec.h"
#include "store/layout.h"

namespace norbix::store {

// ---- The images ----

struct MasterImage {  // fty.dat
  std::array<std::uint8_t, tysize> bytes{};
};

struct MonthlyImage {  // f1.dat .. f4.dat: 31 day records
  std::array<std::uint8_t, esize> bytes{};
};

struct AerobicMasterList {  // famlist.dat: 100 list entries of 32 bytes
  std::array<std::uint8_t, famlist_size> bytes{};
};

struct BodybuildingMasterList {  // fbmlist.dat: 100 list entries of 30 bytes
  std::array<std::uint8_t, fbmlist_size> bytes{};
};

namespace detail {

// The span of `size` bytes at `offset`, or an empty span when it does not fit.
template <class Byte>
std::span<Byte> sub(std::span<Byte> bytes, std::size_t offset, std::size_t size) {
  return fits(bytes.size(), offset, size) ? bytes.subspan(offset, size) : std::span<Byte>{};
}

// Entry `index` of `count` entries of `size` bytes starting at `offset`;
// empty when index >= count.
template <class Byte>
std::span<Byte> element(std::span<Byte> bytes, std::size_t offset, std::size_t size,
                        std::size_t index, std::size_t count) {
  return index < count ? sub(bytes, offset + index * size, size) : std::span<Byte>{};
}

// What every view shares: the bytes it covers (exactly one record, or none)
// and field access at offsets inside them.
template <class Byte>
class ViewBase {
 public:
  static constexpr bool is_mutable = !std::is_const_v<Byte>;

  ViewBase() = default;
  bool empty() const { return bytes_.empty(); }
  std::span<Byte> bytes() const { return bytes_; }

 protected:
  // `bytes` must be exactly `size` bytes long, else the view is empty.
  ViewBase(std::span<Byte> bytes, std::size_t size)
      : bytes_(bytes.size() == size ? bytes : std::span<Byte>{}) {}

  std::uint8_t u8(std::size_t off) const { return load_u8(bytes_, off); }
  std::uint16_t u16(std::size_t off) const { return load_u16(bytes_, off); }
  std::int16_t i16(std::size_t off) const { return load_i16(bytes_, off); }
  std::uint32_t u32(std::size_t off) const { return load_u32(bytes_, off); }
  std::string text(Field f) const { return load_text(bytes_, f.offset, f.size); }

  void put_u8(std::size_t off, std::uint8_t v) const requires is_mutable {
    store_u8(bytes_, off, v);
  }
  void put_u16(std::size_t off, std::uint16_t v) const requires is_mutable {
    store_u16(bytes_, off, v);
  }
  void put_i16(std::size_t off, std::int16_t v) const requires is_mutable {
    store_i16(bytes_, off, v);
  }
  void put_u32(std::size_t off, std::uint32_t v) const requires is_mutable {
    store_u32(bytes_, off, v);
  }
  void put_text(Field f, std::string_view v) const requires is_mutable {
    store_text(bytes_, f.offset, f.size, v);
  }

  std::span<Byte> bytes_;
};

template <class Byte, class Other>
concept AddsConst = std::is_const_v<Byte> && std::is_same_v<Other, std::uint8_t>;

}  // namespace detail

// ---- aerobic_entry: one exercise of a day, or of a marks block ----
// `intensity` is the INT column ("int" cannot be a name in C++).
template <class Byte>
class BasicAerobicEntry : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicAerobicEntry() = default;
  explicit BasicAerobicEntry(std::span<Byte> b) : Base(b, aerobic_entry_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicAerobicEntry(const BasicAerobicEntry<O>& o)
      : Base(o.bytes(), aerobic_entry_size) {}

  std::uint16_t cal() const { return this->u16(aerobic_entry_layout::cal); }
  std::uint16_t ds() const { return this->u16(aerobic_entry_layout::ds); }
  std::uint8_t thr() const { return this->u8(aerobic_entry_layout::thr); }
  std::uint8_t nu() const { return this->u8(aerobic_entry_layout::nu); }
  std::uint8_t time() const { return this->u8(aerobic_entry_layout::time); }
  std::uint8_t el() const { return this->u8(aerobic_entry_layout::el); }
  std::uint16_t intensity() const { return this->u16(aerobic_entry_layout::intensity); }

  void set_cal(std::uint16_t v) const { this->put_u16(aerobic_entry_layout::cal, v); }
  void set_ds(std::uint16_t v) const { this->put_u16(aerobic_entry_layout::ds, v); }
  void set_thr(std::uint8_t v) const { this->put_u8(aerobic_entry_layout::thr, v); }
  void set_nu(std::uint8_t v) const { this->put_u8(aerobic_entry_layout::nu, v); }
  void set_time(std::uint8_t v) const { this->put_u8(aerobic_entry_layout::time, v); }
  void set_el(std::uint8_t v) const { this->put_u8(aerobic_entry_layout::el, v); }
  void set_intensity(std::uint16_t v) const { this->put_u16(aerobic_entry_layout::intensity, v); }
};

// ---- bodybuilding_entry: one exercise of a day, or of a marks block ----
// `set` is 0..5 for sets 1..6; another set reads 0 and is not written.
template <class Byte>
class BasicBodybuildingEntry : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicBodybuildingEntry() = default;
  explicit BasicBodybuildingEntry(std::span<Byte> b) : Base(b, bodybuilding_entry_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicBodybuildingEntry(const BasicBodybuildingEntry<O>& o)
      : Base(o.bytes(), bodybuilding_entry_size) {}

  std::uint32_t wxr() const { return this->u32(bodybuilding_entry_layout::wxr); }
  std::uint16_t weight(std::size_t set) const {
    return set < set_count ? this->u16(bodybuilding_entry_layout::weight + 2 * set) : 0;
  }
  std::uint8_t reps(std::size_t set) const {
    return set < set_count ? this->u8(bodybuilding_entry_layout::reps + set) : 0;
  }
  std::uint8_t rta(std::size_t set) const {
    return set < set_count ? this->u8(bodybuilding_entry_layout::rta + set) : 0;
  }
  std::uint16_t rta_avg() const { return this->u16(bodybuilding_entry_layout::rta_avg); }
  std::uint16_t reps_total() const { return this->u16(bodybuilding_entry_layout::reps_total); }
  std::uint8_t sets() const { return this->u8(bodybuilding_entry_layout::sets); }

  void set_wxr(std::uint32_t v) const { this->put_u32(bodybuilding_entry_layout::wxr, v); }
  void set_weight(std::size_t set, std::uint16_t v) const {
    if (set < set_count) this->put_u16(bodybuilding_entry_layout::weight + 2 * set, v);
  }
  void set_reps(std::size_t set, std::uint8_t v) const {
    if (set < set_count) this->put_u8(bodybuilding_entry_layout::reps + set, v);
  }
  void set_rta(std::size_t set, std::uint8_t v) const {
    if (set < set_count) this->put_u8(bodybuilding_entry_layout::rta + set, v);
  }
  void set_rta_avg(std::uint16_t v) const { this->put_u16(bodybuilding_entry_layout::rta_avg, v); }
  void set_reps_total(std::uint16_t v) const {
    this->put_u16(bodybuilding_entry_layout::reps_total, v);
  }
  void set_sets(std::uint8_t v) const { this->put_u8(bodybuilding_entry_layout::sets, v); }
};

// ---- aerobic_summary: one exercise's month totals, averages and counts ----
template <class Byte>
class BasicAerobicSummary : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicAerobicSummary() = default;
  explicit BasicAerobicSummary(std::span<Byte> b) : Base(b, aerobic_summary_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicAerobicSummary(const BasicAerobicSummary<O>& o)
      : Base(o.bytes(), aerobic_summary_size) {}

#define NORBIX_FIELD(type, name, load, put)          \
  type name() const {                                \
    return this->load(aerobic_summary_layout::name); \
  }                                                  \
  void set_##name(type v) const {                    \
    this->put(aerobic_summary_layout::name, v);      \
  }
  NORBIX_FIELD(std::uint32_t, cal_total, u32, put_u32)
  NORBIX_FIELD(std::uint32_t, ds_total, u32, put_u32)
  NORBIX_FIELD(std::uint16_t, nu_total, u16, put_u16)
  NORBIX_FIELD(std::uint32_t, time_total, u32, put_u32)
  NORBIX_FIELD(std::uint32_t, int_total, u32, put_u32)
  NORBIX_FIELD(std::uint16_t, el_total, u16, put_u16)
  NORBIX_FIELD(std::uint16_t, thr_total, u16, put_u16)
  NORBIX_FIELD(std::uint16_t, cal_avg, u16, put_u16)
  NORBIX_FIELD(std::uint16_t, ds_avg, u16, put_u16)
  NORBIX_FIELD(std::uint16_t, nu_avg, u16, put_u16)
  NORBIX_FIELD(std::uint16_t, int_avg, u16, put_u16)
  NORBIX_FIELD(std::uint8_t, time_avg, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, el_avg, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, thr_avg, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, cal_count, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, ds_count, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, nu_count, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, time_count, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, int_count, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, el_count, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, thr_count, u8, put_u8)
#undef NORBIX_FIELD
};

// ---- bodybuilding_summary: one exercise's month totals and averages ----
template <class Byte>
class BasicBodybuildingSummary : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicBodybuildingSummary() = default;
  explicit BasicBodybuildingSummary(std::span<Byte> b) : Base(b, bodybuilding_summary_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicBodybuildingSummary(const BasicBodybuildingSummary<O>& o)
      : Base(o.bytes(), bodybuilding_summary_size) {}

#define NORBIX_FIELD(type, name, load, put)               \
  type name() const {                                     \
    return this->load(bodybuilding_summary_layout::name); \
  }                                                       \
  void set_##name(type v) const {                         \
    this->put(bodybuilding_summary_layout::name, v);      \
  }
  NORBIX_FIELD(std::uint32_t, wxr_total, u32, put_u32)
  NORBIX_FIELD(std::uint16_t, reps_total, u16, put_u16)
  NORBIX_FIELD(std::uint16_t, sets_total, u16, put_u16)
  NORBIX_FIELD(std::uint32_t, wxr_avg, u32, put_u32)
  NORBIX_FIELD(std::uint16_t, reps_avg, u16, put_u16)
  NORBIX_FIELD(std::uint8_t, rta_avg, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, sets_avg, u8, put_u8)
  NORBIX_FIELD(std::uint8_t, days, u8, put_u8)
#undef NORBIX_FIELD
};

// ---- The 32 uint16 words of physical values (31 used, the 32nd reserved) ----
// Used for the physical part of a day record and each physical_marks block.
// `i` is the physical number 0..30; i >= 31 (including the reserved word)
// reads 0 and is not written.
template <class Byte>
class BasicPhysicalValues : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicPhysicalValues() = default;
  explicit BasicPhysicalValues(std::span<Byte> b) : Base(b, physical_block_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicPhysicalValues(const BasicPhysicalValues<O>& o)
      : Base(o.bytes(), physical_block_size) {}

  std::uint16_t value(std::size_t i) const { return i < physical_count ? this->u16(2 * i) : 0; }
  std::uint16_t operator[](std::size_t i) const { return value(i); }
  void set_value(std::size_t i, std::uint16_t v) const {
    if (i < physical_count) this->put_u16(2 * i, v);
  }
};

// ---- month_summary: the header and statistics of one month ----
// days_in_month() is the raw stored number; use bounded_days_in_month
// (monthly_files.h) to loop over day records.
template <class Byte>
class BasicMonthSummary : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicMonthSummary() = default;
  explicit BasicMonthSummary(std::span<Byte> b) : Base(b, month_summary_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicMonthSummary(const BasicMonthSummary<O>& o)
      : Base(o.bytes(), month_summary_size) {}

  std::int16_t days_in_month() const {
    return this->i16(month_summary_layout::days_in_month.offset);
  }
  std::string month_name() const { return this->text(month_summary_layout::month_name); }
  std::int16_t month() const { return this->i16(month_summary_layout::month.offset); }
  std::int16_t year() const { return this->i16(month_summary_layout::year.offset); }
  // Month-to-date average of physical value i (0..30).
  std::uint16_t physical_summary(std::size_t i) const {
    return i < physical_count ? this->u16(month_summary_layout::physical_summary.offset + 2 * i)
                              : 0;
  }
  // r: 0..14, s: 0..49.
  BasicAerobicSummary<Byte> aerobic(std::size_t r) const {
    return BasicAerobicSummary<Byte>(detail::element(this->bytes_,
                                                     month_summary_layout::aerobic.offset,
                                                     aerobic_summary_size, r, aerobic_count));
  }
  BasicBodybuildingSummary<Byte> bodybuilding(std::size_t s) const {
    return BasicBodybuildingSummary<Byte>(
        detail::element(this->bytes_, month_summary_layout::bodybuilding.offset,
                        bodybuilding_summary_size, s, bodybuilding_count));
  }
  // The two reserved words carried over at a roll-over.
  std::uint32_t reserved_1608() const {
    return this->u32(month_summary_layout::reserved_word_1608.offset);
  }
  std::uint32_t reserved_1616() const {
    return this->u32(month_summary_layout::reserved_word_1616.offset);
  }

  void set_days_in_month(std::int16_t v) const {
    this->put_i16(month_summary_layout::days_in_month.offset, v);
  }
  void set_month_name(std::string_view v) const {
    this->put_text(month_summary_layout::month_name, v);
  }
  void set_month(std::int16_t v) const { this->put_i16(month_summary_layout::month.offset, v); }
  void set_year(std::int16_t v) const { this->put_i16(month_summary_layout::year.offset, v); }
  void set_physical_summary(std::size_t i, std::uint16_t v) const {
    if (i < physical_count) this->put_u16(month_summary_layout::physical_summary.offset + 2 * i, v);
  }
  void set_reserved_1608(std::uint32_t v) const {
    this->put_u32(month_summary_layout::reserved_word_1608.offset, v);
  }
  void set_reserved_1616(std::uint32_t v) const {
    this->put_u32(month_summary_layout::reserved_word_1616.offset, v);
  }
};

// ---- day_record: one day of a monthly file ----
template <class Byte>
class BasicDayRecord : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicDayRecord() = default;
  explicit BasicDayRecord(std::span<Byte> b) : Base(b, day_record_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicDayRecord(const BasicDayRecord<O>& o)
      : Base(o.bytes(), day_record_size) {}

  // The 31 physical values of the day (i: 0..30).
  BasicPhysicalValues<Byte> physical_values() const {
    return BasicPhysicalValues<Byte>(detail::sub(this->bytes_, day_record_layout::physical.offset,
                                                 day_record_layout::physical.size));
  }
  std::uint16_t physical(std::size_t i) const { return physical_values().value(i); }
  void set_physical(std::size_t i, std::uint16_t v) const { physical_values().set_value(i, v); }
  // r: 0..14, s: 0..49.
  BasicAerobicEntry<Byte> aerobic(std::size_t r) const {
    return BasicAerobicEntry<Byte>(detail::element(this->bytes_, day_record_layout::aerobic.offset,
                                                   aerobic_entry_size, r, aerobic_count));
  }
  BasicBodybuildingEntry<Byte> bodybuilding(std::size_t s) const {
    return BasicBodybuildingEntry<Byte>(
        detail::element(this->bytes_, day_record_layout::bodybuilding.offset,
                        bodybuilding_entry_size, s, bodybuilding_count));
  }
};

// ---- list_entry: one exercise of a personal or master list (32 or 30 bytes) ----
// name() is at most 24 characters even when the stored name lacks its NUL.
template <class Byte>
class BasicListEntry : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicListEntry() = default;
  // `b` must be 32 bytes (aerobic) or 30 bytes (bodybuilding), else empty.
  explicit BasicListEntry(std::span<Byte> b)
      : Base(b, b.size() == bodybuilding_list_entry_size ? bodybuilding_list_entry_size
                                                         : aerobic_list_entry_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicListEntry(const BasicListEntry<O>& o)
      : BasicListEntry(std::span<Byte>(o.bytes())) {}

  std::uint16_t master_no() const { return this->u16(list_entry_layout::master_no); }
  std::uint16_t personal_no() const { return this->u16(list_entry_layout::personal_no); }
  std::string name() const {
    std::string n = this->text(list_entry_layout::name);
    if (n.size() > list_entry_layout::name_max) n.resize(list_entry_layout::name_max);
    return n;
  }

  void set_master_no(std::uint16_t v) const { this->put_u16(list_entry_layout::master_no, v); }
  void set_personal_no(std::uint16_t v) const { this->put_u16(list_entry_layout::personal_no, v); }
  void set_name(std::string_view v) const { this->put_text(list_entry_layout::name, v); }
};

// ---- ChartParam: one of the slots A..D of a chart definition ----
template <class Byte>
class BasicChartParam : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicChartParam() = default;
  explicit BasicChartParam(std::span<Byte> b) : Base(b, chart_param_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicChartParam(const BasicChartParam<O>& o)
      : Base(o.bytes(), chart_param_size) {}

  // Raw stored numbers; the chart code bounds them to their ranges.
#define NORBIX_FIELD(name)                     \
  std::uint8_t name() const {                  \
    return this->u8(chart_param_layout::name); \
  }                                            \
  void set_##name(std::uint8_t v) const {      \
    this->put_u8(chart_param_layout::name, v); \
  }
  NORBIX_FIELD(level)
  NORBIX_FIELD(item)
  NORBIX_FIELD(subcategory)
  NORBIX_FIELD(high_decade)
  NORBIX_FIELD(low_decade)
  NORBIX_FIELD(high_step)
  NORBIX_FIELD(low_step)
#undef NORBIX_FIELD
};

// ---- ChartDef: one chart definition, four parameter slots ----
template <class Byte>
class BasicChartDef : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicChartDef() = default;
  explicit BasicChartDef(std::span<Byte> b) : Base(b, chart_def_size) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicChartDef(const BasicChartDef<O>& o)
      : Base(o.bytes(), chart_def_size) {}

  // p: 0..3 for slots A..D.
  BasicChartParam<Byte> param(std::size_t p) const {
    return BasicChartParam<Byte>(
        detail::element(this->bytes_, 0, chart_param_size, p, chart_param_count));
  }
};

// ---- The single fields of the master file ----
template <class Byte>
class BasicMasterFields : public detail::ViewBase<Byte> {
  using Base = detail::ViewBase<Byte>;

 public:
  BasicMasterFields() = default;
  explicit BasicMasterFields(std::span<Byte> b) : Base(b, tysize) {}
  template <class O>
  requires detail::AddsConst<Byte, O> BasicMasterFields(const BasicMasterFields<O>& o)
      : Base(o.bytes(), tysize) {}

#define NORBIX_TEXT(name)                     \
  std::string name() const {                  \
    return this->text(master_layout::name);   \
  }                                           \
  void set_##name(std::string_view v) const { \
    this->put_text(master_layout::name, v);   \
  }
#define NORBIX_INT(name)                          \
  std::int16_t name() const {                     \
    return this->i16(master_layout::name.offset); \
  }                                               \
  void set_##name(std::int16_t v) const {         \
    this->put_i16(master_layout::name.offset, v); \
  }
  NORBIX_TEXT(start_date_text)
  NORBIX_TEXT(first_name)
  NORBIX_TEXT(middle_initial)
  NORBIX_TEXT(last_name)
  NORBIX_TEXT(full_name)
  NORBIX_INT(full_name_len)
  NORBIX_TEXT(birth_date_text)
  NORBIX_INT(birth_day)
  NORBIX_INT(birth_month)
  NORBIX_INT(birth_year)
  NORBIX_INT(preload_flag)
  NORBIX_INT(created_flag)
  NORBIX_TEXT(last_saved_date)
  NORBIX_INT(current_month)
  NORBIX_INT(current_year)
#undef NORBIX_TEXT
#undef NORBIX_INT

  // Entry k (0..4) of monthly_file_names as stored, unchecked.  Never use it
  // as a path: monthly_file_name (monthly_files.h) accepts only f1..f4.dat.
  std::string monthly_file_name(std::size_t k) const {
    return k < monthly_file_name_count ? this->text(name_field(k)) : std::string();
  }
  void set_monthly_file_name(std::size_t k, std::string_view v) const {
    if (k < monthly_file_name_count) this->put_text(name_field(k), v);
  }

 private:
  static constexpr Field name_field(std::size_t k) {
    return {master_layout::monthly_file_names.offset + k * monthly_file_name_size,
            monthly_file_name_size};
  }
};

using AerobicEntry = BasicAerobicEntry<std::uint8_t>;
using ConstAerobicEntry = BasicAerobicEntry<const std::uint8_t>;
using BodybuildingEntry = BasicBodybuildingEntry<std::uint8_t>;
using ConstBodybuildingEntry = BasicBodybuildingEntry<const std::uint8_t>;
using AerobicSummary = BasicAerobicSummary<std::uint8_t>;
using ConstAerobicSummary = BasicAerobicSummary<const std::uint8_t>;
using BodybuildingSummary = BasicBodybuildingSummary<std::uint8_t>;
using ConstBodybuildingSummary = BasicBodybuildingSummary<const std::uint8_t>;
using PhysicalValues = BasicPhysicalValues<std::uint8_t>;
using ConstPhysicalValues = BasicPhysicalValues<const std::uint8_t>;
using MonthSummary = BasicMonthSummary<std::uint8_t>;
using ConstMonthSummary = BasicMonthSummary<const std::uint8_t>;
using DayRecord = BasicDayRecord<std::uint8_t>;
using ConstDayRecord = BasicDayRecord<const std::uint8_t>;
using ListEntry = BasicListEntry<std::uint8_t>;
using ConstListEntry = BasicListEntry<const std::uint8_t>;
using ChartParam = BasicChartParam<std::uint8_t>;
using ConstChartParam = BasicChartParam<const std::uint8_t>;
using ChartDef = BasicChartDef<std::uint8_t>;
using ConstChartDef = BasicChartDef<const std::uint8_t>;
using MasterFields = BasicMasterFields<std::uint8_t>;
using ConstMasterFields = BasicMasterFields<const std::uint8_t>;

// ---- Accessors on the images ----
// Each comes for a mutable and a const image; the ranges are the valid
// indexes, anything else gives an empty view.

namespace detail {
// The image's bytes as a dynamic-extent span (const for a const image).
template <class Image>
auto span_of(Image& image) {
  using Byte = std::remove_reference_t<decltype(image.bytes[0])>;
  return std::span<Byte>(image.bytes);
}
}  // namespace detail

// The whole-file fields (names, dates, flags, file names, current month).
inline MasterFields master_fields(MasterImage& pty) {
  return MasterFields(std::span(pty.bytes));
}
inline ConstMasterFields master_fields(const MasterImage& pty) {
  return ConstMasterFields(std::span(pty.bytes));
}

// k: 0..23, 0 = the newest month.
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto month_summary(Image& pty, std::size_t k) {
  auto b = detail::span_of(pty);
  return BasicMonthSummary<typename decltype(b)::element_type>(detail::element(
      b, master_layout::month_summaries.offset, month_summary_size, k, month_summary_count));
}

// d: 0..30, the day index (day of the month - 1).
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MonthlyImage>
auto day_record(Image& pte, std::size_t d) {
  auto b = detail::span_of(pte);
  return BasicDayRecord<typename decltype(b)::element_type>(
      detail::element(b, 0, day_record_size, d, day_count));
}

// block: 0 first ever, 1 highest ever, 2 lowest ever, 3 last entered
// (mark_first .. mark_last).
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto physical_marks(Image& pty, std::size_t block) {
  auto b = detail::span_of(pty);
  return BasicPhysicalValues<typename decltype(b)::element_type>(detail::element(
      b, master_layout::physical_marks.offset, physical_block_size, block, mark_block_count));
}

// block: 0..3; r: 0..14.
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto aerobic_marks(Image& pty, std::size_t block, std::size_t r) {
  auto b = detail::span_of(pty);
  using Byte = typename decltype(b)::element_type;
  if (block >= mark_block_count) return BasicAerobicEntry<Byte>();
  return BasicAerobicEntry<Byte>(detail::element(
      b, master_layout::aerobic_marks.offset + block * master_layout::aerobic_marks_block_size,
      aerobic_entry_size, r, aerobic_count));
}

// block: 0..3; s: 0..49.  Blocks 0..2 use only set 0 of weight, reps, rta.
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto bodybuilding_marks(Image& pty, std::size_t block, std::size_t s) {
  auto b = detail::span_of(pty);
  using Byte = typename decltype(b)::element_type;
  if (block >= mark_block_count) return BasicBodybuildingEntry<Byte>();
  return BasicBodybuildingEntry<Byte>(
      detail::element(b,
                      master_layout::bodybuilding_marks.offset +
                          block * master_layout::bodybuilding_marks_block_size,
                      bodybuilding_entry_size, s, bodybuilding_count));
}

// The personal lists.  r: 0..14 (32-byte entries), s: 0..49 (30-byte entries).
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto aerobic_list(Image& pty, std::size_t r) {
  auto b = detail::span_of(pty);
  return BasicListEntry<typename decltype(b)::element_type>(detail::element(
      b, master_layout::aerobic_list.offset, aerobic_list_entry_size, r, aerobic_count));
}
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto bodybuilding_list(Image& pty, std::size_t s) {
  auto b = detail::span_of(pty);
  return BasicListEntry<typename decltype(b)::element_type>(
      detail::element(b, master_layout::bodybuilding_list.offset, bodybuilding_list_entry_size, s,
                      bodybuilding_count));
}

// The bytes of a whole personal list (15 x 32 or 50 x 30), for operations
// on the list as a run of entries (sorting, copying).
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto aerobic_list_bytes(Image& pty) {
  return detail::sub(detail::span_of(pty), master_layout::aerobic_list.offset,
                     master_layout::aerobic_list.size);
}
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto bodybuilding_list_bytes(Image& pty) {
  return detail::sub(detail::span_of(pty), master_layout::bodybuilding_list.offset,
                     master_layout::bodybuilding_list.size);
}

// n: 1..50, the chart number as the user sees it.
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto chart_def(Image& pty, std::size_t n) {
  auto b = detail::span_of(pty);
  using Byte = typename decltype(b)::element_type;
  if (n == 0) return BasicChartDef<Byte>();
  return BasicChartDef<Byte>(
      detail::element(b, master_layout::chart_defs.offset, chart_def_size, n - 1, chart_def_count));
}

// Entry i (0..99) of a master exercise list.
template <class List>
requires std::is_same_v<std::remove_const_t<List>, AerobicMasterList> ||
    std::is_same_v<std::remove_const_t<List>, BodybuildingMasterList>
auto master_list_entry(List& list, std::size_t i) {
  auto b = detail::span_of(list);
  constexpr std::size_t size = std::is_same_v<std::remove_const_t<List>, AerobicMasterList>
                                   ? aerobic_list_entry_size
                                   : bodybuilding_list_entry_size;
  return BasicListEntry<typename decltype(b)::element_type>(
      detail::element(b, 0, size, i, master_list_count));
}

}  // namespace norbix::store
