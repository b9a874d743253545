#include "store/images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace norbix::store {
namespace {

constexpr std::size_t kNegativeOne = std::numeric_limits<std::size_t>::max();  // an int -1

// A master image with every byte set, so that a stray write shows and a
// read through an empty view is told apart from a read of real data.
MasterImage marked_master() {
  MasterImage pty;
  pty.bytes.fill(0xA5);
  return pty;
}

MonthlyImage marked_monthly() {
  MonthlyImage pte;
  pte.bytes.fill(0xA5);
  return pte;
}

// Indexes as a damaged file might hold them: each gives an empty view whose
// getters read 0 and whose setters leave every byte of the image as it was.
TEST(ImagesTest, BadIndexesGiveEmptyViewsThatTouchNothing) {
  struct Case {
    const char* what;
    std::function<bool(MasterImage&)> write_and_check_empty;
  };
  const Case master_cases[] = {
      {"month summary 24",
       [](MasterImage& p) {
         auto s = month_summary(p, 24);
         s.set_month(1);
         s.set_month_name("JAN");
         s.aerobic(0).set_cal_total(1);
         return s.empty() && s.month() == 0 && s.month_name().empty() && s.aerobic(0).empty();
       }},
      {"month summary -1",
       [](MasterImage& p) {
         auto s = month_summary(p, kNegativeOne);
         s.set_days_in_month(31);
         return s.empty() && s.days_in_month() == 0;
       }},
      {"aerobic summary 15",
       [](MasterImage& p) {
         auto a = month_summary(p, 0).aerobic(15);
         a.set_thr_count(1);
         return a.empty() && a.thr_count() == 0;
       }},
      {"bodybuilding summary 50",
       [](MasterImage& p) {
         auto b = month_summary(p, 23).bodybuilding(50);
         b.set_days(1);
         return b.empty() && b.days() == 0;
       }},
      {"physical summary 31",
       [](MasterImage& p) {
         auto s = month_summary(p, 23);
         s.set_physical_summary(31, 7);
         s.set_physical_summary(kNegativeOne, 7);
         return s.physical_summary(31) == 0 && s.physical_summary(kNegativeOne) == 0;
       }},
      {"physical marks block 4",
       [](MasterImage& p) {
         auto m = physical_marks(p, 4);
         m.set_value(0, 7);
         return m.empty() && m[0] == 0;
       }},
      {"physical marks value 31 (the reserved word)",
       [](MasterImage& p) {
         auto m = physical_marks(p, 3);
         m.set_value(31, 7);
         m.set_value(32, 7);
         return !m.empty() && m[31] == 0 && m[32] == 0;
       }},
      {"aerobic marks block 4 and exercise 15",
       [](MasterImage& p) {
         auto a = aerobic_marks(p, 4, 0);
         auto b = aerobic_marks(p, 0, 15);
         a.set_cal(1);
         b.set_cal(1);
         return a.empty() && b.empty() && a.cal() == 0 && b.cal() == 0;
       }},
      {"bodybuilding marks block 4 and exercise 50",
       [](MasterImage& p) {
         auto a = bodybuilding_marks(p, 4, 0);
         auto b = bodybuilding_marks(p, 3, 50);
         a.set_wxr(1);
         b.set_weight(0, 1);
         return a.empty() && b.empty() && a.wxr() == 0 && b.weight(0) == 0;
       }},
      {"bodybuilding set 6",
       [](MasterImage& p) {
         auto e = bodybuilding_marks(p, 3, 49);
         e.set_weight(6, 1);
         e.set_reps(6, 1);
         e.set_rta(kNegativeOne, 1);
         return !e.empty() && e.weight(6) == 0 && e.reps(6) == 0 && e.rta(kNegativeOne) == 0;
       }},
      {"aerobic list 15 and bodybuilding list 50",
       [](MasterImage& p) {
         auto a = aerobic_list(p, 15);
         auto b = bodybuilding_list(p, 50);
         a.set_name("X");
         b.set_personal_no(1);
         return a.empty() && b.empty() && a.name().empty() && b.personal_no() == 0;
       }},
      {"chart 0 and chart 51",
       [](MasterImage& p) {
         auto c0 = chart_def(p, 0);
         auto c51 = chart_def(p, 51);
         c0.param(0).set_level(1);
         c51.param(0).set_level(1);
         return c0.empty() && c51.empty() && c0.param(0).level() == 0;
       }},
      {"chart slot 4",
       [](MasterImage& p) {
         auto s = chart_def(p, 50).param(4);
         s.set_item(1);
         return s.empty() && s.item() == 0;
       }},
      {"monthly file name 5",
       [](MasterImage& p) {
         auto f = master_fields(p);
         f.set_monthly_file_name(5, "f1.dat");
         return f.monthly_file_name(5).empty() && f.monthly_file_name(kNegativeOne).empty();
       }},
  };
  for (const Case& c : master_cases) {
    SCOPED_TRACE(c.what);
    MasterImage pty = marked_master();
    EXPECT_TRUE(c.write_and_check_empty(pty));
    EXPECT_EQ(pty.bytes, marked_master().bytes);
  }

  MonthlyImage pte = marked_monthly();
  auto day = day_record(pte, 31);
  day.set_physical(0, 1);
  day.aerobic(0).set_cal(1);
  day.bodybuilding(0).set_sets(1);
  EXPECT_TRUE(day.empty());
  EXPECT_EQ(day.physical(0), 0);
  EXPECT_TRUE(day_record(pte, kNegativeOne).empty());
  EXPECT_TRUE(day_record(pte, 0).aerobic(15).empty());
  EXPECT_TRUE(day_record(pte, 30).bodybuilding(50).empty());
  day_record(pte, 30).set_physical(31, 1);
  EXPECT_EQ(pte.bytes, marked_monthly().bytes);

  AerobicMasterList fam;
  BodybuildingMasterList fbm;
  master_list_entry(fam, 100).set_master_no(1);
  master_list_entry(fbm, 100).set_master_no(1);
  EXPECT_TRUE(master_list_entry(fam, 100).empty());
  EXPECT_EQ(fam.bytes, AerobicMasterList{}.bytes);
  EXPECT_EQ(fbm.bytes, BodybuildingMasterList{}.bytes);
}

// A text field whose bytes hold no NUL (a damaged or crafted file) reads as
// the field's full width and no further; a list name reads at most 24.
TEST(ImagesTest, TextFieldsWithoutNulStopAtTheFieldEnd) {
  MasterImage pty = marked_master();  // 0xA5 everywhere: no NUL anywhere
  const auto f = master_fields(std::as_const(pty));
  EXPECT_EQ(f.first_name(), std::string(13, '\xA5'));
  EXPECT_EQ(f.middle_initial(), std::string(2, '\xA5'));
  EXPECT_EQ(f.full_name(), std::string(29, '\xA5'));
  EXPECT_EQ(f.last_saved_date(), std::string(10, '\xA5'));
  EXPECT_EQ(f.monthly_file_name(4), std::string(12, '\xA5'));
  EXPECT_EQ(month_summary(std::as_const(pty), 23).month_name(), std::string(4, '\xA5'));
  EXPECT_EQ(aerobic_list(std::as_const(pty), 14).name(), std::string(24, '\xA5'));
  EXPECT_EQ(bodybuilding_list(std::as_const(pty), 49).name(), std::string(24, '\xA5'));
}

// A setter writes at most size - 1 bytes, so the field keeps its NUL, and a
// shorter text clears what a longer one left behind.
TEST(ImagesTest, TextSettersBoundAndPadTheField) {
  MasterImage pty;
  const auto f = master_fields(pty);
  // Where the fields are is the layout test's business; here they are
  // taken from the layout.
  constexpr Field first = master_layout::first_name;
  f.set_first_name("MAXIMILIANUS-AUGUSTUS");  // 21 characters into 13 bytes
  EXPECT_EQ(f.first_name(), "MAXIMILIANUS");
  EXPECT_EQ(pty.bytes[first.end() - 1], 0);
  EXPECT_EQ(pty.bytes[first.end()], 0);  // middle_initial, right after, untouched
  f.set_first_name("AL");
  EXPECT_EQ(f.first_name(), "AL");
  for (std::size_t i = first.offset + 2; i < first.end(); ++i)
    EXPECT_EQ(pty.bytes[i], 0) << "byte " << i;

  const auto e = aerobic_list(pty, 0);
  e.set_name("CROSS-COUNTRY SKIING MACHINE");  // 28 characters
  EXPECT_EQ(e.name(), "CROSS-COUNTRY SKIING MAC");
  EXPECT_EQ(e.bytes()[list_entry_layout::name.end() - 1], 0);
}

TEST(ImagesTest, ConstViewsReadWhatMutableViewsWrote) {
  MasterImage pty;
  const MonthSummary s = month_summary(pty, 3);
  s.aerobic(2).set_cal_avg(321);
  const ConstMonthSummary cs = s;  // a mutable view converts to a const one
  EXPECT_EQ(cs.aerobic(2).cal_avg(), 321);
  const ConstAerobicSummary ca = month_summary(std::as_const(pty), 3).aerobic(2);
  EXPECT_EQ(ca.cal_avg(), 321);
  static_assert(!std::is_convertible_v<ConstMonthSummary, MonthSummary>);
}

TEST(ImagesTest, ImagesAreIndependentValues) {
  MasterImage a;
  master_fields(a).set_current_month(3);
  MasterImage b = a;
  master_fields(b).set_current_month(4);
  EXPECT_EQ(master_fields(a).current_month(), 3);
  EXPECT_EQ(master_fields(b).current_month(), 4);
  EXPECT_EQ(MonthlyImage{}.bytes, MonthlyImage().bytes);
  for (const auto byte : MonthlyImage{}.bytes) ASSERT_EQ(byte, 0);
}

}  // namespace
}  // namespace norbix::store
