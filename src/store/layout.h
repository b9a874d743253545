// The byte layout of every data file: named sizes and offsets of each field.
//
// These numbers are the file format: a file written by any version of the
// program must read back the same, so each one is pinned below by a
// compile-time check that the fields and gaps add up.  Offsets inside a
// record are counted from the start of that record.
#pragma once

#include <cstddef>

namespace norbix::store {

// A field of a record: where it starts and how many bytes it has.
struct Field {
  std::size_t offset;
  std::size_t size;
  constexpr std::size_t end() const { return offset + size; }
};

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

// ---- Master data file fty.dat ----
namespace master_layout {
inline constexpr Field start_date_text{4, text_date_size};
inline constexpr Field first_name{14, 13};
inline constexpr Field middle_initial{27, 2};
inline constexpr Field last_name{30, 13};
inline constexpr Field full_name{43, 29};
inline constexpr Field full_name_len{72, 2};
inline constexpr Field birth_date_text{84, text_date_size};
inline constexpr Field birth_day{94, 2};
inline constexpr Field birth_month{96, 2};
inline constexpr Field birth_year{98, 2};
inline constexpr Field month_summaries{112, month_summary_count* month_summary_size};
inline constexpr Field aerobic_list{38992, aerobic_count* aerobic_list_entry_size};
inline constexpr Field bodybuilding_list{39472, bodybuilding_count* bodybuilding_list_entry_size};
inline constexpr Field physical_marks{40982, mark_block_count* physical_block_size};
inline constexpr std::size_t aerobic_marks_block_size = aerobic_count * aerobic_entry_size;
inline constexpr Field aerobic_marks{41238, mark_block_count* aerobic_marks_block_size};
inline constexpr std::size_t bodybuilding_marks_block_size =
    bodybuilding_count * bodybuilding_entry_size;
inline constexpr Field bodybuilding_marks{41958, mark_block_count* bodybuilding_marks_block_size};
inline constexpr Field chart_defs{48758, chart_def_count* chart_def_size};
inline constexpr Field preload_flag{50358, 2};
inline constexpr Field created_flag{50360, 2};
inline constexpr Field last_saved_date{50376, text_date_size};
inline constexpr Field monthly_file_names{50386, monthly_file_name_count* monthly_file_name_size};
inline constexpr Field current_month{50446, 2};
inline constexpr Field current_year{50448, 2};
inline constexpr Field reserved_tail{50450, 100};

static_assert(first_name.offset == start_date_text.end());
static_assert(middle_initial.offset == first_name.end());
static_assert(last_name.offset == middle_initial.end() + 1);  // one reserved byte at 29
static_assert(full_name.offset == last_name.end());
static_assert(full_name_len.offset == full_name.end());
static_assert(birth_date_text.offset == full_name_len.end() + 10);
static_assert(birth_day.offset == birth_date_text.end());
static_assert(birth_month.offset == birth_day.end());
static_assert(birth_year.offset == birth_month.end());
static_assert(month_summaries.offset == birth_year.end() + 12);
static_assert(month_summaries.end() == 38992);
static_assert(aerobic_list.offset == month_summaries.end());
static_assert(bodybuilding_list.offset == aerobic_list.end());
static_assert(physical_marks.offset == bodybuilding_list.end() + 10);
static_assert(aerobic_marks.offset == physical_marks.end());
static_assert(bodybuilding_marks.offset == aerobic_marks.end());
static_assert(chart_defs.offset == bodybuilding_marks.end());
static_assert(preload_flag.offset == chart_defs.end());
static_assert(created_flag.offset == preload_flag.end());
static_assert(last_saved_date.offset == created_flag.end() + 14);
static_assert(monthly_file_names.offset == last_saved_date.end());
static_assert(current_month.offset == monthly_file_names.end());
static_assert(current_year.offset == current_month.end());
static_assert(reserved_tail.offset == current_year.end());
static_assert(reserved_tail.end() == tysize);
}  // namespace master_layout

// ---- month_summary (1620 bytes, summary k at 112 + 1620 k) ----
namespace month_summary_layout {
inline constexpr Field days_in_month{0, 2};
inline constexpr Field month_name{2, 4};
inline constexpr Field month{6, 2};
inline constexpr Field year{8, 2};
inline constexpr Field physical_summary{10, physical_count * 2};
inline constexpr Field aerobic{74, aerobic_count* aerobic_summary_size};
inline constexpr Field bodybuilding{704, bodybuilding_count* bodybuilding_summary_size};
inline constexpr Field reserved_word_1608{1608, 4};
inline constexpr Field reserved_word_1616{1616, 4};

static_assert(month_name.offset == days_in_month.end());
static_assert(month.offset == month_name.end());
static_assert(year.offset == month.end());
static_assert(physical_summary.offset == year.end());
static_assert(aerobic.offset == physical_summary.end() + 2);
static_assert(bodybuilding.offset == aerobic.end());
static_assert(bodybuilding.end() + 16 == month_summary_size);  // 16 reserved bytes at 1604
static_assert(reserved_word_1616.end() == month_summary_size);
}  // namespace month_summary_layout

// ---- aerobic_summary (42 bytes) ----
namespace aerobic_summary_layout {
inline constexpr std::size_t cal_total = 0;    // uint32
inline constexpr std::size_t ds_total = 4;     // uint32, tenths
inline constexpr std::size_t nu_total = 8;     // uint16
inline constexpr std::size_t time_total = 10;  // uint32, minutes
inline constexpr std::size_t int_total = 14;   // uint32, tenths
inline constexpr std::size_t el_total = 18;    // uint16
inline constexpr std::size_t thr_total = 20;   // uint16, minutes
inline constexpr std::size_t cal_avg = 22;     // uint16
inline constexpr std::size_t ds_avg = 24;      // uint16, tenths
inline constexpr std::size_t nu_avg = 26;      // uint16
inline constexpr std::size_t int_avg = 28;     // uint16, tenths
inline constexpr std::size_t time_avg = 30;    // uint8
inline constexpr std::size_t el_avg = 31;      // uint8
inline constexpr std::size_t thr_avg = 32;     // uint8
inline constexpr std::size_t cal_count = 34;   // uint8 counts of nonzero days ...
inline constexpr std::size_t ds_count = 35;
inline constexpr std::size_t nu_count = 36;
inline constexpr std::size_t time_count = 37;
inline constexpr std::size_t int_count = 38;
inline constexpr std::size_t el_count = 39;
inline constexpr std::size_t thr_count = 40;  // ... byte 41 reserved
static_assert(thr_count + 2 == aerobic_summary_size);
}  // namespace aerobic_summary_layout

// ---- bodybuilding_summary (18 bytes) ----
namespace bodybuilding_summary_layout {
inline constexpr std::size_t wxr_total = 0;   // uint32
inline constexpr std::size_t reps_total = 4;  // uint16
inline constexpr std::size_t sets_total = 6;  // uint16
inline constexpr std::size_t wxr_avg = 8;     // uint32
inline constexpr std::size_t reps_avg = 12;   // uint16
inline constexpr std::size_t rta_avg = 14;    // uint8, tenths of a minute
inline constexpr std::size_t sets_avg = 15;   // uint8
inline constexpr std::size_t days = 16;       // uint8; byte 17 reserved
static_assert(days + 2 == bodybuilding_summary_size);
}  // namespace bodybuilding_summary_layout

// ---- day_record (1944 bytes, day d (1..31) at 1944 (d - 1)) ----
namespace day_record_layout {
inline constexpr Field physical{0, physical_block_size};  // 31 uint16 + 1 reserved
inline constexpr Field aerobic{64, aerobic_count* aerobic_entry_size};
inline constexpr Field bodybuilding{244, bodybuilding_count* bodybuilding_entry_size};
static_assert(aerobic.offset == physical.end());
static_assert(bodybuilding.offset == aerobic.end());
static_assert(bodybuilding.end() == day_record_size);
static_assert(day_count * day_record_size == esize);
}  // namespace day_record_layout

// ---- aerobic_entry (12 bytes) ----
namespace aerobic_entry_layout {
inline constexpr std::size_t cal = 0;        // uint16
inline constexpr std::size_t ds = 2;         // uint16, tenths of a mile
inline constexpr std::size_t thr = 4;        // uint8
inline constexpr std::size_t nu = 5;         // uint8
inline constexpr std::size_t time = 6;       // uint8
inline constexpr std::size_t el = 7;         // uint8
inline constexpr std::size_t intensity = 8;  // uint16, tenths ("INT"); bytes 10..11 reserved
static_assert(intensity + 4 == aerobic_entry_size);
}  // namespace aerobic_entry_layout

// ---- bodybuilding_entry (34 bytes) ----
namespace bodybuilding_entry_layout {
inline constexpr std::size_t wxr = 0;          // uint32
inline constexpr std::size_t weight = 4;       // 6 x uint16
inline constexpr std::size_t reps = 16;        // 6 x uint8
inline constexpr std::size_t rta = 22;         // 6 x uint8, tenths of a minute
inline constexpr std::size_t rta_avg = 28;     // uint16
inline constexpr std::size_t reps_total = 30;  // uint16
inline constexpr std::size_t sets = 32;        // uint8; byte 33 reserved
static_assert(reps == weight + set_count * 2);
static_assert(rta == reps + set_count);
static_assert(rta_avg == rta + set_count);
static_assert(sets + 2 == bodybuilding_entry_size);
}  // namespace bodybuilding_entry_layout

// ---- list_entry (32 bytes aerobic, 30 bytes bodybuilding) ----
namespace list_entry_layout {
inline constexpr std::size_t master_no = 0;    // uint16
inline constexpr std::size_t personal_no = 2;  // uint16, 0 = empty entry
inline constexpr Field name{4, 25};            // up to 24 characters + NUL
inline constexpr std::size_t name_max = name.size - 1;
static_assert(name.end() + 3 == aerobic_list_entry_size);
static_assert(name.end() + 1 == bodybuilding_list_entry_size);
}  // namespace list_entry_layout

// ---- ChartDef (32 bytes = 4 ChartParam of 8, chart n at 48758 + 32 (n - 1)) ----
namespace chart_param_layout {
inline constexpr std::size_t level = 0;
inline constexpr std::size_t item = 1;
inline constexpr std::size_t subcategory = 2;
inline constexpr std::size_t high_decade = 3;
inline constexpr std::size_t low_decade = 4;
inline constexpr std::size_t high_step = 5;
inline constexpr std::size_t low_step = 6;  // byte 7 reserved
static_assert(low_step + 2 == chart_param_size);
static_assert(chart_param_count * chart_param_size == chart_def_size);
}  // namespace chart_param_layout

}  // namespace norbix::store
