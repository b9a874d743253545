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
// field's end when the field holds no NUL (a list name: at most 24 bytes).
// A setter writes at most size - 1 bytes and fills the rest of the field
// with NULs.  Text is CP437 bytes passed through unchanged.
//
// The getters and setters are generated from the field tables of
// layout_tables.h, so each offset is written once; the macros below turn a
// table line into its accessors:
//
//   NORBIX_FIELD(cal, u16, 0)          ->  cal(), set_cal(v)
//   NORBIX_ARRAY(weight, u16, 4, 6)    ->  weight(set), set_weight(set, v)
//   NORBIX_TEXT(first_name, 14, 13)    ->  first_name(), set_first_name(v)
//   NORBIX_TEXTS(monthly_file_name, ...) -> monthly_file_name(k), set_...(k, v)
//   NORBIX_RECORD(s)(aerobic, ...)     ->  aerobic(r), a nested view
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "store/layout.h"
#include "store/view_base.h"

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

// An image is its file's bytes and nothing more, so it is read and written
// as one block.
static_assert(sizeof(MasterImage) == tysize && sizeof(MonthlyImage) == esize);
static_assert(sizeof(AerobicMasterList) == famlist_size &&
              sizeof(BodybuildingMasterList) == fbmlist_size);

// ---- The accessors of a table line ----
#define NORBIX_FIELD(name, type, offset)           \
  wire::type name() const {                        \
    return this->template get<wire::type>(offset); \
  }                                                \
  void set_##name(wire::type v) const {            \
    this->template put<wire::type>(offset, v);     \
  }
#define NORBIX_ARRAY(name, type, offset, count)              \
  wire::type name(std::size_t i) const {                     \
    return this->template get<wire::type>(offset, i, count); \
  }                                                          \
  void set_##name(std::size_t i, wire::type v) const {       \
    this->template put<wire::type>(offset, i, count, v);     \
  }
#define NORBIX_TEXT(name, offset, size)       \
  std::string name() const {                  \
    return this->text(offset, size);          \
  }                                           \
  void set_##name(std::string_view v) const { \
    this->put_text(offset, size, v);          \
  }
#define NORBIX_NAME(name, offset, size)       \
  std::string name() const {                  \
    return this->name_text(offset, size);     \
  }                                           \
  void set_##name(std::string_view v) const { \
    this->put_text(offset, size, v);          \
  }
#define NORBIX_TEXTS(name, region, offset, size, count)      \
  std::string name(std::size_t i) const {                    \
    return this->text(offset, size, i, count);               \
  }                                                          \
  void set_##name(std::size_t i, std::string_view v) const { \
    this->put_text(offset, size, i, count, v);               \
  }
#define NORBIX_RECORD(name, View, offset, size)              \
  Basic##View<Byte> name() const {                           \
    return this->template record<Basic##View>(offset, size); \
  }
#define NORBIX_RECORDS(name, View, offset, size, count)                \
  Basic##View<Byte> name(std::size_t i) const {                        \
    return this->template record<Basic##View>(offset, size, i, count); \
  }
#define NORBIX_REGION(name, offset, size)
#define NORBIX_RESERVED(offset, size)

// The shell every view shares: the constructors for its record size and the
// conversion of a mutable view to a const one.
#define NORBIX_VIEW(View, size)                              \
  using Base = detail::ViewBase<Byte>;                       \
                                                             \
 public:                                                     \
  static constexpr std::size_t record_size = size;           \
  View() = default;                                          \
  explicit View(std::span<Byte> b) : Base(b, record_size) {} \
  template <class O>                                         \
  requires detail::AddsConst<Byte, O> View(const View<O>& o) : Base(o.bytes(), record_size) {}

// ---- aerobic_entry: one exercise of a day, or of a marks block ----
template <class Byte>
class BasicAerobicEntry : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicAerobicEntry, aerobic_entry_size)
  NORBIX_AEROBIC_ENTRY_TABLE
};

// ---- bodybuilding_entry: one exercise of a day, or of a marks block ----
// `set` is 0..5 for sets 1..6; another set reads 0 and is not written.
template <class Byte>
class BasicBodybuildingEntry : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicBodybuildingEntry, bodybuilding_entry_size)
  NORBIX_BODYBUILDING_ENTRY_TABLE
};

