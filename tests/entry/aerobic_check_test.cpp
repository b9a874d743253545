/*
 * Puts a typed number where the entry form would leave it, runs the field check, and compares
 * everything the check can change: the return value (1 taken, 0 refused), the message, the day
 * record, the record marks and the month figures. The fixture works on list row 2 and the 15th
 * unless a test moves it, so most results are read back from there. A value that would set a new
 * record opens a notice box that reads a key, so a test must script that key, turn the notices off
 * or leave the first mark at zero. The help tests at the end reuse the same state but draw into
 * the window and read two screen rows back.
 */
#include "entry/aerobic_check.h"

#include <gtest/gtest.h>

#include "entry/aerobic_fixture.h"
#include "entry/record_notice.h"
#include "kit/form.h"

namespace norbix::testing {
namespace {

using namespace aerobic;

class AerobicCheckTest : public AerobicFixture {
 protected:
  // The state member is built before this body runs, so the body can fill it in. The list triples
  // are row, exercise number and name, so row 2 is ROWING with number 3.
  AerobicCheckTest() {
    set_list({{0, 1, "WALKING"}, {1, 2, "STAIR CLIMBER"}, {2, 3, "ROWING"}});
    state.main_window = open_aerobic_window();
    state.row = 2;
    // Counts from zero: 14 is the 15th, which the tests read back as day_value(15, ...).
    state.day_index = 14;
  }

  // Leaves field `column` with `typed` in it, as the form engine does: the
  // typed number goes to the field's binding, then the check runs.
  int take(int column, double typed) {
    // DS and INT have a decimal place and are bound to buffers of their own; the check turns these
    // into tenths in values, so 12.3 typed ends as 123. The other columns go straight into values
    // as whole numbers.
    if (column == kDs) {
      state.ds_buffer = typed;
    } else if (column == kInt) {
      state.int_buffer = typed;
    } else {
      state.values[static_cast<std::size_t>(column)] = static_cast<std::uint16_t>(typed);
    }
    return check_aerobic_field(state, column);
  }
  // Takes the day as a calendar number from 1. The day stays set afterwards, so a later plain
  // take() works on it too.
  int take_on_day(int d, int column, double typed) {
    state.day_index = d - 1;
    return take(column, typed);
  }
  // Reads the form state's copy of the marks, while marks() in the tests reads the master image;
  // checking both shows that the two agree.
  records::RecordMarks records(int column) const {
    const auto c = static_cast<std::size_t>(column);
    return {state.first[c], state.highest[c], state.lowest[c]};
  }
  // Fills the form state and the master image alike. Values are as stored, so for DS a mark of 30
  // means 3.0.
  void set_records(int column, std::uint16_t first, std::uint16_t highest, std::uint16_t lowest) {
    const auto c = static_cast<std::size_t>(column);
    state.first[c] = first;
    state.highest[c] = highest;
    state.lowest[c] = lowest;
    // The marks the check reads and writes are the image's.
    set_value(store::aerobic_marks(program->pty, store::mark_first, 2), column, first);
    set_value(store::aerobic_marks(program->pty, store::mark_highest, 2), column, highest);
    set_value(store::aerobic_marks(program->pty, store::mark_lowest, 2), column, lowest);
  }

