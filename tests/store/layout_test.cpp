// Every field of every data file, written through its view and found at its
// exact offset with its exact bytes.  The offsets here are worked out by
// hand from the file format (docs/file_format.md), not taken from the field
// tables, so a wrong line there shows up as a wrong offset here.  This is
// the one test that pins the offsets; layout.h pins the tables' sizes and
// order at compile time.
#include "store/layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/images.h"

namespace norbix::store {
namespace {

using ByteVec = std::vector<std::uint8_t>;

// A background no field value below uses, so every byte a write touches
// (the NUL padding of a text field included) shows as changed.
constexpr std::uint8_t kBackground = 0xFF;

// Builds the bytes a text field should hold after a write: the text, then NULs up to the end of
// the field. The last byte stays NUL however long the text is, so text_bytes("Q", 2) gives 'Q', 0,
// while text_bytes("MAR", 3) would cut the text to 'M', 'A', 0.
ByteVec text_bytes(std::string_view text, std::size_t field_size) {
  ByteVec b(field_size, 0);
  // The bound is i + 1 < field_size because field_size - 1 is unsigned and would wrap to a huge
  // number for a field of size 0.
  for (std::size_t i = 0; i < text.size() && i + 1 < field_size; ++i)
    b[i] = static_cast<std::uint8_t>(text[i]);
  return b;
}

// One field of one image type: how to write it, how to read it, and what both must give. Image is
// a template parameter so that the master file, the monthly file and the two exercise lists share
// one check, while a case for one of them cannot be run on another.
template <class Image>
struct FieldCase {
  const char* what;
  // Gets an image full of background bytes and should write this one field only. A second write
  // elsewhere would stretch the run that expect_field measures.
  std::function<void(Image&)> write;
  std::function<std::string(const Image&)> read;  // through the const view
  // Kept as text so that names and numbers fit the same type; numbers are in decimal, so 0x1234 is
  // expected as 4660.
  std::string read_back;
  // Counted from the start of the whole image, not from the record that holds the field.
  std::size_t offset;
  // In file order: numbers low byte first, texts with their NUL padding. The first and last byte
  // must not be 0xFF, or the run would come out shorter than the field.
  ByteVec bytes;
};

// The bytes of `after` that differ from the background, as one run; the
// test expects exactly the field's run and nothing anywhere else.
template <class Image>
void expect_field(const FieldCase<Image>& c) {
  // The checks below sit on the same lines for each case, so the trace is what tells which field
  // failed.
  SCOPED_TRACE(c.what);
  Image image;
  image.bytes.fill(kBackground);
  c.write(image);
  // The image size is an index that the loop cannot reach, so first keeps it if nothing changed.
  // For full_name_len the loop ends with first 72 and last 73, which makes a run of 73 + 1 - 72 =
  // 2 bytes.
  std::size_t first = image.bytes.size(), last = 0;
  for (std::size_t i = 0; i < image.bytes.size(); ++i) {
    if (image.bytes[i] != kBackground) {
      first = std::min(first, i);
      last = i;
    }
  }
  // This has to leave the function and not just record a failure: with first at the image size and
  // last at 0, the range copied below would begin after its end. ASSERT_LT returns from this
  // helper only, so the caller's loop goes on with the next case.
  ASSERT_LT(first, image.bytes.size()) << "nothing written";
  EXPECT_EQ(first, c.offset);
  EXPECT_EQ(last + 1 - first, c.bytes.size());
  // The copy takes in unchanged bytes between the two ends as well. A write that leaves a gap
  // therefore puts a 0xFF into got and fails the comparison, even when offset and length are
  // right.
  const ByteVec got(image.bytes.begin() + static_cast<std::ptrdiff_t>(first),
                    image.bytes.begin() + static_cast<std::ptrdiff_t>(last + 1));
  EXPECT_EQ(got, c.bytes);
  const Image& cimage = image;
  // The background checks the getter's width too: a one-byte 0x5A read as two bytes would take in
  // the 0xFF behind it and give 65370 instead of 90.
  EXPECT_EQ(c.read(cimage), c.read_back);
}

// The callers name the 64-bit type in braces. This picks the overload, since a plain int would be
// ambiguous between the two, and it makes the compiler refuse a narrowing conversion: a getter
// that returned a signed type would not compile inside std::uint64_t{...}.
std::string num(std::uint64_t v) {
  return std::to_string(v);
}
std::string num(std::int64_t v) {
  return std::to_string(v);
}

// Each byte of these patterns is different, so a swapped byte order or a write of the wrong width
// cannot look right. In decimal they are 4660 and 305419896, the read-back texts used in the
// tables.
const ByteVec u16_1234{0x34, 0x12};
const ByteVec u32_12345678{0x78, 0x56, 0x34, 0x12};

// Covers the fields that belong to the file as a whole, which lie before the month summaries (4 to
// 99) and after the chart definitions (from 50358 on). Most neighbours touch, so a wrong size
// moves what follows: first_name at 14 takes 13 bytes and middle_initial starts at 27. Byte 29 is
// a gap, as last_name starts at 30.
TEST(LayoutTest, MasterFileFields) {
  using C = FieldCase<MasterImage>;
  const auto m = [](MasterImage& p) { return master_fields(p); };
  // The const parameter selects the overload of master_fields that gives a read-only view. The
  // cases capture both lambdas by reference, so they have to be run before this function returns.
  const auto cm = [](const MasterImage& p) { return master_fields(p); };
  // The value of birth_day is chosen with care: it is negative, to show that the sign survives,
  // yet has no 0xFF byte. With -2 the bytes would be 0xFE, 0xFF, and the second one would vanish
  // into the background. File names 0 and 4 are the ends of an array of five; the last starts at
  // 50434 and ends at 50446, where current_month begins.
  const std::vector<C> cases = {
      {"start_date_text", [&](MasterImage& p) { m(p).set_start_date_text("03/05/91"); },
       [&](const MasterImage& p) { return cm(p).start_date_text(); }, "03/05/91", 4,
       text_bytes("03/05/91", 10)},
      {"first_name", [&](MasterImage& p) { m(p).set_first_name("JOHN"); },
       [&](const MasterImage& p) { return cm(p).first_name(); }, "JOHN", 14,
       text_bytes("JOHN", 13)},
      {"middle_initial", [&](MasterImage& p) { m(p).set_middle_initial("Q"); },
       [&](const MasterImage& p) { return cm(p).middle_initial(); }, "Q", 27, text_bytes("Q", 2)},
      {"last_name", [&](MasterImage& p) { m(p).set_last_name("PUBLIC"); },
       [&](const MasterImage& p) { return cm(p).last_name(); }, "PUBLIC", 30,
       text_bytes("PUBLIC", 13)},
      {"full_name", [&](MasterImage& p) { m(p).set_full_name("JOHN Q PUBLIC"); },
       [&](const MasterImage& p) { return cm(p).full_name(); }, "JOHN Q PUBLIC", 43,
       text_bytes("JOHN Q PUBLIC", 29)},
      {"full_name_len", [&](MasterImage& p) { m(p).set_full_name_len(0x1234); },
       [&](const MasterImage& p) { return num(std::int64_t{cm(p).full_name_len()}); }, "4660", 72,
       u16_1234},
      {"birth_date_text", [&](MasterImage& p) { m(p).set_birth_date_text("07/04/60"); },
       [&](const MasterImage& p) { return cm(p).birth_date_text(); }, "07/04/60", 84,
       text_bytes("07/04/60", 10)},
      {"birth_day", [&](MasterImage& p) { m(p).set_birth_day(-258); },  // 0xFEFE
       [&](const MasterImage& p) { return num(std::int64_t{cm(p).birth_day()}); }, "-258", 94,
       ByteVec{0xFE, 0xFE}},
      {"birth_month", [&](MasterImage& p) { m(p).set_birth_month(7); },
       [&](const MasterImage& p) { return num(std::int64_t{cm(p).birth_month()}); }, "7", 96,
       ByteVec{7, 0}},
      {"birth_year", [&](MasterImage& p) { m(p).set_birth_year(60); },
       [&](const MasterImage& p) { return num(std::int64_t{cm(p).birth_year()}); }, "60", 98,
       ByteVec{60, 0}},
      {"preload_flag", [&](MasterImage& p) { m(p).set_preload_flag(1); },
       [&](const MasterImage& p) { return num(std::int64_t{cm(p).preload_flag()}); }, "1", 50358,
       ByteVec{1, 0}},
      {"created_flag", [&](MasterImage& p) { m(p).set_created_flag(1); },
       [&](const MasterImage& p) { return num(std::int64_t{cm(p).created_flag()}); }, "1", 50360,
       ByteVec{1, 0}},
      {"last_saved_date", [&](MasterImage& p) { m(p).set_last_saved_date("12/31/99"); },
       [&](const MasterImage& p) { return cm(p).last_saved_date(); }, "12/31/99", 50376,
       text_bytes("12/31/99", 10)},
      {"monthly_file_name 0", [&](MasterImage& p) { m(p).set_monthly_file_name(0, "f1.dat"); },
       [&](const MasterImage& p) { return cm(p).monthly_file_name(0); }, "f1.dat", 50386,
       text_bytes("f1.dat", 12)},
      {"monthly_file_name 4 (scratch)",
       [&](MasterImage& p) { m(p).set_monthly_file_name(4, "f3.dat"); },
       [&](const MasterImage& p) { return cm(p).monthly_file_name(4); }, "f3.dat", 50386 + 4 * 12,
       text_bytes("f3.dat", 12)},
      {"current_month", [&](MasterImage& p) { m(p).set_current_month(0x1234); },
       [&](const MasterImage& p) { return num(std::int64_t{cm(p).current_month()}); }, "4660",
       50446, u16_1234},
      {"current_year", [&](MasterImage& p) { m(p).set_current_year(91); },
       [&](const MasterImage& p) { return num(std::int64_t{cm(p).current_year()}); }, "91", 50448,
       ByteVec{91, 0}},
  };
  // Each case gets a fresh image, so the order of the table does not matter and one field cannot
  // hide the damage done by another.
  for (const auto& c : cases) expect_field(c);
}

// Checks the head and the tail of a summary; the two exercise tables between them have tests of
// their own. The 24 summaries end at 112 + 24 * 1620 = 38992, which is where aerobic_list starts.
TEST(LayoutTest, MonthSummaryFields) {
  using C = FieldCase<MasterImage>;
  // Summary k starts at 112 + 1620 k: 0 -> 112, 1 -> 1732, 2 -> 3352, 23 -> 37372.
  const auto s = [](MasterImage& p, std::size_t k) { return month_summary(p, k); };
  const auto cs = [](const MasterImage& p, std::size_t k) { return month_summary(p, k); };
  // The cases are spread over summaries 0, 1 and 23, because an error in the step of 1620 bytes
  // cannot show in summary 0. The first and last physical_summary values pin the two-byte step:
  // value 30 lies 30 * 2 = 60 bytes after value 0. Word 1616 is the end of the record, as 1616 + 4
  // = 1620.
  const std::vector<C> cases = {
      {"days_in_month", [&](MasterImage& p) { s(p, 0).set_days_in_month(31); },
       [&](const MasterImage& p) { return num(std::int64_t{cs(p, 0).days_in_month()}); }, "31", 112,
       ByteVec{31, 0}},
      {"month_name", [&](MasterImage& p) { s(p, 1).set_month_name("MAR"); },
       [&](const MasterImage& p) { return cs(p, 1).month_name(); }, "MAR", 1732 + 2,
       ByteVec{'M', 'A', 'R', 0}},
      {"month", [&](MasterImage& p) { s(p, 0).set_month(12); },
       [&](const MasterImage& p) { return num(std::int64_t{cs(p, 0).month()}); }, "12", 118,
       ByteVec{12, 0}},
      {"year of summary 23", [&](MasterImage& p) { s(p, 23).set_year(89); },
       [&](const MasterImage& p) { return num(std::int64_t{cs(p, 23).year()}); }, "89", 37372 + 8,
       ByteVec{89, 0}},
      {"physical_summary 0", [&](MasterImage& p) { s(p, 0).set_physical_summary(0, 0x1234); },
       [&](const MasterImage& p) { return num(std::uint64_t{cs(p, 0).physical_summary(0)}); },
       "4660", 122, u16_1234},
      {"physical_summary 30", [&](MasterImage& p) { s(p, 0).set_physical_summary(30, 0x1234); },
       [&](const MasterImage& p) { return num(std::uint64_t{cs(p, 0).physical_summary(30)}); },
       "4660", 122 + 60, u16_1234},
      {"reserved word 1608", [&](MasterImage& p) { s(p, 0).set_reserved_1608(0x12345678); },
       [&](const MasterImage& p) { return num(std::uint64_t{cs(p, 0).reserved_1608()}); },
       "305419896", 112 + 1608, u32_12345678},
      {"reserved word 1616", [&](MasterImage& p) { s(p, 23).set_reserved_1616(0x12345678); },
       [&](const MasterImage& p) { return num(std::uint64_t{cs(p, 23).reserved_1616()}); },
       "305419896", 37372 + 1616, u32_12345678},
  };
  for (const auto& c : cases) expect_field(c);
}

// Pins the fields inside one 42-byte record. They are packed without regard to alignment:
// time_total comes right after nu_total at 10, where a plain struct would usually place a 32-bit
// number at 12. Bytes 33 and 41 of the record belong to no case here.
TEST(LayoutTest, AerobicSummaryFields) {
  using C = FieldCase<MasterImage>;
  // aerobic_summary r of summary k at 112 + 1620 k + 74 + 42 r; (0, 0) -> 186.
  const auto a = [](MasterImage& p) { return month_summary(p, 0).aerobic(0); };
  const auto ca = [](const MasterImage& p) { return month_summary(p, 0).aerobic(0); };
// Builds a whole case from the field name: #field labels it, set_##field writes and field() reads.
// It relies on the local lambdas a and ca, and 186 is the start of record (0, 0). The bytes
// argument must not contain a bare comma, since braces do not protect one from the preprocessor;
// so longer patterns are passed as named constants and only one-byte values as ByteVec{0x5A}.
#define CASE(field, value, at, bytes)                                                                               \
  C {                                                                                                               \
#field,                                                                                                         \
        [&](MasterImage &                                                                                           \
            p) { a(p).set_##field(value); },                                                                        \
                                          [&](const MasterImage&                                                    \
                                                  p) { return num(std::uint64_t{ca(p).field()}); },                 \
                                                                                                 num(std::uint64_t{ \
                                                                                                     value}),       \
                                                                                                 186 +              \
                                                                                                     (at),          \
                                                                                                 bytes              \
  }
  // The width of a field is checked along with its place. If time_avg were written as two bytes,
  // the high byte 0 would overwrite the background at 31, and the run would be 2 bytes long
  // instead of 1.
  const std::vector<C> cases = {
      CASE(cal_total, 0x12345678u, 0, u32_12345678),
      CASE(ds_total, 0x12345678u, 4, u32_12345678),
      CASE(nu_total, 0x1234u, 8, u16_1234),
      CASE(time_total, 0x12345678u, 10, u32_12345678),
      CASE(int_total, 0x12345678u, 14, u32_12345678),
      CASE(el_total, 0x1234u, 18, u16_1234),
      CASE(thr_total, 0x1234u, 20, u16_1234),
      CASE(cal_avg, 0x1234u, 22, u16_1234),
      CASE(ds_avg, 0x1234u, 24, u16_1234),
      CASE(nu_avg, 0x1234u, 26, u16_1234),
      CASE(int_avg, 0x1234u, 28, u16_1234),
      CASE(time_avg, 0x5Au, 30, ByteVec{0x5A}),
      CASE(el_avg, 0x5Au, 31, ByteVec{0x5A}),
      CASE(thr_avg, 0x5Au, 32, ByteVec{0x5A}),
      CASE(cal_count, 0x5Au, 34, ByteVec{0x5A}),
      CASE(ds_count, 0x5Au, 35, ByteVec{0x5A}),
      CASE(nu_count, 0x5Au, 36, ByteVec{0x5A}),
      CASE(time_count, 0x5Au, 37, ByteVec{0x5A}),
      CASE(int_count, 0x5Au, 38, ByteVec{0x5A}),
      CASE(el_count, 0x5Au, 39, ByteVec{0x5A}),
      CASE(thr_count, 0x5Au, 40, ByteVec{0x5A}),
  };
#undef CASE
  // These cases all use summary 0 and exercise 0, where the record steps are multiplied by zero.
  // The case that follows uses the last index of both, so that a wrong step shows: with 41 bytes
  // instead of 42 per exercise, the write would land at 38060 and not at 38074.
  for (const auto& c : cases) expect_field(c);

  // The last exercise of the oldest summary: 37372 + 74 + 14 * 42 = 38034.
  expect_field(C{"thr_count of summary 23, exercise 14",
                 [](MasterImage& p) { month_summary(p, 23).aerobic(14).set_thr_count(7); },
                 [](const MasterImage& p) {
                   return num(std::uint64_t{month_summary(p, 23).aerobic(14).thr_count()});
                 },
                 "7", 38034 + 40, ByteVec{7}});
}

// Pins the fields inside one 18-byte record. The table starts at 704 because the 15 aerobic
// records before it take 15 * 42 = 630 bytes from 74 on.
TEST(LayoutTest, BodybuildingSummaryFields) {
  using C = FieldCase<MasterImage>;
  // bodybuilding_summary s of summary k at 112 + 1620 k + 704 + 18 s; (0, 0) -> 816.
  const auto b = [](MasterImage& p) { return month_summary(p, 0).bodybuilding(0); };
  const auto cb = [](const MasterImage& p) { return month_summary(p, 0).bodybuilding(0); };
// Same scheme as in the aerobic test, but bound to the lambdas b and cb and to the start 816. The
// name CASE can be used again with another body only because each test undefines it after its
// table.
#define CASE(field, value, at, bytes)                                                                               \
  C {                                                                                                               \
#field,                                                                                                         \
        [&](MasterImage &                                                                                           \
            p) { b(p).set_##field(value); },                                                                        \
                                          [&](const MasterImage&                                                    \
                                                  p) { return num(std::uint64_t{cb(p).field()}); },                 \
                                                                                                 num(std::uint64_t{ \
                                                                                                     value}),       \
                                                                                                 816 +              \
                                                                                                     (at),          \
                                                                                                 bytes              \
  }
  // Totals and averages of the same quantity can differ in width: sets_total takes two bytes,
  // sets_avg just one. The test value has to fit the narrower field, hence 0x5A for the last
  // three.
  const std::vector<C> cases = {
      CASE(wxr_total, 0x12345678u, 0, u32_12345678), CASE(reps_total, 0x1234u, 4, u16_1234),
      CASE(sets_total, 0x1234u, 6, u16_1234),        CASE(wxr_avg, 0x12345678u, 8, u32_12345678),
      CASE(reps_avg, 0x1234u, 12, u16_1234),         CASE(rta_avg, 0x5Au, 14, ByteVec{0x5A}),
      CASE(sets_avg, 0x5Au, 15, ByteVec{0x5A}),      CASE(days, 0x5Au, 16, ByteVec{0x5A}),
  };
#undef CASE
  for (const auto& c : cases) expect_field(c);

  // 37372 + 704 + 49 * 18 = 38958: the last one ends 2 bytes short of 38976,
  // where the 16 reserved bytes of the summary start.
  expect_field(C{"days of summary 23, exercise 49",
                 [](MasterImage& p) { month_summary(p, 23).bodybuilding(49).set_days(9); },
                 [](const MasterImage& p) {
                   return num(std::uint64_t{month_summary(p, 23).bodybuilding(49).days()});
                 },
                 "9", 38958 + 16, ByteVec{9}});
}

// Checks the tables between the month summaries and the flags at 50358, mostly by their first and
// last entry. If both are right, so are the start and the total of the steps. From physical_marks
// on, each table starts where the one before ends: 40982 + 4 * 64 = 41238, then + 4 * 180 = 41958,
// then + 4 * 1700 = 48758, then + 50 * 32 = 50358.
TEST(LayoutTest, ListsMarksAndChartDefinitions) {
  using C = FieldCase<MasterImage>;
  // The steps differ between similar tables: an aerobic list entry takes 32 bytes and a
  // bodybuilding one 30, though both keep the name at 4 in 25 bytes. A physical block has 64 bytes
  // for 31 values of two bytes, so its last word is not a value. Charts are numbered from 1,
  // unlike everything else here, so chart 50 is 49 steps from the start.
  const std::vector<C> cases = {
      {"aerobic_list 0 master_no", [](MasterImage& p) { aerobic_list(p, 0).set_master_no(0x1234); },
       [](const MasterImage& p) { return num(std::uint64_t{aerobic_list(p, 0).master_no()}); },
       "4660", 38992, u16_1234},
      {"aerobic_list 0 personal_no", [](MasterImage& p) { aerobic_list(p, 0).set_personal_no(15); },
       [](const MasterImage& p) { return num(std::uint64_t{aerobic_list(p, 0).personal_no()}); },
       "15", 38994, ByteVec{15, 0}},
      {"aerobic_list 14 name",  // 38992 + 14 * 32 + 4
       [](MasterImage& p) { aerobic_list(p, 14).set_name("ROWING MACHINE"); },
       [](const MasterImage& p) { return aerobic_list(p, 14).name(); }, "ROWING MACHINE", 39444,
       text_bytes("ROWING MACHINE", 25)},
      {"bodybuilding_list 0 master_no",
       [](MasterImage& p) { bodybuilding_list(p, 0).set_master_no(0x1234); },
       [](const MasterImage& p) { return num(std::uint64_t{bodybuilding_list(p, 0).master_no()}); },
       "4660", 39472, u16_1234},
      {"bodybuilding_list 49 name",  // 39472 + 49 * 30 + 4
       [](MasterImage& p) { bodybuilding_list(p, 49).set_name("DEADLIFT"); },
       [](const MasterImage& p) { return bodybuilding_list(p, 49).name(); }, "DEADLIFT", 40946,
       text_bytes("DEADLIFT", 25)},
      {"physical_marks block 0 value 0",
       [](MasterImage& p) { physical_marks(p, 0).set_value(0, 0x1234); },
       [](const MasterImage& p) { return num(std::uint64_t{physical_marks(p, 0)[0]}); }, "4660",
       40982, u16_1234},
      {"physical_marks block 3 value 30",  // 40982 + 3 * 64 + 60
       [](MasterImage& p) { physical_marks(p, 3).set_value(30, 0x1234); },
       [](const MasterImage& p) { return num(std::uint64_t{physical_marks(p, 3)[30]}); }, "4660",
       41234, u16_1234},
      {"aerobic_marks block 0 exercise 0 cal",
       [](MasterImage& p) { aerobic_marks(p, 0, 0).set_cal(0x1234); },
       [](const MasterImage& p) { return num(std::uint64_t{aerobic_marks(p, 0, 0).cal()}); },
       "4660", 41238, u16_1234},
      {"aerobic_marks block 3 exercise 14 intensity",  // 41238 + 3 * 180 + 14 * 12 + 8
       [](MasterImage& p) { aerobic_marks(p, 3, 14).set_intensity(0x1234); },
       [](const MasterImage& p) { return num(std::uint64_t{aerobic_marks(p, 3, 14).intensity()}); },
       "4660", 41954, u16_1234},
      {"bodybuilding_marks block 0 exercise 0 wxr",
       [](MasterImage& p) { bodybuilding_marks(p, 0, 0).set_wxr(0x12345678); },
       [](const MasterImage& p) { return num(std::uint64_t{bodybuilding_marks(p, 0, 0).wxr()}); },
       "305419896", 41958, u32_12345678},
      {"bodybuilding_marks block 3 exercise 49 sets",  // 41958 + 3 * 1700 + 49 * 34 + 32
       [](MasterImage& p) { bodybuilding_marks(p, 3, 49).set_sets(6); },
       [](const MasterImage& p) { return num(std::uint64_t{bodybuilding_marks(p, 3, 49).sets()}); },
       "6", 48756, ByteVec{6}},
      {"chart 1 slot A level", [](MasterImage& p) { chart_def(p, 1).param(0).set_level(2); },
       [](const MasterImage& p) { return num(std::uint64_t{chart_def(p, 1).param(0).level()}); },
       "2", 48758, ByteVec{2}},
      {"chart 50 slot D low_step",  // 48758 + 49 * 32 + 3 * 8 + 6
       [](MasterImage& p) { chart_def(p, 50).param(3).set_low_step(5); },
       [](const MasterImage& p) {
         return num(std::uint64_t{chart_def(p, 50).param(3).low_step()});
       },
       "5", 50356, ByteVec{5}},
  };
  // The lambdas in this table capture nothing; they call the view functions directly, as nearly
  // every case addresses a different record.
  for (const auto& c : cases) expect_field(c);
}

// Chart 2 and slot B are used rather than the first of each, so both steps, 32 bytes per chart and
// 8 per slot, enter the expected offset.
TEST(LayoutTest, ChartParamFields) {
  using C = FieldCase<MasterImage>;
  // Chart 2, slot B: 48758 + 32 + 8 = 48798.
  const auto p2 = [](MasterImage& p) { return chart_def(p, 2).param(1); };
  const auto cp2 = [](const MasterImage& p) { return chart_def(p, 2).param(1); };
// All seven fields are single bytes, so value and bytes are fixed here and a case needs only its
// name and place. Because the value is the same for each, the offset alone tells two swapped
// fields apart.
#define CASE(field, at)                                                                                     \
  C {                                                                                                       \
#field,                                                                                                 \
        [&](MasterImage &                                                                                   \
            p) { p2(p).set_##field(0x5A); },                                                                \
                                          [&](const MasterImage&                                            \
                                                  p) { return num(std::uint64_t{cp2(p).field()}); },        \
                                                                                                  "90",     \
                                                                                                  48798 +   \
                                                                                                      (at), \
                                                                                                  ByteVec { \
      0x5A                                                                                                  \
    }                                                                                                       \
  }
  const std::vector<C> cases = {CASE(level, 0),       CASE(item, 1),       CASE(subcategory, 2),
                                CASE(high_decade, 3), CASE(low_decade, 4), CASE(high_step, 5),
                                CASE(low_step, 6)};
#undef CASE
  for (const auto& c : cases) expect_field(c);
}

// Pins a day of the monthly file, which has no header: day index 0 starts at byte 0. A day holds
// the physical values from 0, 15 aerobic records of 12 bytes from 64 and 50 bodybuilding records
// of 34 bytes from 244, which ends it at 244 + 1700 = 1944.
TEST(LayoutTest, DayRecordFields) {
  using C = FieldCase<MonthlyImage>;
  // Day index d at 1944 d; the last day (30) at 58320.
  const auto a0 = [](MonthlyImage& e) { return day_record(e, 0).aerobic(0); };
  const auto ca0 = [](const MonthlyImage& e) { return day_record(e, 0).aerobic(0); };
  const auto b0 = [](MonthlyImage& e) { return day_record(e, 0).bodybuilding(0); };
  const auto cb0 = [](const MonthlyImage& e) { return day_record(e, 0).bodybuilding(0); };
  // Labels count days and sets from 1 but the calls count from 0, so "day 31" is index 30 and "set
  // 6" is index 5. Within a bodybuilding record the six values of a kind lie together, not set by
  // set: weights at 4 to 15 in two bytes each, reps at 16 to 21 and rta at 22 to 27. Testing the
  // first and last set of each kind shows whether a group has the right step and does not run into
  // the next.
  const std::vector<C> cases = {
      {"physical 0", [](MonthlyImage& e) { day_record(e, 0).set_physical(0, 0x1234); },
       [](const MonthlyImage& e) { return num(std::uint64_t{day_record(e, 0).physical(0)}); },
       "4660", 0, u16_1234},
      {"day 31 physical 30", [](MonthlyImage& e) { day_record(e, 30).set_physical(30, 0x1234); },
       [](const MonthlyImage& e) { return num(std::uint64_t{day_record(e, 30).physical(30)}); },
       "4660", 58320 + 60, u16_1234},
      {"aerobic cal", [&](MonthlyImage& e) { a0(e).set_cal(0x1234); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{ca0(e).cal()}); }, "4660", 64,
       u16_1234},
      {"aerobic ds", [&](MonthlyImage& e) { a0(e).set_ds(0x1234); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{ca0(e).ds()}); }, "4660", 66,
       u16_1234},
      {"aerobic thr", [&](MonthlyImage& e) { a0(e).set_thr(0x5A); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{ca0(e).thr()}); }, "90", 68,
       ByteVec{0x5A}},
      {"aerobic nu", [&](MonthlyImage& e) { a0(e).set_nu(0x5A); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{ca0(e).nu()}); }, "90", 69,
       ByteVec{0x5A}},
      {"aerobic time", [&](MonthlyImage& e) { a0(e).set_time(0x5A); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{ca0(e).time()}); }, "90", 70,
       ByteVec{0x5A}},
      {"aerobic el", [&](MonthlyImage& e) { a0(e).set_el(0x5A); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{ca0(e).el()}); }, "90", 71,
       ByteVec{0x5A}},
      {"aerobic intensity", [&](MonthlyImage& e) { a0(e).set_intensity(0x1234); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{ca0(e).intensity()}); }, "4660", 72,
       u16_1234},
      {"day 31 aerobic 14 intensity",  // 58320 + 64 + 14 * 12 + 8
       [](MonthlyImage& e) { day_record(e, 30).aerobic(14).set_intensity(0x1234); },
       [](const MonthlyImage& e) {
         // Exercise 14 of the last day brings in both steps at once; the cases above use exercise
         // 0 of day 0 and so check only places within the record. The marks in the master file
         // have the same record shape, with intensity at 8.
         return num(std::uint64_t{day_record(e, 30).aerobic(14).intensity()});
       },
       "4660", 58560, u16_1234},
      {"bodybuilding wxr", [&](MonthlyImage& e) { b0(e).set_wxr(0x12345678); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).wxr()}); }, "305419896", 244,
       u32_12345678},
      {"bodybuilding weight set 1", [&](MonthlyImage& e) { b0(e).set_weight(0, 0x1234); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).weight(0)}); }, "4660", 248,
       u16_1234},
      {"bodybuilding weight set 6", [&](MonthlyImage& e) { b0(e).set_weight(5, 0x1234); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).weight(5)}); }, "4660", 258,
       u16_1234},
      {"bodybuilding reps set 1", [&](MonthlyImage& e) { b0(e).set_reps(0, 12); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).reps(0)}); }, "12", 260,
       ByteVec{12}},
      {"bodybuilding reps set 6", [&](MonthlyImage& e) { b0(e).set_reps(5, 12); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).reps(5)}); }, "12", 265,
       ByteVec{12}},
      {"bodybuilding rta set 1", [&](MonthlyImage& e) { b0(e).set_rta(0, 15); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).rta(0)}); }, "15", 266,
       ByteVec{15}},
      {"bodybuilding rta set 6", [&](MonthlyImage& e) { b0(e).set_rta(5, 15); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).rta(5)}); }, "15", 271,
       ByteVec{15}},
      {"bodybuilding rta_avg", [&](MonthlyImage& e) { b0(e).set_rta_avg(0x1234); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).rta_avg()}); }, "4660", 272,
       u16_1234},
      {"bodybuilding reps_total", [&](MonthlyImage& e) { b0(e).set_reps_total(0x1234); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).reps_total()}); }, "4660", 274,
       u16_1234},
      {"bodybuilding sets", [&](MonthlyImage& e) { b0(e).set_sets(3); },
       [&](const MonthlyImage& e) { return num(std::uint64_t{cb0(e).sets()}); }, "3", 276,
       ByteVec{3}},
      {"day 31 bodybuilding 49 sets",  // 58320 + 244 + 49 * 34 + 32: two bytes before the end
       [](MonthlyImage& e) { day_record(e, 30).bodybuilding(49).set_sets(3); },
       [](const MonthlyImage& e) {
         return num(std::uint64_t{day_record(e, 30).bodybuilding(49).sets()});
       },
       "3", 60262, ByteVec{3}},
  };
  for (const auto& c : cases) expect_field(c);
}

