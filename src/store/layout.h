// The byte layout of every data file: named sizes and offsets of each field.
//
// These numbers are the file format: a file written by any version of the
// program must read back the same.  The sizes and counts are here; the
// offsets are written once, in the field tables of layout_tables.h, and
// become below one constant per field (an offset for a number, a Field for
// anything longer) in a namespace per record.  Each table is checked at
// compile time to cover its record from byte 0 to its size, in order, with
// no gap or overlap, so a wrong offset or size stops the build.  Offsets
// inside a record are counted from the start of that record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "store/layout_tables.h"

namespace norbix::store {

// A field of a record: where it starts and how many bytes it has.
struct Field {
  std::size_t offset;
  std::size_t size;
  constexpr std::size_t end() const { return offset + size; }
};

// The number types of the tables: little-endian in the files.
namespace wire {
using u8 = std::uint8_t;
using u16 = std::uint16_t;
using i16 = std::int16_t;
using u32 = std::uint32_t;
}  // namespace wire

// ---- Image and file sizes ----
inline constexpr std::size_t tysize = 50550;  // fty.dat, the master image
inline constexpr std::size_t esize = 60264;   // f1.dat .. f4.dat, the monthly image

// ---- Counts ----
inline constexpr std::size_t month_summary_count = 24;
inline constexpr std::size_t day_count = 31;               // day records of a monthly file
inline constexpr std::size_t physical_count = 31;          // physical values 0..30
inline constexpr std::size_t physical_slot_count = 32;     // 31 values + 1 reserved word
inline constexpr std::size_t aerobic_count = 15;           // personal aerobic exercises
inline constexpr std::size_t bodybuilding_count = 50;      // personal bodybuilding exercises
inline constexpr std::size_t set_count = 6;                // sets of a bodybuilding entry
inline constexpr std::size_t mark_block_count = 4;         // first, highest, lowest, last
inline constexpr std::size_t chart_def_count = 50;         // chart definitions 1..50
inline constexpr std::size_t chart_param_count = 4;        // slots A..D
inline constexpr std::size_t monthly_file_name_count = 5;  // 0..3 in use, 4 scratch
inline constexpr std::size_t master_list_count = 100;      // entries of famlist/fbmlist

// Mark blocks of the master image.
inline constexpr std::size_t mark_first = 0;
inline constexpr std::size_t mark_highest = 1;
inline constexpr std::size_t mark_lowest = 2;
inline constexpr std::size_t mark_last = 3;

// ---- Record sizes ----
inline constexpr std::size_t aerobic_entry_size = 12;
inline constexpr std::size_t bodybuilding_entry_size = 34;
inline constexpr std::size_t aerobic_summary_size = 42;
inline constexpr std::size_t bodybuilding_summary_size = 18;
inline constexpr std::size_t month_summary_size = 1620;
inline constexpr std::size_t physical_block_size = physical_slot_count * 2;  // 64
inline constexpr std::size_t day_record_size = 1944;
inline constexpr std::size_t aerobic_list_entry_size = 32;
inline constexpr std::size_t bodybuilding_list_entry_size = 30;
inline constexpr std::size_t chart_param_size = 8;
inline constexpr std::size_t chart_def_size = 32;
inline constexpr std::size_t text_date_size = 10;  // "mm/dd/yy" + NUL, in a 10-byte field
inline constexpr std::size_t monthly_file_name_size = 12;
inline constexpr std::size_t famlist_size = master_list_count * aerobic_list_entry_size;
inline constexpr std::size_t fbmlist_size = master_list_count * bodybuilding_list_entry_size;
inline constexpr std::size_t aerobic_marks_block_size = aerobic_count * aerobic_entry_size;
inline constexpr std::size_t bodybuilding_marks_block_size =
    bodybuilding_count * bodybuilding_entry_size;
static_assert(day_count * day_record_size == esize);

// ---- The field constants, one namespace per record ----
#define NORBIX_FIELD(name, type, offset) inline constexpr std::size_t name = offset;
#define NORBIX_ARRAY(name, type, offset, count) \
  inline constexpr Field name{offset, (count) * sizeof(wire::type)};
#define NORBIX_TEXT(name, offset, size) inline constexpr Field name{offset, size};
#define NORBIX_NAME(name, offset, size) inline constexpr Field name{offset, size};
#define NORBIX_TEXTS(name, region, offset, size, count) \
  inline constexpr Field region{offset, (size) * (count)};
#define NORBIX_RECORD(name, View, offset, size) inline constexpr Field name{offset, size};
#define NORBIX_RECORDS(name, View, offset, size, count) \
  inline constexpr Field name{offset, (size) * (count)};
#define NORBIX_REGION(name, offset, size) inline constexpr Field name{offset, size};
#define NORBIX_RESERVED(offset, size)

namespace master_layout {  // fty.dat
NORBIX_MASTER_TABLE
}  // namespace master_layout

namespace month_summary_layout {  // summary k at master_layout::month_summaries + 1620 k
NORBIX_MONTH_SUMMARY_TABLE
// The two words a roll-over carries over, as fields.
inline constexpr Field reserved_word_1608{reserved_1608, 4};
inline constexpr Field reserved_word_1616{reserved_1616, 4};
}  // namespace month_summary_layout

namespace aerobic_summary_layout {
NORBIX_AEROBIC_SUMMARY_TABLE
}  // namespace aerobic_summary_layout

namespace bodybuilding_summary_layout {
NORBIX_BODYBUILDING_SUMMARY_TABLE
}  // namespace bodybuilding_summary_layout

namespace list_entry_layout {
NORBIX_LIST_ENTRY_TABLE
inline constexpr std::size_t name_max = name.size - 1;  // the longest name read
}  // namespace list_entry_layout

namespace chart_def_layout {  // chart n at master_layout::chart_defs + 32 (n - 1)
NORBIX_CHART_DEF_TABLE
}  // namespace chart_def_layout

namespace chart_param_layout {  // slot p at + 8 p
NORBIX_CHART_PARAM_TABLE
}  // namespace chart_param_layout

namespace day_record_layout {  // day d (1..31) at 1944 (d - 1)
NORBIX_DAY_RECORD_TABLE
}  // namespace day_record_layout

namespace physical_values_layout {
NORBIX_PHYSICAL_VALUES_TABLE
}  // namespace physical_values_layout

namespace aerobic_entry_layout {
NORBIX_AEROBIC_ENTRY_TABLE
}  // namespace aerobic_entry_layout

namespace bodybuilding_entry_layout {
NORBIX_BODYBUILDING_ENTRY_TABLE
}  // namespace bodybuilding_entry_layout

#undef NORBIX_FIELD
#undef NORBIX_ARRAY
#undef NORBIX_TEXT
#undef NORBIX_NAME
#undef NORBIX_TEXTS
#undef NORBIX_RECORD
#undef NORBIX_RECORDS
#undef NORBIX_REGION
#undef NORBIX_RESERVED

// ---- The compile-time pinning: every table covers its record exactly ----
namespace detail {
// True when `fields` follow each other from byte 0 without gap or overlap
// and the last one ends at `size`.
constexpr bool tiles(std::initializer_list<Field> fields, std::size_t size) {
  std::size_t at = 0;
  for (const Field& f : fields) {
    if (f.offset != at) return false;
    at = f.end();
  }
  return at == size;
}
}  // namespace detail

#define NORBIX_FIELD(name, type, offset) Field{offset, sizeof(wire::type)},
#define NORBIX_ARRAY(name, type, offset, count) Field{offset, (count) * sizeof(wire::type)},
#define NORBIX_TEXT(name, offset, size) Field{offset, size},
#define NORBIX_NAME(name, offset, size) Field{offset, size},
#define NORBIX_TEXTS(name, region, offset, size, count) Field{offset, (size) * (count)},
#define NORBIX_RECORD(name, View, offset, size) Field{offset, size},
#define NORBIX_RECORDS(name, View, offset, size, count) Field{offset, (size) * (count)},
#define NORBIX_REGION(name, offset, size) Field{offset, size},
#define NORBIX_RESERVED(offset, size) Field{offset, size},
#define NORBIX_CHECK_TILES(table, size) \
  static_assert(detail::tiles({table}, size), #table " does not cover its record exactly")

NORBIX_CHECK_TILES(NORBIX_MASTER_TABLE, tysize);
NORBIX_CHECK_TILES(NORBIX_MONTH_SUMMARY_TABLE, month_summary_size);
NORBIX_CHECK_TILES(NORBIX_AEROBIC_SUMMARY_TABLE, aerobic_summary_size);
NORBIX_CHECK_TILES(NORBIX_BODYBUILDING_SUMMARY_TABLE, bodybuilding_summary_size);
NORBIX_CHECK_TILES(NORBIX_LIST_ENTRY_TABLE, aerobic_list_entry_size - 3);
NORBIX_CHECK_TILES(NORBIX_LIST_ENTRY_TABLE, bodybuilding_list_entry_size - 1);
NORBIX_CHECK_TILES(NORBIX_CHART_DEF_TABLE, chart_def_size);
NORBIX_CHECK_TILES(NORBIX_CHART_PARAM_TABLE, chart_param_size);
NORBIX_CHECK_TILES(NORBIX_DAY_RECORD_TABLE, day_record_size);
NORBIX_CHECK_TILES(NORBIX_PHYSICAL_VALUES_TABLE, physical_block_size);
NORBIX_CHECK_TILES(NORBIX_AEROBIC_ENTRY_TABLE, aerobic_entry_size);
NORBIX_CHECK_TILES(NORBIX_BODYBUILDING_ENTRY_TABLE, bodybuilding_entry_size);

#undef NORBIX_CHECK_TILES
#undef NORBIX_FIELD
#undef NORBIX_ARRAY
#undef NORBIX_TEXT
#undef NORBIX_NAME
#undef NORBIX_TEXTS
#undef NORBIX_RECORD
#undef NORBIX_RECORDS
#undef NORBIX_REGION
#undef NORBIX_RESERVED

}  // namespace norbix::store