// ---- aerobic_summary: one exercise's month totals, averages and counts ----
template <class Byte>
class BasicAerobicSummary : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicAerobicSummary, aerobic_summary_size)
  NORBIX_AEROBIC_SUMMARY_TABLE
};

// ---- bodybuilding_summary: one exercise's month totals and averages ----
template <class Byte>
class BasicBodybuildingSummary : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicBodybuildingSummary, bodybuilding_summary_size)
  NORBIX_BODYBUILDING_SUMMARY_TABLE
};

// ---- The 32 uint16 words of physical values (31 used, the 32nd reserved) ----
// Used for the physical part of a day record and each physical_marks block.
// `i` is the physical number 0..30; i >= 31 (including the reserved word)
// reads 0 and is not written.
template <class Byte>
class BasicPhysicalValues : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicPhysicalValues, physical_block_size)
  NORBIX_PHYSICAL_VALUES_TABLE
  std::uint16_t operator[](std::size_t i) const { return value(i); }
};

// ---- month_summary: the header and statistics of one month ----
// days_in_month() is the raw stored number; use bounded_days_in_month
// (monthly_files.h) to loop over day records.  physical_summary(i) is the
// month-to-date average of physical value i (0..30); aerobic(r) takes
// r: 0..14, bodybuilding(s) s: 0..49.  reserved_1608 and reserved_1616 are
// the two reserved words carried over at a roll-over.
template <class Byte>
class BasicMonthSummary : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicMonthSummary, month_summary_size)
  NORBIX_MONTH_SUMMARY_TABLE
};

// ---- day_record: one day of a monthly file ----
// physical_values() holds the 31 physical values of the day (i: 0..30),
// aerobic(r) r: 0..14, bodybuilding(s) s: 0..49.
template <class Byte>
class BasicDayRecord : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicDayRecord, day_record_size)
  NORBIX_DAY_RECORD_TABLE
  std::uint16_t physical(std::size_t i) const { return physical_values().value(i); }
  void set_physical(std::size_t i, std::uint16_t v) const { physical_values().set_value(i, v); }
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

  NORBIX_LIST_ENTRY_TABLE
};

// ---- ChartParam: one of the slots A..D of a chart definition ----
// Raw stored numbers; the chart code bounds them to their ranges.
template <class Byte>
class BasicChartParam : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicChartParam, chart_param_size)
  NORBIX_CHART_PARAM_TABLE
};

// ---- ChartDef: one chart definition, four parameter slots ----
// param(p): p 0..3 for slots A..D.
template <class Byte>
class BasicChartDef : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicChartDef, chart_def_size)
  NORBIX_CHART_DEF_TABLE
};

// ---- The single fields of the master file ----
// monthly_file_name(k) is entry k (0..4) of monthly_file_names as stored,
// unchecked.  Never use it as a path: monthly_file_name (monthly_files.h)
// accepts only f1..f4.dat.  The master file's lists, marks, summaries and
// charts are reached by the free accessors below.
template <class Byte>
class BasicMasterFields : public detail::ViewBase<Byte> {
  NORBIX_VIEW(BasicMasterFields, tysize)
  NORBIX_MASTER_TABLE
};

#undef NORBIX_VIEW
#undef NORBIX_FIELD
#undef NORBIX_ARRAY
#undef NORBIX_TEXT
#undef NORBIX_NAME
#undef NORBIX_TEXTS
#undef NORBIX_RECORD
#undef NORBIX_RECORDS
#undef NORBIX_REGION
#undef NORBIX_RESERVED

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
  return BasicAerobicEntry<Byte>(
      detail::element(b, master_layout::aerobic_marks.offset + block * aerobic_marks_block_size,
                      aerobic_entry_size, r, aerobic_count));
}

// block: 0..3; s: 0..49.  Blocks 0..2 use only set 0 of weight, reps, rta.
template <class Image>
requires std::is_same_v<std::remove_const_t<Image>, MasterImage>
auto bodybuilding_marks(Image& pty, std::size_t block, std::size_t s) {
  auto b = detail::span_of(pty);
  using Byte = typename decltype(b)::element_type;
  if (block >= mark_block_count) return BasicBodybuildingEntry<Byte>();
  return BasicBodybuildingEntry<Byte>(detail::element(
      b, master_layout::bodybuilding_marks.offset + block * bodybuilding_marks_block_size,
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
