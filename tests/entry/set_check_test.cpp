/*
 * Checks how one typed set value travels through the bodybuilding records: into the day's sets,
 * the day totals, the month summary and the marks. The first two groups call the records layer
 * directly, and there the day totals must be refreshed before the month is updated, because the
 * month is built from them. The last group goes through `check_set_field`, which tests the range,
 * asks about new records and then brings the day, the list row and the month up to date by itself.
 * Sets are written as reps, weight and rest time in tenths of a minute.
 */
#include "entry/set_check.h"

#include <gtest/gtest.h>

#include "entry/bodybuilding_fixture.h"
#include "entry/record_notice.h"

namespace norbix::testing {
namespace {

// ---- day totals ----

class DayTotalsTest : public BodybuildingFixture {};

// A set counts when it has both reps and weight. In the first case that is 10 x 100 alone, yet all
// 22 reps are added and the rest time is 60 tenths over one counted set.
TEST_F(DayTotalsTest, CountedSetsAndCaps) {
  struct Case {
    const char* what;
    std::vector<SetValues> sets;
    std::uint32_t wxr;
    int reps_total;
    int rta_avg;
    int sets_counted;
  };
  // Six times 250 x 2000 would be 3,000,000, and the reps 1500; the totals stop at 65000 and 999.
  const std::vector<SetValues> heavy(6, {250, 2000, 0});
  const Case cases[] = {
      {"weight without reps and reps without weight count their reps and rest only",
       {{10, 100, 10}, {0, 200, 20}, {12, 0, 30}},
       1000,
       22,
       60,
       1},
      {"six sets of 250 reps at 2000 lbs are capped", heavy, 65000, 999, 0, 6},
      {"rest times 1.0, 2.0 and 0.0 over two counted sets",
       {{10, 100, 10}, {8, 120, 20}, {0, 0, 0}},
       1960,
       18,
       15,
       2},
      {"no counted set: the plain sum of the rest times",
       {{0, 0, 10}, {0, 50, 20}, {0, 0, 30}},
       0,
       0,
       60,
       0},
      {"the average drops the fraction", {{5, 10, 10}, {5, 10, 15}, {5, 10, 0}}, 150, 15, 8, 3},
      {"nothing entered", {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const store::BodybuildingEntry e = day(15, 4);
    // Starting from zero bytes keeps the sets of the former case out of one that has fewer, such
    // as the empty case at the end.
    for (std::uint8_t& b : e.bytes()) b = 0;
    // Figures left from before are replaced, not added to.
    e.set_wxr(777);
    e.set_reps_total(77);
    e.set_rta_avg(7);
    e.set_sets(7);
    set_sets(e, c.sets);
    records::update_day_totals(e);
    EXPECT_EQ(e.wxr(), c.wxr);
    EXPECT_EQ(e.reps_total(), c.reps_total);
    EXPECT_EQ(e.rta_avg(), c.rta_avg);
    EXPECT_EQ(e.sets(), c.sets_counted);
  }
}

// ---- month summary ----

class MonthSummaryTest : public BodybuildingFixture {
 protected:
  // Day d of exercise 4 with its sets and the day totals they give.
  void day_with(int d, const std::vector<SetValues>& sets) {
    // The entry is a view of the stored day, so sets written through one view are found by the
    // next.
    set_sets(day(d, 4), sets);
    records::update_day_totals(day(d, 4));
  }
  // Reads the days from `pte` and writes the summary of month `k` in `pty`, for exercise 4.
  void update(int k = 0) {
    records::update_bodybuilding_month(store::month_summary(program->pty, at(k)), program->pte, 4);
  }
};

// Day 20 has no weight times reps, so its 12 reps and its rest times stay out of every figure, and
// the averages divide by 2 days, not 3.
TEST_F(MonthSummaryTest, DaysWithoutWeightTimesRepsDoNotCount) {
  day_with(2, {{10, 100, 10}, {10, 100, 20}});  // wxr 2000, 20 reps, 2 sets, rest 15
  day_with(9, {{6, 50, 30}});                   // wxr 300, 6 reps, 1 set, rest 30
  day_with(20, {{0, 0, 25}, {12, 0, 25}});      // only rest times and reps: wxr 0
  update();
  const store::BodybuildingSummary m = month(0, 4);
  EXPECT_EQ(m.days(), 2);
  EXPECT_EQ(m.wxr_total(), 2300u);
  EXPECT_EQ(m.reps_total(), 26);
  EXPECT_EQ(m.sets_total(), 3);
  EXPECT_EQ(m.wxr_avg(), 1150u);
  EXPECT_EQ(m.reps_avg(), 13);
  EXPECT_EQ(m.rta_avg(), 22);  // (15 + 30) / 2, fraction dropped
  // Three sets over two days, fraction dropped.
  EXPECT_EQ(m.sets_avg(), 1);
  // Other exercises and months are left alone.
  EXPECT_EQ(month(0, 3).days(), 0);
  EXPECT_EQ(month(1, 4).days(), 0);
}

TEST_F(MonthSummaryTest, NoDayLeftClearsTheFigures) {
  day_with(2, {{10, 100, 10}});
  update();
  // Makes sure there was something to clear; otherwise the zeros below would prove nothing.
  ASSERT_EQ(month(0, 4).days(), 1);
  // The same day loses its weight, so its product falls to 0 and no day is left to divide by.
  day_with(2, {{10, 0, 10}});
  update();
  const store::BodybuildingSummary m = month(0, 4);
  EXPECT_EQ(m.days(), 0);
  EXPECT_EQ(m.wxr_total(), 0u);
  EXPECT_EQ(m.reps_total(), 0);
  EXPECT_EQ(m.sets_total(), 0);
  EXPECT_EQ(m.wxr_avg(), 0u);
  EXPECT_EQ(m.reps_avg(), 0);
  EXPECT_EQ(m.rta_avg(), 0);
  EXPECT_EQ(m.sets_avg(), 0);
}

TEST_F(MonthSummaryTest, ALongRestAverageIsKeptAsTheLargestTheByteHolds) {
  // One counted set and five rest times after sets that did not count:
  // 150.0 minutes over one set.
  day_with(3, {{10, 100, 250}, {0, 0, 250}, {0, 0, 250}, {0, 0, 250}, {0, 0, 250}, {0, 0, 250}});
  ASSERT_EQ(day(3, 4).rta_avg(), 1500);
  update();
  // The day can hold 1500, the month's byte cannot. The figure stops at 255; plain truncation to a
  // byte would have left 220.
  EXPECT_EQ(month(0, 4).rta_avg(), 255);
}

// The stored month length is brought into 1 to 31 before days are added up: 300 works as 31, while
// 0 and -3 work as 1, so that day 1 still counts.
TEST_F(MonthSummaryTest, OnlyTheDaysOfTheMonthCount) {
  struct Case {
    const char* what;
    std::int16_t days_in_month;  // as the master file holds it
    int days;                    // days 1, 29, 30 and 31 hold sets
  };
  const Case cases[] = {
      {"a 31-day month", 31, 4},
      {"February", 29, 2},
      {"a damaged file: too many days", 300, 4},
      {"a damaged file: no days", 0, 1},
      {"a damaged file: negative", -3, 1},
  };
  // Each of these days gives 10 x 10 = 100, so the month total also tells how many were taken.
  // They are written once, and the cases change nothing but the month length.
  for (int d : {1, 29, 30, 31}) day_with(d, {{10, 10, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store::month_summary(program->pty, 0).set_days_in_month(c.days_in_month);
    update();
    EXPECT_EQ(month(0, 4).days(), c.days);
    EXPECT_EQ(month(0, 4).wxr_total(), 100u * static_cast<unsigned>(c.days));
  }
}

// ---- the field check ----

class SetCheckTest : public BodybuildingFixture {
 protected:
  // Puts the form on BENCH PRESS, the entry at index 2, with its second set (`set_row` 1) on day
  // 15 being edited. `state` is already built here, since members are initialized before the
  // constructor body runs.
  SetCheckTest() {
    set_list({{0, 1, "SQUAT"}, {1, 2, "DEADLIFT"}, {2, 3, "BENCH PRESS"}});
    state.bb_count = 3;
    state.main_window = open_bodybuilding_window();
    state.bb_current = 2;
    state.bb_line = 2;
    state.set_row = 1;
    state.day_index = 14;
  }

  // Leaves field `field` with `typed` in it, as the form engine does: the
  // typed number goes to the field's binding, then the check runs.
  int take(int field, double typed) {
    // Reps and weight reach the form as whole numbers, while the rest time stays in minutes with
    // its fraction and is turned into tenths by the check.
    if (field == kRepsField) state.set_reps = static_cast<std::uint16_t>(typed);
    if (field == kWeightField) state.set_weight = static_cast<std::uint16_t>(typed);
    if (field == kRtaField) state.rta_edit = typed;
    return check_set_field(state, field);
  }
  // The marks of a quantity: set 1 of blocks 0..2.
  records::RecordMarks marks_of(int field) {
    // Marks belong to the exercise, not to a single set, so set index 0 of each block holds them
    // whichever set is edited. Reps and rest times are widened to the 16 bits of a weight.
    auto q = [&](std::size_t block) {
      const store::BodybuildingEntry e = marks(block, 2);
      return field == kRepsField     ? std::uint16_t{e.reps(0)}
             : field == kWeightField ? e.weight(0)
                                     : std::uint16_t{e.rta(0)};
    };
    return {q(store::mark_first), q(store::mark_highest), q(store::mark_lowest)};
  }
  // Fills the weight marks alone; reps and rest times keep theirs.
  void set_marks(std::uint16_t first, std::uint16_t highest, std::uint16_t lowest) {
    marks(store::mark_first, 2).set_weight(0, first);
    marks(store::mark_highest, 2).set_weight(0, highest);
    marks(store::mark_lowest, 2).set_weight(0, lowest);
  }
  std::string list_row(int line) { return kit.compose().row_text(6 + line, 2, 55); }

  BodybuildingForm state{*program};
};

TEST_F(SetCheckTest, RangeOfEachField) {
  // Put into `entry_message` before each case: finding it again afterwards shows that an accepted
  // value does not touch the message.
  const char* untouched = "To large a no. entered!";
  struct Case {
    const char* what;
    int field;
    double typed;
    int accepted;
    const char* message;  // entry_message afterwards
    SetValues stored;     // set 2 of the day
  };
  const Case cases[] = {
      {"251 reps", kRepsField, 251, 0, "Only 1 thru 250 allowed!", {0, 0, 0}},
      {"250 reps", kRepsField, 250, 1, untouched, {250, 0, 0}},
      {"0 reps means nothing entered", kRepsField, 0, 1, untouched, {0, 0, 0}},
      {"2001 lbs", kWeightField, 2001, 0, "Only 1 thru 2000 allowed!", {0, 0, 0}},
      {"2000 lbs", kWeightField, 2000, 1, untouched, {0, 2000, 0}},
      {"25.1 minutes", kRtaField, 25.1, 0, "Only .1 thru 25.0 allowed!", {0, 0, 0}},
      {"25.0 minutes", kRtaField, 25.0, 1, untouched, {0, 0, 250}},
      {"1.3 minutes in tenths", kRtaField, 1.3, 1, untouched, {0, 0, 13}},
      {"99.9, the field's largest", kRtaField, 99.9, 0, "Only .1 thru 25.0 allowed!", {0, 0, 0}},
  };
  // The marks outlive the reset of `pte` in the loop, so later cases can set records: after 25.0
  // the value 1.3 is a new lowest and would open a box with no key to answer it.
  program->hilo_notice_off = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program->pte = store::MonthlyImage{};
    program->entry_message = untouched;
    EXPECT_EQ(take(c.field, c.typed), c.accepted);
    EXPECT_EQ(program->entry_message, c.message);
    EXPECT_EQ(sets_of(day(15, 2))[1], c.stored);
  }
}

// Each accepted field refreshes the figures at once. With 12 reps alone the set is not counted;
// the weight then gives 12 x 135 = 1620 and makes the day count.
TEST_F(SetCheckTest, AcceptedValuesUpdateTheDayTheListRowAndTheMonth) {
  program->hilo_notice_off = true;
  ASSERT_EQ(take(kRepsField, 12), 1);
  EXPECT_EQ(list_row(2), "003│BENCH PRESS             │   0 │  12 │      0│  0.0│");
  EXPECT_EQ(month(0, 2).days(), 0);  // no weight yet: the day does not count

  ASSERT_EQ(take(kWeightField, 135), 1);
  ASSERT_EQ(take(kRtaField, 1.5), 1);
  EXPECT_EQ(list_row(2), "003│BENCH PRESS             │   1 │  12 │  1,620│  1.5│");
  EXPECT_EQ(sets_of(day(15, 2))[1], (SetValues{12, 135, 15}));
  EXPECT_EQ(day(15, 2).wxr(), 1620u);
  EXPECT_EQ(month(0, 2).days(), 1);
  EXPECT_EQ(month(0, 2).wxr_total(), 1620u);
  EXPECT_EQ(month(0, 2).rta_avg(), 15);
  // The highlight bar is drawn again over the row: columns 1..55.
  EXPECT_EQ(colour_marks(kit.compose(), kit, 8, 1, 57, {{1, '.'}, {9, '#'}}),
            "." + std::string(55, '#') + ".");
}

TEST_F(SetCheckTest, EachValueGoesToTheSetBeingEditedAndItsLastValue) {
  program->hilo_notice_off = true;
  state.set_row = 4;
  ASSERT_EQ(take(kWeightField, 80), 1);
  EXPECT_EQ(day(15, 2).weight(4), 80);
  EXPECT_EQ(day(15, 2).weight(1), 0);
  // Unlike the record marks, the last value is kept for each set separately, here under index 4 of
  // exercise 2.
  EXPECT_EQ(marks(store::mark_last, 2).weight(4), 80);
  EXPECT_EQ(marks(store::mark_last, 2).weight(0), 0);
  EXPECT_EQ(marks(store::mark_last, 1).weight(4), 0);
}

TEST_F(SetCheckTest, FirstValueSetsAllMarksWithoutANotice) {
  // No key is scripted: a notice box would run out of keys.
  ASSERT_EQ(take(kWeightField, 135), 1);
  const records::RecordMarks m = marks_of(kWeightField);
  EXPECT_EQ(m.first, 135);
  EXPECT_EQ(m.highest, 135);
  EXPECT_EQ(m.lowest, 135);
  // The other quantities have no marks yet.
  EXPECT_EQ(marks_of(kRepsField).first, 0);
}

// A record must go beyond its mark, so 150 and 90 are taken silently. A typed 0 empties the day's
// field but does not replace the last value, which went from 120 to 150 to 90.
TEST_F(SetCheckTest, ValuesEqualToTheMarksOrZeroRaiseNoNotice) {
  set_marks(100, 150, 90);
  marks(store::mark_last, 2).set_weight(1, 120);
  EXPECT_EQ(take(kWeightField, 150), 1);
  EXPECT_EQ(take(kWeightField, 90), 1);
  EXPECT_EQ(take(kWeightField, 0), 1);
  EXPECT_EQ(day(15, 2).weight(1), 0);
  EXPECT_EQ(marks(store::mark_last, 2).weight(1), 90);  // 0 keeps the last value
  const records::RecordMarks m = marks_of(kWeightField);
  EXPECT_EQ(m.highest, 150);
  EXPECT_EQ(m.lowest, 90);
}

TEST_F(SetCheckTest, NewHighestIsAskedAboutAndYesTakesIt) {
  // The aerobic check would raise an empty lowest to the new highest; here it has to stay 0.
  set_marks(100, 150, 0);   // a lowest of 0: the new highest does not fill it
  term.push(keys::kEnter);  // YES
  ASSERT_EQ(take(kWeightField, 160), 1);
  EXPECT_TRUE(ever_seen("\"160\" will be the \"HIGHEST\" no. ever recorded in your"));
  // Part of the exact text: two blanks follow "in" for the weight, one for the rest time below.
  EXPECT_TRUE(ever_seen("file for \"WEIGHT LIFTED in  BENCH PRESS\"."));
  EXPECT_TRUE(ever_seen("\"150\" was the \"HIGHEST\" no. previously recorded."));
  const records::RecordMarks m = marks_of(kWeightField);
  EXPECT_EQ(m.first, 100);
  EXPECT_EQ(m.highest, 160);
  EXPECT_EQ(m.lowest, 0);
  EXPECT_EQ(day(15, 2).weight(1), 160);
}

TEST_F(SetCheckTest, NewLowestRestTimeIsShownInTenths) {
  // Marks are kept in tenths: 2.0, 3.0 and 2.0 minutes. The typed 1.5 becomes 15, which is below
  // 20.
  marks(store::mark_first, 2).set_rta(0, 20);
  marks(store::mark_highest, 2).set_rta(0, 30);
  marks(store::mark_lowest, 2).set_rta(0, 20);
  term.push(keys::kEnter);  // YES
  ASSERT_EQ(take(kRtaField, 1.5), 1);
  EXPECT_TRUE(ever_seen("\" 1.5\" will be the \"LOWEST\" no. ever recorded in your"));
  EXPECT_TRUE(ever_seen("file for \"REST TIME AFTER SET in BENCH PRESS\"."));
  EXPECT_EQ(marks_of(kRtaField).lowest, 15);
}

TEST_F(SetCheckTest, NoRefusesTheValueWithoutAnErrorPopup) {
  set_marks(100, 150, 90);
  // The reset has to come before the 120 is stored, or it would wipe it.
  program->pte = store::MonthlyImage{};
  day(15, 2).set_weight(1, 120);
  term.push(keys::kEsc);  // not YES
  EXPECT_EQ(take(kWeightField, 200), 0);
  // An empty message sets this refusal apart from a range error, which leaves a text to show.
  EXPECT_EQ(program->entry_message, std::nullopt);
  EXPECT_EQ(day(15, 2).weight(1), 120);
  // The last value is written after the answer, so a refusal leaves it as it was.
  EXPECT_EQ(marks(store::mark_last, 2).weight(1), 0);
  EXPECT_EQ(marks_of(kWeightField).highest, 150);
  EXPECT_EQ(month(0, 2).days(), 0);
}

TEST_F(SetCheckTest, WithNoticesOffRecordsAreTakenWithoutAsking) {
  set_marks(100, 150, 90);
  program->hilo_notice_off = true;
  EXPECT_EQ(take(kWeightField, 200), 1);
  EXPECT_EQ(take(kWeightField, 50), 1);
  const records::RecordMarks m = marks_of(kWeightField);
  EXPECT_EQ(m.highest, 200);
  EXPECT_EQ(m.lowest, 50);
  EXPECT_EQ(m.first, 100);
}

// The values for Alt+H and Alt+L lie between 90 and 150, where a plain entry would change no mark.
// The override writes its mark directly and is then spent.
TEST_F(SetCheckTest, Overrides) {
  struct Case {
    const char* what;
    int override_key;  // record_override: 1 first, 2 lowest, 3 highest
    std::uint16_t value;
    records::RecordMarks after;
  };
  const Case cases[] = {
      {"Alt+H: a lower highest without a notice", 3, 120, {100, 120, 90}},
      {"Alt+L: a higher lowest without a notice", 2, 95, {100, 150, 95}},
      {"Alt+F: the first mark", 1, 110, {110, 150, 90}},
      {"Alt+L with 0 clears the lowest", 2, 0, {100, 150, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same marks, since the one before it has changed them.
    set_marks(100, 150, 90);
    program->record_override = static_cast<records::RecordOverride>(c.override_key);
    EXPECT_EQ(take(kWeightField, c.value), 1);
    EXPECT_EQ(program->record_override, records::RecordOverride::kNone);
    const records::RecordMarks m = marks_of(kWeightField);
    EXPECT_EQ(m.first, c.after.first);
    EXPECT_EQ(m.highest, c.after.highest);
    EXPECT_EQ(m.lowest, c.after.lowest);
  }
}

TEST_F(SetCheckTest, AnOverrideStaysAfterARefusedNotice) {
  set_marks(100, 150, 90);
  program->record_override =
      records::RecordOverride::kLowest;  // Alt+L, then 200 is a new highest: NO
  term.push(keys::kEsc);
  EXPECT_EQ(take(kWeightField, 200), 0);
  const records::RecordMarks m = marks_of(kWeightField);
  // What stays is the mark written by the override: it is applied before the notice and not undone
  // by NO. The lowest is then 200, above the highest of 150, while the day keeps its old value.
  EXPECT_EQ(m.lowest, 200);
  EXPECT_EQ(m.highest, 150);
  EXPECT_EQ(day(15, 2).weight(1), 0);
}

// The range test comes before the override is applied, so 251 reps neither change a mark nor use
// up Alt+H, which still waits for the next value.
TEST_F(SetCheckTest, ARangeRefusalLeavesTheOverridePending) {
  program->record_override = records::RecordOverride::kHighest;
  EXPECT_EQ(take(kRepsField, 251), 0);
  EXPECT_EQ(program->record_override, records::RecordOverride::kHighest);
  EXPECT_EQ(marks_of(kRepsField).highest, 0);
}

TEST_F(SetCheckTest, FiguresGoToTheMonthBeingEntered) {
  program->hilo_notice_off = true;
  // `actfile` selects the month slot that receives the summary: 10 x 50 = 500 lands in slot 2 and
  // slot 0 stays empty.
  program->actfile = 2;
  ASSERT_EQ(take(kRepsField, 10), 1);
  ASSERT_EQ(take(kWeightField, 50), 1);
  EXPECT_EQ(month(2, 2).days(), 1);
  EXPECT_EQ(month(2, 2).wxr_total(), 500u);
  EXPECT_EQ(month(0, 2).days(), 0);
}

}  // namespace
}  // namespace norbix::testing