// The two master lists are files of their own with no header, so entry 0 starts at byte 0. Their
// entries have the same steps, 32 and 30 bytes, and the same places for number and name as the
// lists inside the master file.
TEST(LayoutTest, MasterListEntries) {
  // Entry 99 is the last one, since index 100 is already refused. The image type is spelled out
  // because braces alone would not let the compiler deduce it.
  expect_field(FieldCase<AerobicMasterList>{
      "famlist entry 99 name",  // 99 * 32 + 4
      [](AerobicMasterList& l) { master_list_entry(l, 99).set_name("TENNIS"); },
      [](const AerobicMasterList& l) { return master_list_entry(l, 99).name(); }, "TENNIS", 3172,
      text_bytes("TENNIS", 25)});
  expect_field(FieldCase<BodybuildingMasterList>{
      "fbmlist entry 99 master_no",  // 99 * 30
      [](BodybuildingMasterList& l) { master_list_entry(l, 99).set_master_no(100); },
      [](const BodybuildingMasterList& l) {
        return num(std::uint64_t{master_list_entry(l, 99).master_no()});
      },
      "100", 2970, ByteVec{100, 0}});
  // Entry 1 is the nearest one that depends on the step: with the 32 bytes of the aerobic list,
  // the name would land at 36 instead of 34.
  expect_field(FieldCase<BodybuildingMasterList>{
      "fbmlist entry 1 name",  // 30 + 4
      [](BodybuildingMasterList& l) { master_list_entry(l, 1).set_name("BENCH PRESS"); },
      [](const BodybuildingMasterList& l) { return master_list_entry(l, 1).name(); }, "BENCH PRESS",
      34, text_bytes("BENCH PRESS", 25)});
}

}  // namespace
}  // namespace norbix::store
