// The field tables of every record of the data files: the one place where
// an offset is written.
//
// Each table lists a record's bytes in order, from offset 0 to the record's
// end, gaps included, one line per field, with the same offsets as the
// docs/file_format.md section named above it.  A table is an X-macro: its
// lines call macros that the including header defines, and two headers do:
//
//   layout.h  turns each line into a named offset or Field constant, and
//             checks at compile time that the lines tile the record exactly;
//   images.h  turns each line into a view's getter and setter.
//
// The line kinds (offsets and sizes in bytes, from the record's start):
//
//   NORBIX_FIELD(name, type, offset)        one number; type is a wire:: type
//                                           (u8, u16, i16, u32, little-endian)
//   NORBIX_ARRAY(name, type, offset, count) `count` numbers, index 0..count-1
//   NORBIX_TEXT(name, offset, size)         NUL-ended text; read up to the
//                                           field end when it has no NUL
//   NORBIX_NAME(name, offset, size)         the same, but read at most
//                                           size - 1 characters
//   NORBIX_TEXTS(name, region, offset, size, count)
//                                           `count` text fields of `size`;
//                                           `region` names all of them
//   NORBIX_RECORD(name, View, offset, size) one nested record
//   NORBIX_RECORDS(name, View, offset, size, count)
//                                           `count` nested records of `size`
//   NORBIX_REGION(name, offset, size)       bytes reached by the free
//                                           accessors of images.h (no getter)
//   NORBIX_RESERVED(offset, size)           bytes the program does not read
//
// The constants these expressions use (counts, record sizes, the two mark
// block sizes) are in layout.h.
#pragma once

// ---- docs/file_format.md, "fty.dat, the master file" ----
#define NORBIX_MASTER_TABLE                                                                 \
  NORBIX_RESERVED(0, 4)                                                                     \
  NORBIX_TEXT(start_date_text, 4, text_date_size)                                           \
  NORBIX_TEXT(first_name, 14, 13)                                                           \
  NORBIX_TEXT(middle_initial, 27, 2)                                                        \
  NORBIX_RESERVED(29, 1)                                                                    \
  NORBIX_TEXT(last_name, 30, 13)                                                            \
  NORBIX_TEXT(full_name, 43, 29)                                                            \
  NORBIX_FIELD(full_name_len, i16, 72)                                                      \
  NORBIX_RESERVED(74, 10)                                                                   \
  NORBIX_TEXT(birth_date_text, 84, text_date_size)                                          \
  NORBIX_FIELD(birth_day, i16, 94)                                                          \
  NORBIX_FIELD(birth_month, i16, 96)                                                        \
  NORBIX_FIELD(birth_year, i16, 98)                                                         \
  NORBIX_RESERVED(100, 12)                                                                  \
  NORBIX_REGION(month_summaries, 112, month_summary_count* month_summary_size)              \
  NORBIX_REGION(aerobic_list, 38992, aerobic_count* aerobic_list_entry_size)                \
  NORBIX_REGION(bodybuilding_list, 39472, bodybuilding_count* bodybuilding_list_entry_size) \
  NORBIX_RESERVED(40972, 10)                                                                \
  NORBIX_REGION(physical_marks, 40982, mark_block_count* physical_block_size)               \
  NORBIX_REGION(aerobic_marks, 41238, mark_block_count* aerobic_marks_block_size)           \
  NORBIX_REGION(bodybuilding_marks, 41958, mark_block_count* bodybuilding_marks_block_size) \
  NORBIX_REGION(chart_defs, 48758, chart_def_count* chart_def_size)                         \
  NORBIX_FIELD(preload_flag, i16, 50358)                                                    \
  NORBIX_FIELD(created_flag, i16, 50360)                                                    \
  NORBIX_RESERVED(50362, 14)                                                                \
  NORBIX_TEXT(last_saved_date, 50376, text_date_size)                                       \
  NORBIX_TEXTS(monthly_file_name, monthly_file_names, 50386, monthly_file_name_size,        \
               monthly_file_name_count)                                                     \
  NORBIX_FIELD(current_month, i16, 50446)                                                   \
  NORBIX_FIELD(current_year, i16, 50448)                                                    \
  NORBIX_RESERVED(50450, 100)

// ---- docs/file_format.md, "Month summary" ----
#define NORBIX_MONTH_SUMMARY_TABLE                                                  \
  NORBIX_FIELD(days_in_month, i16, 0)                                               \
  NORBIX_TEXT(month_name, 2, 4)                                                     \
  NORBIX_FIELD(month, i16, 6)                                                       \
  NORBIX_FIELD(year, i16, 8)                                                        \
  NORBIX_ARRAY(physical_summary, u16, 10, physical_count)                           \
  NORBIX_RESERVED(72, 2)                                                            \
  NORBIX_RECORDS(aerobic, AerobicSummary, 74, aerobic_summary_size, aerobic_count)  \
  NORBIX_RECORDS(bodybuilding, BodybuildingSummary, 704, bodybuilding_summary_size, \
                 bodybuilding_count)                                                \
  NORBIX_RESERVED(1604, 4)                                                          \
  NORBIX_FIELD(reserved_1608, u32, 1608)                                            \
  NORBIX_RESERVED(1612, 4)                                                          \
  NORBIX_FIELD(reserved_1616, u32, 1616)

