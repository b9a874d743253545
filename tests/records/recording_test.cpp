// Recording a value: the check changes nothing and says refuse, ask or
// accept; commit brings the day, the marks, the last value and the month
// figures up to date in one call; decline keeps only what a NO keeps.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "records/aerobic_recording.h"
#include "records/physical_recording.h"
#include "records/set_recording.h"
#include "store/create.h"

namespace norbix::records {
namespace {

// The images live on the heap and are made before the constructor body runs, so the body can
// assign to *pty. An EntryDay from day() works on these same images, which is why a commit through
// a temporary one shows up in pty and pte; the Images object must outlive it.
struct Images {
  Images() {
    store::NewUser user;
    user.first_name = "ANN";
    user.last_name = "COOK";
    user.birth_date_text = "05/10/60";
    user.start_date_text = "03/05/91";
    *pty = store::create_master_image(user).value();
  }
  EntryDay day(int d = 14) { return {*pty, *pte, 0, d}; }
  std::unique_ptr<store::MasterImage> pty = std::make_unique<store::MasterImage>();
  std::unique_ptr<store::MonthlyImage> pte = std::make_unique<store::MonthlyImage>();
};

// notices_on keeps its default, with which a new record is asked about; a test that wants silence
// sets it afterwards.
ValueToRecord typed(std::uint16_t v, RecordOverride o = RecordOverride::kNone) {
  ValueToRecord r;
  r.value = v;
  r.override = o;
  return r;
}

// WALKING THR (row 0, column 0) with first 10, highest 17, lowest 10.
void aerobic_marks(Images& im) {
  // The last value is left at 0, so a test can tell whether a step wrote it.
  store::aerobic_marks(*im.pty, store::mark_first, 0).set_thr(10);
  store::aerobic_marks(*im.pty, store::mark_highest, 0).set_thr(17);
  store::aerobic_marks(*im.pty, store::mark_lowest, 0).set_thr(10);
}

TEST(AerobicRecordingTest, VerdictsAndWhatEachStepWrites) {
  // previous is the mark that the value would beat, or 0 when nothing is asked. kept holds the
  // marks after a NO, accepted those after a YES. For 5 against a lowest of 10, previous is 10,
  // kept stays {10, 17, 10} and accepted is {10, 17, 5}.
  struct Case {
    const char* what;
    std::uint16_t value;
    RecordOverride override;
    bool notices;
    Verdict verdict;
    std::uint16_t previous;
    RecordMarks kept, accepted;
  };
  // Alt+H settles the highest before any question, so 20 stands in kept as well and survives a NO.
  // It does not lift the limit: 251 is refused in spite of it.
  const Case cases[] = {
      {"a new highest",
       20,
       RecordOverride::kNone,
       true,
       Verdict::kAsk,
       17,
       {10, 17, 10},
       {10, 20, 10}},
      {"a new lowest",
       5,
       RecordOverride::kNone,
       true,
       Verdict::kAsk,
       10,
       {10, 17, 10},
       {10, 17, 5}},
      {"notices off",
       20,
       RecordOverride::kNone,
       false,
       Verdict::kAccept,
       0,
       {10, 17, 10},
       {10, 20, 10}},
      {"Alt+H first",
       20,
       RecordOverride::kHighest,
       true,
       Verdict::kAccept,
       0,
       {10, 20, 10},
       {10, 20, 10}},
      {"in between",
       12,
       RecordOverride::kNone,
       true,
       Verdict::kAccept,
       0,
       {10, 17, 10},
       {10, 17, 10}},
      {"too large", 251, RecordOverride::kHighest, true, Verdict::kRefuse, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Images im;
    aerobic_marks(im);
    const store::MasterImage pty_before = *im.pty;
    ValueToRecord v = typed(c.value, c.override);
    v.notices_on = c.notices;
    const Recording r = check_aerobic_value(im.day(), 0, aerobic::kThr, v);
    EXPECT_EQ(im.pty->bytes, pty_before.bytes) << "the check changed the master image";
    EXPECT_EQ(r.verdict, c.verdict);
    if (c.verdict == Verdict::kRefuse) {
      EXPECT_STREQ(r.refusal, "Only 1 thru 250 allowed!");
      // A refused value has nothing to commit or decline, so its marks are not looked at.
      continue;
    }
    EXPECT_EQ(r.previous, c.previous);
    EXPECT_EQ((std::array{r.kept.first, r.kept.highest, r.kept.lowest}),
              (std::array{c.kept.first, c.kept.highest, c.kept.lowest}));
    EXPECT_EQ((std::array{r.accepted.first, r.accepted.highest, r.accepted.lowest}),
              (std::array{c.accepted.first, c.accepted.highest, c.accepted.lowest}));

    // A second pair of images with the same marks, because a decline can write to the master image
    // and the commit below must start from the state that was checked.
    Images declined;
    aerobic_marks(declined);
    decline_aerobic_value(declined.day(), 0, aerobic::kThr, r);
    EXPECT_EQ(store::aerobic_marks(*declined.pty, store::mark_highest, 0).thr(), c.kept.highest);
    // After a NO neither the day nor the last value holds the number, even where the override has
    // already moved the highest.
    EXPECT_EQ(store::day_record(*declined.pte, 14).aerobic(0).thr(), 0);
    EXPECT_EQ(store::aerobic_marks(*declined.pty, store::mark_last, 0).thr(), 0);

    commit_aerobic_value(im.day(), 0, aerobic::kThr, r);
    EXPECT_EQ(store::day_record(*im.pte, 14).aerobic(0).thr(), c.value);
    EXPECT_EQ(store::aerobic_marks(*im.pty, store::mark_highest, 0).thr(), c.accepted.highest);
    EXPECT_EQ(store::aerobic_marks(*im.pty, store::mark_last, 0).thr(), c.value);
    // One day of the month has a value, so the count is 1 and the average is the value itself.
    EXPECT_EQ(store::month_summary(*im.pty, 0).aerobic(0).thr_count(), 1);
    EXPECT_EQ(store::month_summary(*im.pty, 0).aerobic(0).thr_avg(), c.value);
  }
}

TEST(PhysicalRecordingTest, AFirstValueAndAnOverrideStayAfterANoTheValueDoesNot) {
  Images im;
  // Alt+L with weight 150 and no marks yet: the first value ever, no question.
  Recording r = check_physical_value(im.day(), 0, typed(150, RecordOverride::kLowest));
  EXPECT_EQ(r.verdict, Verdict::kAccept);
  commit_physical_value(im.day(), 0, r);
  EXPECT_EQ(store::physical_marks(*im.pty, store::mark_first).value(0), 150);
  EXPECT_EQ(store::month_summary(*im.pty, 0).physical_summary(0), 150);

  // 190 on another day: HIGHEST is asked; NO keeps the marks and the day.
  r = check_physical_value(im.day(3), 0, typed(190));
  EXPECT_EQ(r.verdict, Verdict::kAsk);
  EXPECT_EQ(r.kind, RecordKind::kHighest);
  EXPECT_EQ(r.previous, 150);
  decline_physical_value(im.day(3), 0, r);
  EXPECT_EQ(store::day_record(*im.pte, 3).physical(0), 0);
  // The first value became the highest too, although Alt+L was pressed; that is the 150 which 190
  // had to beat.
  EXPECT_EQ(store::physical_marks(*im.pty, store::mark_highest).value(0), 150);
  EXPECT_EQ(store::physical_marks(*im.pty, store::mark_last).value(0), 150);

  // YES: the day, the highest, the last value and the average at once.
  commit_physical_value(im.day(3), 0, r);
  EXPECT_EQ(store::day_record(*im.pte, 3).physical(0), 190);
  EXPECT_EQ(store::physical_marks(*im.pty, store::mark_highest).value(0), 190);
  EXPECT_EQ(store::physical_marks(*im.pty, store::mark_last).value(0), 190);
  // Days 14 and 3 give (150 + 190) / 2 = 170.
  EXPECT_EQ(store::month_summary(*im.pty, 0).physical_summary(0), 170);

  // The day's values replaced together keep the averages true.
  PhysicalDay values = physical_day(im.day(3));
  values[0] = 0;
  values[1] = 22;
  set_physical_day(im.day(3), values);
  // A 0 is no value: day 3 drops out of the average, which returns to 150 from day 14. Counting it
  // as a day would give 75.
  EXPECT_EQ(store::month_summary(*im.pty, 0).physical_summary(0), 150);
  EXPECT_EQ(store::month_summary(*im.pty, 0).physical_summary(1), 22);
}

TEST(SetRecordingTest, ACommittedSetHasItsDayTotalsAndMonthAtOnce) {
  Images im;
  // Three separate commits build up one set, at index 1. None of them asks, since each quantity is
  // recorded for the first time.
  for (const auto& [q, v] : {std::pair{SetQuantity::kReps, std::uint16_t{10}},
                             std::pair{SetQuantity::kWeight, std::uint16_t{135}},
                             std::pair{SetQuantity::kRest, std::uint16_t{15}}}) {
    const Recording r = check_set_value(im.day(), 0, 1, q, typed(v));
    ASSERT_EQ(r.verdict, Verdict::kAccept);
    commit_set_value(im.day(), 0, 1, q, r);
  }
  const store::ConstBodybuildingEntry day = store::day_record(*im.pte, 14).bodybuilding(0);
  // 10 reps times 135. The three commits still make one set and one day, so the totals are not
  // added up once per commit.
  EXPECT_EQ(day.wxr(), 1350u);
  EXPECT_EQ(day.sets(), 1);
  EXPECT_EQ(store::month_summary(*im.pty, 0).bodybuilding(0).wxr_total(), 1350u);
  EXPECT_EQ(store::month_summary(*im.pty, 0).bodybuilding(0).days(), 1);
  EXPECT_EQ(store::bodybuilding_marks(*im.pty, store::mark_last, 0).weight(1), 135);
  // The last value is kept under the index of its set, but the highest weight is found at index 0
  // although set 1 was recorded.
  EXPECT_EQ(store::bodybuilding_marks(*im.pty, store::mark_highest, 0).weight(0), 135);

  // A heavier weight is asked about; too heavy is refused with its words.
  EXPECT_EQ(check_set_value(im.day(), 0, 2, SetQuantity::kWeight, typed(200)).verdict,
            Verdict::kAsk);
  const Recording refused = check_set_value(im.day(), 0, 2, SetQuantity::kWeight, typed(2001));
  EXPECT_EQ(refused.verdict, Verdict::kRefuse);
  EXPECT_STREQ(refused.refusal, "Only 1 thru 2000 allowed!");
  // Rest is counted in tenths: 251 is 25.1, one step over the limit, and the 15 recorded above is
  // 1.5.
  EXPECT_STREQ(check_set_value(im.day(), 0, 2, SetQuantity::kRest, typed(251)).refusal,
               "Only .1 thru 25.0 allowed!");
}

TEST(PreloadTest, APreloadedRowOrTakenSetsCountInTheMonthAtOnce) {
  Images im;
  store::aerobic_marks(*im.pty, store::mark_last, 1).set_cal(300);
  preload_aerobic_row(im.day(), 1);
  EXPECT_EQ(store::day_record(*im.pte, 14).aerobic(1).cal(), 300);
  EXPECT_EQ(store::month_summary(*im.pty, 0).aerobic(1).cal_total(), 300u);

  // The sets a preload offers are the last values; the day holds them only
  // once they are taken.
  const store::BodybuildingEntry last = store::bodybuilding_marks(*im.pty, store::mark_last, 2);
  last.set_reps(0, 8);
  last.set_weight(0, 100);
  last.set_rta(1, 15);
  const ExerciseSets offered = last_sets(*im.pty, 2);
  // The values stand in the order reps, weight, rest.
  EXPECT_EQ(offered[0], (SetValues{8, 100, 0}));
  EXPECT_EQ(offered[1], (SetValues{0, 0, 15}));
  // Reading the last values must leave the day empty until set_day_sets is called.
  EXPECT_EQ(day_sets(im.day(), 2), ExerciseSets{});
  set_day_sets(im.day(), 2, offered);
  EXPECT_EQ(day_sets(im.day(), 2), offered);
  // 8 times 100; set 1 has a rest but no reps or weight and adds nothing.
  EXPECT_EQ(store::day_record(*im.pte, 14).bodybuilding(2).wxr(), 800u);
  // The 0 rest of set 0 is left out, otherwise the average of 0 and 15 would fall below 15.
  EXPECT_EQ(store::day_record(*im.pte, 14).bodybuilding(2).rta_avg(), 15);
  EXPECT_EQ(store::month_summary(*im.pty, 0).bodybuilding(2).wxr_total(), 800u);
}

}  // namespace
}  // namespace norbix::records
