/*
 * Runs check_physical_field on its own, without the entry screen around it, and looks at what one
 * typed measurement does to the record marks, the last value, the day and the month's average.
 * take() puts a number where the form would leave it and runs the check, while a key hook copies
 * two rows of the notice box at each wait. Answers must be queued in the terminal before take(),
 * because the check reads them before it returns.
 */
#include "entry/physical_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "entry/physical_entry.h"
#include "entry/physical_fixture.h"
#include "kit/form.h"

namespace norbix::testing {
namespace {

using Marks = std::array<std::uint16_t, 3>;  // first, highest, lowest

class PhysicalCheckTest : public PhysicalFixture {
 protected:
  PhysicalCheckTest() {
    state.main_window = main;
    // The index counts from 0, so 14 is the 15th, the day that day(15) reads back.
    state.day_index = 14;
    build_physical_form(state, form);
    // Row 0 of the notice box, each time the box waits for an answer.
    term.on_key_request = [this](HeadlessTerminal& t) {
      // Adds two entries per wait. Answering NO takes two keys and can add more than one pair, so
      // the tests ask for at least two entries and read the first pair.
      notices.push_back(t.screen().row_text(9, 14, 56));
      notices.push_back(t.screen().row_text(11, 14, 56));
    };
  }

  // Leaves field c with `typed` in it, as the form engine does: the typed
  // number goes to the field's binding (inches for a girth), then the
  // check runs.
  int take(int c, double typed) {
    if (records::is_girth(c)) {
      state.girth_edit[static_cast<std::size_t>(c - records::kFirstGirth)] = typed;
    } else {
      state.edit[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(typed);
    }
    // The check is given no field number, so the form has to stand in the field first.
    form.set_current_field(c);
    return check_physical_field(state, form);
  }
  int take_on_day(int d, int c, double typed) {
    state.day_index = d - 1;
    return take(c, typed);
  }
  std::uint16_t last(int c) { return marks(store::mark_last).value(static_cast<std::size_t>(c)); }
  std::uint16_t month_average(int k, int c) {
    return month(k).physical_summary(static_cast<std::size_t>(c));
  }

  // Declaration order matters: form is constructed from main, so main has to come before it.
  PhysicalForm state{*program};
  WindowId main = open_physical_window();
  Form form{kit, main};
  std::vector<std::string> notices;
};

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST_F(PhysicalCheckTest, TheFirstValueEverSetsAllThreeMarksWithoutANotice) {
  struct Case {
    int c;
    double typed;
    std::uint16_t stored;
  };
  // 34.5 inches is kept as 345 tenths, the other two as typed. With all marks still 0 there is no
  // record to beat, so even 9999 raises no question.
  for (const Case& k :
       {Case{kWeight, 150, 150}, Case{kWaist, 34.5, 345}, Case{kMisc, 9999, 9999}}) {
    SCOPED_TRACE(k.c);
    EXPECT_EQ(take(k.c, k.typed), 1);
    EXPECT_EQ(marks_of(k.c), (Marks{k.stored, k.stored, k.stored}));
    EXPECT_EQ(last(k.c), k.stored);
    EXPECT_EQ(month_average(0, k.c), k.stored);
  }
  EXPECT_TRUE(notices.empty());
}

TEST_F(PhysicalCheckTest, RecordsAndTheNotice) {
  enum Answer { kNoBox, kYes, kNo };
  struct Case {
    const char* what;
    // In the cases below, 1 replaces the first value, 2 the lowest and 3 the highest.
    int override_key;  // record_override before the value
    int notices_off;
    std::uint16_t value;
    Answer answer;
    const char* word;        // in the box, "" = no box
    std::uint16_t previous;  // in the box
    int result;
    Marks after;
    std::uint16_t last_after;
  };
  // Every case starts from first 150, highest 160, lowest 140, last 150.
  const Case cases[] = {
      {"equal to the highest", 0, 0, 160, kNoBox, "", 0, 1, {150, 160, 140}, 160},
      {"equal to the lowest", 0, 0, 140, kNoBox, "", 0, 1, {150, 160, 140}, 140},
      {"0: nothing entered", 0, 0, 0, kNoBox, "", 0, 1, {150, 160, 140}, 150},
      {"new highest, YES", 0, 0, 170, kYes, "HIGHEST", 160, 1, {150, 170, 140}, 170},
      {"new highest, NO", 0, 0, 170, kNo, "HIGHEST", 160, 0, {150, 160, 140}, 150},
      {"new lowest, YES", 0, 0, 130, kYes, "LOWEST", 140, 1, {150, 160, 130}, 130},
      {"new lowest, NO", 0, 0, 130, kNo, "LOWEST", 140, 0, {150, 160, 140}, 150},
      {"notices off: highest", 0, 1, 170, kNoBox, "", 0, 1, {150, 170, 140}, 170},
      {"notices off: lowest", 0, 1, 130, kNoBox, "", 0, 1, {150, 160, 130}, 130},
      {"Alt+F", 1, 0, 155, kNoBox, "", 0, 1, {155, 160, 140}, 155},
      {"Alt+H", 3, 0, 155, kNoBox, "", 0, 1, {150, 155, 140}, 155},
      {"Alt+H below the lowest", 3, 0, 120, kYes, "LOWEST", 140, 1, {150, 120, 120}, 120},
      {"Alt+H kept, LOWEST refused", 3, 0, 120, kNo, "LOWEST", 140, 0, {150, 120, 140}, 150},
      {"Alt+L and 0 clears the lowest", 2, 0, 0, kNoBox, "", 0, 1, {150, 160, 0}, 150},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The check changes marks, last value and override, so each case sets them all anew.
    set_marks(kWeight, 150, 160, 140);
    marks(store::mark_last).set_value(kWeight, 150);
    program->record_override = static_cast<records::RecordOverride>(k.override_key);
    program->hilo_notice_off = k.notices_off != 0;
    notices.clear();
    if (k.answer == kYes) term.push(keys::kEnter);
    // The box opens on YES, so Enter alone accepts; Down moves to NO first.
    if (k.answer == kNo) term.push({keys::kDown, keys::kEnter});

    EXPECT_EQ(take(kWeight, k.value), k.result);
    EXPECT_EQ(marks_of(kWeight), k.after);
    EXPECT_EQ(last(kWeight), k.last_after);
    // An override lasts for one value and is used up even when that value is 0 or the notice is
    // refused.
    EXPECT_EQ(program->record_override, records::RecordOverride::kNone);
    EXPECT_EQ(term.keys_left(), 0u);
    if (k.answer == kNoBox) {
      EXPECT_TRUE(notices.empty());
    } else {
      char line0[80], line2[80];
      std::snprintf(line0, sizeof line0, "\"%u\" will be the \"%s\" no. ever recorded in your",
                    k.value, k.word);
      std::snprintf(line2, sizeof line2, "\"%u\" was the \"%s\" no. previously recorded.",
                    k.previous, k.word);
      ASSERT_GE(notices.size(), 2u);
      EXPECT_EQ(notices[0], padded(line0, 56));
      EXPECT_EQ(notices[1], padded(line2, 56));
    }
  }
}

TEST_F(PhysicalCheckTest, ARefusedValueLeavesTheMonthAndTheJumpAlone) {
  set_marks(kWeight, 150, 160, 140);
  take_on_day(1, kWeight, 150);
  ASSERT_EQ(month_average(0, kWeight), 150);
  // take_on_day() left the index on day 1, so it goes back to the 15th.
  state.day_index = 14;
  state.jump_pending = 1;
  state.jump_target = 24;
  term.push({keys::kDown, keys::kEnter});  // NO
  EXPECT_EQ(take(kWeight, 170), 0);
  EXPECT_EQ(month_average(0, kWeight), 150);
  EXPECT_EQ(form.current_field(), kWeight);

  // The jump is still pending from the refused attempt and is now carried out. The month holds 150
  // and 155; 305 / 2 is 152.5, which is cut to 152.
  EXPECT_EQ(take(kWeight, 155), 1);
  EXPECT_EQ(month_average(0, kWeight), 152);
  EXPECT_EQ(form.current_field(), 24);
  EXPECT_EQ(state.jump_pending, 0);
}

TEST_F(PhysicalCheckTest, AGirthNoticeShowsTenths) {
  // 35.0 becomes 350, above the highest 345 but not below the lowest 300, so one question is asked
  // and one Enter answers it.
  set_marks(kWaist, 300, 345, 300);
  term.push(keys::kEnter);  // YES
  EXPECT_EQ(take(kWaist, 35.0), 1);
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices[0], padded("\"35.0\" will be the \"HIGHEST\" no. ever recorded in your", 56));
  EXPECT_EQ(notices[1], padded("\"34.5\" was the \"HIGHEST\" no. previously recorded.", 56));
  EXPECT_TRUE(ever_seen("file for \" Waist/Ab\"."));
  EXPECT_EQ(marks_of(kWaist), (Marks{300, 350, 300}));
}

TEST_F(PhysicalCheckTest, GirthsAreStoredInTenths) {
  struct Case {
    double typed;
    std::uint16_t stored;
  };
  // 12.3, 99.9 and 0.1 have no exact binary form, so these cases would catch a conversion that
  // loses a tenth by cutting.
  for (const Case& k :
       {Case{12.3, 123}, Case{99.9, 999}, Case{0.1, 1}, Case{34.5, 345}, Case{0.0, 0}}) {
    SCOPED_TRACE(k.typed);
    // A fresh master image drops the marks of the case before; otherwise 99.9 after 12.3 would be
    // a new highest and wait for an answer.
    program->pty = master_starting("03/05/91");
    take(kNeck, k.typed);
    EXPECT_EQ(day(15).value(kNeck), k.stored);
    EXPECT_EQ(last(kNeck), k.stored);
  }
  // Every girth buffer becomes tenths whichever field is left, but only
  // the field taken reaches the day.
  state.girth_edit[kRightCalf - records::kFirstGirth] = 15.5;
  take(kWeight, 150);
  EXPECT_EQ(state.edit[kRightCalf], 155);
  EXPECT_EQ(day(15).value(kRightCalf), 0);
  EXPECT_EQ(day(15).value(kWeight), 150);
}

TEST_F(PhysicalCheckTest, TheMonthToDateAverageSkipsEmptyDays) {
  program->hilo_notice_off = true;
  take_on_day(1, kWeight, 150);
  take_on_day(2, kWeight, 0);
  take_on_day(3, kWeight, 160);
  // (150 + 160) / 2 is 155; counting the empty day 2 as well would give 310 / 3 = 103.
  EXPECT_EQ(month_average(0, kWeight), 155);
  take_on_day(3, kWeight, 0);
  EXPECT_EQ(month_average(0, kWeight), 150);
  take_on_day(1, kWeight, 0);
  EXPECT_EQ(month_average(0, kWeight), 0);
  // Another loaded month gets its own average.
  program->actfile = 2;
  take_on_day(5, kBodyFat, 21);
  EXPECT_EQ(month_average(2, kBodyFat), 21);
  EXPECT_EQ(month_average(0, kBodyFat), 0);
}

TEST_F(PhysicalCheckTest, ADamagedDaysInMonthBoundsTheAverageToTheMonthsRecords) {
  program->hilo_notice_off = true;
  take_on_day(31, kWeight, 200);
  take_on_day(1, kWeight, 100);
  struct Case {
    std::int16_t days;
    std::uint16_t average;
  };
  // Day 31 holds 200 and day 1 holds 100, so the average shows which days were counted: 150 for
  // both, 100 for day 1 alone. 400 is held to the 31 day records, and 0 or a negative count still
  // includes day 1.
  for (const Case& k :
       {Case{31, 150}, Case{30, 100}, Case{400, 150}, Case{0, 100}, Case{-7, 100}}) {
    SCOPED_TRACE(k.days);
    month(0).set_days_in_month(k.days);
    take_on_day(1, kWeight, 100);
    EXPECT_EQ(month_average(0, kWeight), k.average);
  }
}

}  // namespace
}  // namespace norbix::testing