// ---- docs/file_format.md, "Aerobic summary" ----
#define NORBIX_AEROBIC_SUMMARY_TABLE \
  NORBIX_FIELD(cal_total, u32, 0)    \
  NORBIX_FIELD(ds_total, u32, 4)     \
  NORBIX_FIELD(nu_total, u16, 8)     \
  NORBIX_FIELD(time_total, u32, 10)  \
  NORBIX_FIELD(int_total, u32, 14)   \
  NORBIX_FIELD(el_total, u16, 18)    \
  NORBIX_FIELD(thr_total, u16, 20)   \
  NORBIX_FIELD(cal_avg, u16, 22)     \
  NORBIX_FIELD(ds_avg, u16, 24)      \
  NORBIX_FIELD(nu_avg, u16, 26)      \
  NORBIX_FIELD(int_avg, u16, 28)     \
  NORBIX_FIELD(time_avg, u8, 30)     \
  NORBIX_FIELD(el_avg, u8, 31)       \
  NORBIX_FIELD(thr_avg, u8, 32)      \
  NORBIX_RESERVED(33, 1)             \
  NORBIX_FIELD(cal_count, u8, 34)    \
  NORBIX_FIELD(ds_count, u8, 35)     \
  NORBIX_FIELD(nu_count, u8, 36)     \
  NORBIX_FIELD(time_count, u8, 37)   \
  NORBIX_FIELD(int_count, u8, 38)    \
  NORBIX_FIELD(el_count, u8, 39)     \
  NORBIX_FIELD(thr_count, u8, 40)    \
  NORBIX_RESERVED(41, 1)

// ---- docs/file_format.md, "Bodybuilding summary" ----
#define NORBIX_BODYBUILDING_SUMMARY_TABLE \
  NORBIX_FIELD(wxr_total, u32, 0)         \
  NORBIX_FIELD(reps_total, u16, 4)        \
  NORBIX_FIELD(sets_total, u16, 6)        \
  NORBIX_FIELD(wxr_avg, u32, 8)           \
  NORBIX_FIELD(reps_avg, u16, 12)         \
  NORBIX_FIELD(rta_avg, u8, 14)           \
  NORBIX_FIELD(sets_avg, u8, 15)          \
  NORBIX_FIELD(days, u8, 16)              \
  NORBIX_RESERVED(17, 1)

// ---- docs/file_format.md, "List entry" ----
// The 29 bytes both sizes share; the aerobic entry has 3 reserved bytes
// after them, the bodybuilding entry 1 (checked in layout.h).
#define NORBIX_LIST_ENTRY_TABLE     \
  NORBIX_FIELD(master_no, u16, 0)   \
  NORBIX_FIELD(personal_no, u16, 2) \
  NORBIX_NAME(name, 4, 25)

// ---- docs/file_format.md, "Chart definition": the four slots A..D ----
#define NORBIX_CHART_DEF_TABLE \
  NORBIX_RECORDS(param, ChartParam, 0, chart_param_size, chart_param_count)

// ---- docs/file_format.md, "Chart definition": one slot ----
#define NORBIX_CHART_PARAM_TABLE   \
  NORBIX_FIELD(level, u8, 0)       \
  NORBIX_FIELD(item, u8, 1)        \
  NORBIX_FIELD(subcategory, u8, 2) \
  NORBIX_FIELD(high_decade, u8, 3) \
  NORBIX_FIELD(low_decade, u8, 4)  \
  NORBIX_FIELD(high_step, u8, 5)   \
  NORBIX_FIELD(low_step, u8, 6)    \
  NORBIX_RESERVED(7, 1)

// ---- docs/file_format.md, "Day record" ----
#define NORBIX_DAY_RECORD_TABLE                                                \
  NORBIX_RECORD(physical_values, PhysicalValues, 0, physical_block_size)       \
  NORBIX_RECORDS(aerobic, AerobicEntry, 64, aerobic_entry_size, aerobic_count) \
  NORBIX_RECORDS(bodybuilding, BodybuildingEntry, 244, bodybuilding_entry_size, bodybuilding_count)

// ---- docs/file_format.md, "Day record", rows 0 and 62 ----
// The physical values of a day record, and of each physical marks block:
// 31 values and the reserved 32nd word.
#define NORBIX_PHYSICAL_VALUES_TABLE          \
  NORBIX_ARRAY(value, u16, 0, physical_count) \
  NORBIX_RESERVED(62, 2)

// ---- docs/file_format.md, "Aerobic entry" ----
// `intensity` is the INT column ("int" cannot be a name in C++).
#define NORBIX_AEROBIC_ENTRY_TABLE \
  NORBIX_FIELD(cal, u16, 0)        \
  NORBIX_FIELD(ds, u16, 2)         \
  NORBIX_FIELD(thr, u8, 4)         \
  NORBIX_FIELD(nu, u8, 5)          \
  NORBIX_FIELD(time, u8, 6)        \
  NORBIX_FIELD(el, u8, 7)          \
  NORBIX_FIELD(intensity, u16, 8)  \
  NORBIX_RESERVED(10, 2)

// ---- docs/file_format.md, "Bodybuilding entry" ----
#define NORBIX_BODYBUILDING_ENTRY_TABLE   \
  NORBIX_FIELD(wxr, u32, 0)               \
  NORBIX_ARRAY(weight, u16, 4, set_count) \
  NORBIX_ARRAY(reps, u8, 16, set_count)   \
  NORBIX_ARRAY(rta, u8, 22, set_count)    \
  NORBIX_FIELD(rta_avg, u16, 28)          \
  NORBIX_FIELD(reps_total, u16, 30)       \
  NORBIX_FIELD(sets, u8, 32)              \
  NORBIX_RESERVED(33, 1)