  AerobicForm state{*program};
};

// The number typed and the number stored differ for DS and INT, which are kept in tenths: 12.3 is
// stored as 123. A refused case expects 0, because each case starts from a blank day.
struct RangeCase {
  const char* what;
  int column;
  double typed;
  int accepted;
  const char* message;   // entry_message afterwards
  std::uint16_t stored;  // in the day record
};

TEST_F(AerobicCheckTest, RangeOfEachColumn) {
  // A text that no case expects from the check itself, so finding it afterwards proves that an
  // accepted value leaves the message alone.
  const char* untouched = "To large a no. entered!";
  // The cases sit on both sides of each limit, such as 250 and 251 or 6500.0 and 6500.1. Zero is
  // accepted even where the message says 1 thru 250, since it stands for nothing entered.
  const RangeCase cases[] = {
      {"THR 251", kThr, 251, 0, "Only 1 thru 250 allowed!", 0},
      {"THR 0 means nothing entered", kThr, 0, 1, untouched, 0},
      {"THR 250", kThr, 250, 1, untouched, 250},
      {"DS 12.3 in tenths", kDs, 12.3, 1, untouched, 123},
      {"DS 99.9", kDs, 99.9, 1, untouched, 999},
      {"DS 0.0", kDs, 0.0, 1, untouched, 0},
      {"NU 251", kNu, 251, 0, "Only 1 thru 250 allowed!", 0},
      {"TIME 251", kTime, 251, 0, "Only 1 thru 250 allowed!", 0},
      {"TIME 45", kTime, 45, 1, untouched, 45},
      {"INT 6500.0", kInt, 6500.0, 1, untouched, 65000},
      {"INT 6500.1", kInt, 6500.1, 0, "Only 0 thru 6500.0 allowed!", 0},
      {"INT 12.3", kInt, 12.3, 1, untouched, 123},
      {"EL 99", kEl, 99, 1, untouched, 99},
      {"EL 100", kEl, 100, 0, "Only 1 thru 99 allowed!", 0},
      {"CAL 9999", kCal, 9999, 1, untouched, 9999},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    program->pte = store::MonthlyImage{};
    program->entry_message = untouched;
    state.values = {};
    program->pty = master_starting("03/05/91");  // no marks: no notice
    // Assigning pty replaces the whole master image, exercise list included, so the list has to be
    // set again after it.
    set_list({{0, 1, "WALKING"}, {1, 2, "STAIR CLIMBER"}, {2, 3, "ROWING"}});
    EXPECT_EQ(take(c.column, c.typed), c.accepted);
    EXPECT_EQ(program->entry_message, c.message);
    EXPECT_EQ(day_value(15, 2, c.column), c.stored);
  }
}

// In tenths 9999.9 would be 99999, more than the 65535 a 16-bit value holds. The check first cuts
// the buffer to 6550.0 (65500 tenths), which fits but is still above 6500.0, so the range test
// refuses it.
TEST_F(AerobicCheckTest, HugeIntensityIsCappedThenRefused) {
  EXPECT_EQ(take(kInt, 9999.9), 0);
  EXPECT_EQ(state.int_buffer, 6550.0);
  EXPECT_EQ(program->entry_message, "Only 0 thru 6500.0 allowed!");
  EXPECT_EQ(day_value(15, 2, kInt), 0);
  EXPECT_EQ(month(0, 2).int_count(), 0);
}

// Both buffers are converted on each take, but only the column taken is tested for range: THR 20
// is accepted here although INT holds a number that would be refused in its own turn.
TEST_F(AerobicCheckTest, BuffersBecomeTenthsWhicheverColumnIsTaken) {
  state.ds_buffer = 3.5;
  state.int_buffer = 9999.9;
  EXPECT_EQ(take(kThr, 20), 1);
  EXPECT_EQ(state.values[kDs], 35);
  EXPECT_EQ(state.values[kInt], 65500);
  EXPECT_EQ(state.int_buffer, 6550.0);
}

TEST_F(AerobicCheckTest, AcceptedValueIsStoredKeptAndCounted) {
  program->hilo_notice_off = true;
  // With no marks yet, one value becomes first, highest, lowest and last at once.
  ASSERT_EQ(take_on_day(15, kCal, 300), 1);
  EXPECT_EQ(day_value(15, 2, kCal), 300);
  EXPECT_EQ(marks(store::mark_last, 2).cal(), 300);
  EXPECT_EQ(records(kCal).first, 300);
  EXPECT_EQ(records(kCal).highest, 300);
  EXPECT_EQ(records(kCal).lowest, 300);
  EXPECT_EQ(month(0, 2).cal_count(), 1);
  EXPECT_EQ(month(0, 2).cal_total(), 300u);
  EXPECT_EQ(month(0, 2).cal_avg(), 300);

  // Day 3 is entered after day 15, which shows that first and last follow the order of entry and
  // not the calendar: 300 stays the first value and 251 becomes the last.
  ASSERT_EQ(take_on_day(3, kCal, 251), 1);
  EXPECT_EQ(month(0, 2).cal_count(), 2);
  EXPECT_EQ(month(0, 2).cal_total(), 551u);
  EXPECT_EQ(month(0, 2).cal_avg(), 275);  // 275.5, fraction dropped
  EXPECT_EQ(marks(store::mark_last, 2).cal(), 251);
  EXPECT_EQ(records(kCal).first, 300);
  EXPECT_EQ(records(kCal).lowest, 251);

  // Only the column taken is worked out; the other exercises stay as they were.
  EXPECT_EQ(month(0, 2).thr_count(), 0);
  EXPECT_EQ(month(0, 1).cal_count(), 0);
  // The marks are in the master image at once, so a save at any moment
  // writes them with the value.
  EXPECT_EQ(marks(store::mark_highest, 2).cal(), 300);
  EXPECT_EQ(marks(store::mark_lowest, 2).cal(), 251);
}

TEST_F(AerobicCheckTest, ClearingAColumnLowersTheCountAndKeepsTheLastValue) {
  program->hilo_notice_off = true;
  ASSERT_EQ(take_on_day(10, kThr, 30), 1);
  ASSERT_EQ(take_on_day(15, kThr, 40), 1);
  ASSERT_EQ(month(0, 2).thr_count(), 2);

  // A zero clears the day and leaves the month figures with day 10 alone, but it is not taken as a
  // value: the last mark stays 40 and the lowest stays 30 instead of dropping to 0.
  ASSERT_EQ(take_on_day(15, kThr, 0), 1);
  EXPECT_EQ(day_value(15, 2, kThr), 0);
  EXPECT_EQ(month(0, 2).thr_count(), 1);
  EXPECT_EQ(month(0, 2).thr_total(), 30);
  EXPECT_EQ(month(0, 2).thr_avg(), 30);
  EXPECT_EQ(marks(store::mark_last, 2).thr(), 40);
  EXPECT_EQ(records(kThr).lowest, 30);

  // With no day left the average must come out as 0, not as a division by the zero count.
  ASSERT_EQ(take_on_day(10, kThr, 0), 1);
  EXPECT_EQ(month(0, 2).thr_count(), 0);
  EXPECT_EQ(month(0, 2).thr_total(), 0);
  EXPECT_EQ(month(0, 2).thr_avg(), 0);
}

// Totals are kept in tenths for INT: 125 + 65000 = 65125, and half of that, 32562.5, loses its
// fraction. EL averages 25 / 2 = 12 in the same way.
TEST_F(AerobicCheckTest, IntensityAndElevationKeepMonthTotals) {
  program->hilo_notice_off = true;
  ASSERT_EQ(take_on_day(1, kInt, 12.5), 1);
  ASSERT_EQ(take_on_day(2, kInt, 6500.0), 1);
  ASSERT_EQ(take_on_day(1, kEl, 10), 1);
  ASSERT_EQ(take_on_day(2, kEl, 15), 1);
  EXPECT_EQ(month(0, 2).int_count(), 2);
  EXPECT_EQ(month(0, 2).int_total(), 65125u);
  EXPECT_EQ(month(0, 2).int_avg(), 32562);
  EXPECT_EQ(month(0, 2).el_count(), 2);
  EXPECT_EQ(month(0, 2).el_total(), 25);
  EXPECT_EQ(month(0, 2).el_avg(), 12);
}

TEST_F(AerobicCheckTest, MonthFiguresCountTheDaysOfTheMonthOnly) {
  struct Case {
    const char* what;
    std::int16_t days_in_month;  // as the master file holds it
    int count;                   // days 1, 29, 30 and 31 hold values
  };
  // Too large a month length is held to the 31 days there are, and zero or a negative one still
  // counts day 1, so a damaged file cannot send the sum outside the day records.
  const Case cases[] = {
      {"a 31-day month", 31, 4},
      {"February", 29, 2},
      {"a damaged file: too many days", 200, 4},
      {"a damaged file: no days", 0, 1},
      {"a damaged file: negative", -7, 1},
  };
  program->hilo_notice_off = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store::month_summary(program->pty, 0).set_days_in_month(c.days_in_month);
    // These days are written directly, without the check. Taking day 1 then has to find them,
    // which shows that the figures are summed afresh from the day records and not adjusted by the
    // one value taken.
    for (int d : {29, 30, 31}) aerobic::set_value(day(d, 2), kNu, 10);
    ASSERT_EQ(take_on_day(1, kNu, 10), 1);
    EXPECT_EQ(month(0, 2).nu_count(), c.count);
    EXPECT_EQ(month(0, 2).nu_total(), 10 * c.count);
  }
}

TEST_F(AerobicCheckTest, FiguresGoToTheMonthBeingEntered) {
  program->hilo_notice_off = true;
  // Selects the third month summary, as actfile counts from zero; the first one must stay
  // untouched.
  program->actfile = 2;
  ASSERT_EQ(take(kTime, 50), 1);
  EXPECT_EQ(month(2, 2).time_count(), 1);
  EXPECT_EQ(month(2, 2).time_total(), 50u);
  EXPECT_EQ(month(0, 2).time_count(), 0);
}

TEST_F(AerobicCheckTest, NewHighestIsAskedAboutAndNoRefusesIt) {
  // In tenths: first 2.0, highest 3.0, lowest 2.0. The 3.5 typed becomes 35, above 30, so the
  // notice asks.
  set_records(kDs, 20, 30, 20);
  term.push(keys::kEsc);  // the notice box: not YES
  EXPECT_EQ(take(kDs, 3.5), 0);
  EXPECT_TRUE(ever_shown("\" 3.5\" will be the \"HIGHEST\" no. ever recorded in your"));
  EXPECT_TRUE(ever_shown("file for \"distance in  ROWING\"."));
  // Answering no leaves no message behind, unlike a range refusal, which sets one.
  EXPECT_EQ(program->entry_message, std::nullopt);
  EXPECT_EQ(records(kDs).highest, 30);
  EXPECT_EQ(day_value(15, 2, kDs), 0);
  EXPECT_EQ(marks(store::mark_last, 2).ds(), 0);
  EXPECT_EQ(month(0, 2).ds_count(), 0);
}

TEST_F(AerobicCheckTest, YesTakesTheNewRecord) {
  // The 10 typed is under the lowest mark of 20, so the box asks about the other end; a yes moves
  // that mark alone.
  set_records(kThr, 20, 30, 20);
  term.push(keys::kEnter);  // YES
  EXPECT_EQ(take(kThr, 10), 1);
  EXPECT_TRUE(ever_shown("\"10\" will be the \"LOWEST\" no. ever recorded in your"));
  EXPECT_EQ(records(kThr).lowest, 10);
  EXPECT_EQ(records(kThr).highest, 30);
  EXPECT_EQ(day_value(15, 2, kThr), 10);
}

TEST_F(AerobicCheckTest, NoNoticeWithoutFirstValueOrWithNoticesOff) {
  // No key is scripted: a notice box would run out of keys.
  set_records(kThr, 0, 30, 20);
  EXPECT_EQ(take(kThr, 40), 1);
  EXPECT_EQ(records(kThr).first, 40);
  EXPECT_EQ(records(kThr).highest, 40);

  program->hilo_notice_off = true;
  // The first mark is now 40 and 50 beats the highest, so here it is the switch alone that keeps
  // the box from opening.
  EXPECT_EQ(take(kThr, 50), 1);
  EXPECT_EQ(records(kThr).highest, 50);
  EXPECT_EQ(records(kThr).first, 40);
}

TEST_F(AerobicCheckTest, OverrideSetsTheRecordWithoutNotice) {
  // 500 lies between the marks and would change neither by itself. The override lowers the highest
  // from 900 to 500 and is then used up, so it applies to one value.
  set_records(kCal, 200, 900, 200);
  program->record_override = records::RecordOverride::kHighest;  // Alt+H
  EXPECT_EQ(take(kCal, 500), 1);
  EXPECT_EQ(records(kCal).highest, 500);
  EXPECT_EQ(records(kCal).lowest, 200);
  EXPECT_EQ(program->record_override, records::RecordOverride::kNone);
}

// The range test comes before the override is applied, so after a refusal the override still waits
// for the corrected number.
TEST_F(AerobicCheckTest, RangeRefusalLeavesTheOverridePending) {
  program->record_override = records::RecordOverride::kLowest;  // Alt+L
  EXPECT_EQ(take(kThr, 251), 0);
  EXPECT_EQ(program->record_override, records::RecordOverride::kLowest);
  EXPECT_EQ(records(kThr).lowest, 0);
}

// The override is applied before the notice is asked: first becomes 40, then 40 beats the highest
// of 30 and the no refuses the value. The day and the highest mark stay as they were, the first
// mark does not go back.
TEST_F(AerobicCheckTest, OverrideStaysAppliedAfterNo) {
  set_records(kThr, 20, 30, 20);
  program->record_override =
      records::RecordOverride::kFirst;  // Alt+F, then a new highest is refused
  term.push(keys::kEsc);
  EXPECT_EQ(take(kThr, 40), 0);
  EXPECT_EQ(records(kThr).first, 40);
  EXPECT_EQ(records(kThr).highest, 30);
  EXPECT_EQ(day_value(15, 2, kThr), 0);
}

// ---- help lines ----

class AerobicHelpTest : public AerobicCheckTest {
 protected:
  // Help rows 2 and 3 of the main window as the screen shows them.
  Lines help_for(int field) {
    Form form(kit, state.main_window);
    form.set_current_field(field);
    EXPECT_EQ(show_aerobic_help(state, form), 1);
    // Read after the call, because showing the help can itself move the form to another field.
    current = form.current_field();
    return screen_rows(kit.compose(), 3, 4, 2, 76);
  }
  int current = -1;
};

// The age comes from the entry date and compares months only: March 1990 is before the birth
// month, so 90 - 60 - 1 = 29. The figures fit 220 less the age, with 75% of it as typical and 70%
// to 80% as the range, fractions dropped: 191 gives 143, 133 and 152. A year of 26 is read as
// 2026, giving 66.
TEST_F(AerobicHelpTest, HeartRatesForTheAgeOnTheEntryDate) {
  struct Case {
    const char* what;
    int month, day, year;
    Lines lines;
  };
  const Case cases[] = {
      {"born 05/60, entering 03/15/90: age 29",
       3,
       15,
       90,
       {"  THR = Time at Target Heart Rate. For age 29 THR is typically 143, with    ",
        "  a MAX Heart Rate of 191, and a Heart Rate Range of 133 to 152.            "}},
      {"entering 05/01/90: the day is not compared",
       5,
       1,
       90,
       {"  THR = Time at Target Heart Rate. For age 30 THR is typically 142, with    ",
        "  a MAX Heart Rate of 190, and a Heart Rate Range of 133 to 152.            "}},
      {"entering in 26: across the century",
       6,
       1,
       26,
       {"  THR = Time at Target Heart Rate. For age 66 THR is typically 115, with    ",
        "  a MAX Heart Rate of 154, and a Heart Rate Range of 107 to 123.            "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_entry_date(c.month, c.day, c.year);
    EXPECT_EQ(help_for(kThr), c.lines);
  }
}

TEST_F(AerobicHelpTest, FixedLinesOfTheOtherColumns) {
  const std::string blank(76, ' ');
  EXPECT_EQ(help_for(kDs),
            (Lines{"            DS =  Units of distance. In (.1) tenths of miles.               ",
                   blank}));
  EXPECT_EQ(help_for(kNu),
            (Lines{"                      NU =  No. of times exercise performed.                ",
                   blank}));
  EXPECT_EQ(help_for(kTime),
            (Lines{"               TIME = Time spent performing exercise in minutes.            ",
                   blank}));
  EXPECT_EQ(
      help_for(kInt),
      (Lines{"            INT =  Intensity level this exercise was performed at.          ",
             "   Examples: ML/MIN (VO2), KCAL/MIN (calories), WATTS, METS, or whatever.   "}));
  // INT has just filled both rows, so the blank second row here shows that a one-line text also
  // wipes what stood below it.
  EXPECT_EQ(help_for(kEl),
            (Lines{"     %EL = Percent (1 - 99) of elevation, used for treadmills, stairs, etc. ",
                   blank}));
  EXPECT_EQ(help_for(kCal),
            (Lines{"                         CAL = Total calories expended.                     ",
                   blank}));
}

TEST_F(AerobicHelpTest, WrittenInColourFiveUnderTheTitle) {
  help_for(kInt);
  const ScreenBuffer& s = kit.compose();
  // The text takes columns 2 to 77, 76 cells; the cells at 1 and 78 prove that the colour stops at
  // its edges.
  for (int row : {3, 4}) {
    EXPECT_EQ(s.attr_at(row, 1), kit.attr_of(1)) << row;
    EXPECT_EQ(s.attr_at(row, 2), kit.attr_of(5)) << row;
    EXPECT_EQ(s.attr_at(row, 77), kit.attr_of(5)) << row;
    EXPECT_EQ(s.attr_at(row, 78), kit.attr_of(1)) << row;
  }
}

TEST_F(AerobicHelpTest, ARowEnteredByAMoveResumesInTheColumnLeft) {
  // After a row move the help asked for THR switches the form to the remembered column and shows
  // that column's text, so moving down from INT lands in INT.
  state.resume_field = kInt;
  state.row_move = kRowNext;
  EXPECT_EQ(help_for(kThr)[0],
            "            INT =  Intensity level this exercise was performed at.          ");
  EXPECT_EQ(current, kInt);

  state.row_move = kRowStay;  // a field change inside the row
  help_for(kCal);
  EXPECT_EQ(current, kCal);
}

}  // namespace
}  // namespace norbix::testing
