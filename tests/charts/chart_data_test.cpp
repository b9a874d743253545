// The numbers behind the charts: the span of recorded data, the daily table
// read from the monthly files, the series with their limits and legends,
// and the pie averages.
#include "charts/chart_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "charts/analysis_fixture.h"
#include "screen/keys.h"

namespace norbix::testing {
namespace {

using charts::compute_span;
using charts::fill_series;
using charts::prepare_chart;
using charts::prepare_pie;
using charts::read_daily_values;
using records::chart_period_count;

// What an unassigned slot's legend holds: 72 spaces, not an empty string.
const std::string kBlankLegend(72, ' ');

// Chart numbers count from 1 in assign() but from 0 in chart_index and daily_values, so chart 1
// here is index 0 there.
class ChartData : public AnalysisTest {
 protected:
  // Monthly values of physical value `item` in month summaries 0, 1, ...
  void monthly_physical(int item, const std::vector<int>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      month(static_cast<int>(k))
          .set_physical_summary(static_cast<std::size_t>(item),
                                static_cast<std::uint16_t>(values[k]));
    }
  }
  // Chart 1 over `points` months (or days) of `kind`, prepared for drawing.
  void prepare(int kind, int points, int graphics = 1) {
    // Sets the inputs prepare_chart reads from the state. The number of series is not among them,
    // as prepare_chart works it out from the assigned slots.
    state->chart_index = 0;
    state->period_kind = kind;
    state->period_count = points;
    state->graphics_charts = graphics;
    prepare_chart(*program, *state);
  }
  // Copies the first `points` values of slot s, as prepare_chart or fill_series left them.
  // `points` must not exceed the row's length.
  std::vector<double> series(int s, int points) const {
    const auto& row = state->series_values[static_cast<std::size_t>(s)];
    return std::vector<double>(row.begin(), row.begin() + points);
  }
};

// ---- The span and the point counts ----

TEST_F(ChartData, PointCountsFollowTheSpanSinceTheStartDate) {
  // months and days are the span itself, which may be negative; the last five fields are the point
  // counts derived from it for each kind of chart and pie.
  struct Case {
    const char* start;
    int month, day, year;  // today
    int months, days;
    int monthly, days30, days60, pie30, pie_year;
  };
  // The start day itself counts: 25 - 10 + 1 = 16, and 10 - 20 + 1 = -9 when today lies before it.
  // Spans stop at 24 months and 60 days. The monthly count is one more than the months, up to 24,
  // because the current month counts too: 2 months give 3 points.
  const Case cases[] = {
      // Started on the 10th of this month, today the 25th: 16 days.
      {"01/10/90", 1, 25, 90, 0, 16, 1, 16, 16, 16, 1},
      {"11/05/89", 1, 25, 90, 2, 60, 3, 30, 60, 30, 3},
      // Today before the start day: a negative span counts as the maximum.
      {"01/20/90", 1, 10, 90, 0, -9, 1, 30, 60, 30, 1},
      {"06/15/85", 1, 25, 90, 24, 60, 24, 30, 60, 30, 12},
      // Two-digit years compare as plain numbers: 00 lies before 99.
      {"12/31/99", 1, 1, 0, 0, -29, 1, 30, 60, 30, 1},
      // A start date that does not read as a date gives the full span.
      {"garbage", 1, 25, 90, 24, 60, 24, 30, 60, 30, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    store::master_fields(program->pty).set_start_date_text(c.start);
    set_today(c.month, c.day, c.year);
    // A fresh state for each case, so that no span or count is carried over from the case before.
    charts::PictureState s;
    compute_span(*program, s);
    EXPECT_EQ(s.span_months, c.months);
    EXPECT_EQ(s.span_days, c.days);
    // Sets both period fields, then display_kind picks the function: 1 asks for the pie count, 0
    // for the chart count. The field the chosen function has no use for is passed as 0.
    const auto count = [&s](int display_kind, int period_kind, int pie_period) {
      s.period_kind = period_kind;
      s.pie_period = pie_period;
      return display_kind == 1 ? records::pie_period_count(s) : records::chart_period_count(s);
    };
    EXPECT_EQ(count(0, records::kMonthlyAvg, 0), c.monthly);
    EXPECT_EQ(count(0, records::kMonthlyTot, 0), c.monthly);
    EXPECT_EQ(count(0, records::k30Days, 0), c.days30);
    EXPECT_EQ(count(0, records::k60Days, 0), c.days60);
    EXPECT_EQ(count(1, 0, 0), c.pie30);
    EXPECT_EQ(count(1, 0, 1), c.pie_year);
  }
}

// ---- The daily table ----

TEST_F(ChartData, DailyTableRunsFromTodayBackThroughTheMonthlyFiles) {
  assign(1, 0, kPhysical, 0);  // Body Weight
  // Index 0 of the table is today, January 25th, and the index grows going back in time. January
  // fills 0 to 24, December 25 to 55 and November starts at 56, so index 59, the last of the
  // sixty, is November 27th.
  day(0, 25).set_physical(0, 180);
  day(0, 24).set_physical(0, 179);
  day(0, 26).set_physical(0, 999);  // after today: not taken
  day(0, 1).set_physical(0, 150);
  day(1, 31).set_physical(0, 149);  // December
  day(1, 1).set_physical(0, 120);
  day(2, 30).set_physical(0, 119);  // November
  day(2, 27).set_physical(0, 116);
  day(2, 26).set_physical(0, 115);  // day 61: not taken
  write_monthly_files();
  state->daily_values[0][1][0] = 77;  // chart 2 is unassigned: left alone
  // An entry screen's month with a value not yet saved: the charts read
  // their months into images of their own and leave it alone.
  program->actfile = 0;
  // Gives the entry screen's month an unsaved change, so that it differs from f1.dat. Reading the
  // file into this image would lose the 1234 and fail the byte comparison at the end.
  program->pte = monthly[0];
  store::day_record(program->pte, 0).set_physical(1, 1234);
  const store::MonthlyImage entry_month = program->pte;

  read_daily_values(*program, *state);

  const auto value = [this](int d) {
    return state->daily_values[static_cast<std::size_t>(d)][0][0];
  };
  // Picks the days on both sides of each change of month, where a slip of one day would show: 24
  // and 25, then 55 and 56.
  const std::vector<int> got = {value(0),  value(1),  value(24), value(25),
                                value(55), value(56), value(59)};
  EXPECT_EQ(got, (std::vector<int>{180, 179, 150, 149, 120, 119, 116}));
  EXPECT_EQ(state->daily_values[0][1][0], 77);
  // Sixty days were gathered from three files; the fourth was not opened.
  EXPECT_EQ(logged_count("open f3.dat"), 1);
  // 25 + 31 days leave four to take from November, so the table is full before the fourth month is
  // needed.
  EXPECT_EQ(logged_count("open f4.dat"), 0);
  EXPECT_EQ(program->actfile, 0);
  EXPECT_EQ(program->pte.bytes, entry_month.bytes);
  // The box shown while the files were read (the last screen presented).
  EXPECT_EQ(screen_rows(term.screen(), 8, 16, 25, 32), (Lines{
                                                           "┌──────────────────────────────┐",
                                                           "│                              │",
                                                           "│                              │",
                                                           "│     The Disk is Currently    │",
                                                           "│                              │",
                                                           "│         READING FILES!       │",
                                                           "│                              │",
                                                           "│                              │",
                                                           "└──────────────────────────────┘",
                                                       }));
  // Row 13, column 35 is the R of READING: the box starts at row 8, column 25.
  EXPECT_EQ(term.screen().attr_at(13, 35), kit.attr_of(9));
}

TEST_F(ChartData, DailyTableStartsAtTheLastDayWhenTheNewestMonthIsNotToday) {
  assign(1, 0, kPhysical, 0);
  // Today's day must not be applied to January's image: that would start the table at January 3rd
  // instead of the 31st.
  set_today(2, 3, 90);  // the newest month is still January
  day(0, 31).set_physical(0, 181);
  day(0, 30).set_physical(0, 180);
  write_monthly_files();
  read_daily_values(*program, *state);
  EXPECT_EQ(state->daily_values[0][0][0], 181);
  EXPECT_EQ(state->daily_values[1][0][0], 180);
}

TEST_F(ChartData, DailyTableKeepsEachParameterInItsOwnPlace) {
  name_aerobic(3, "ROWING");
  // Four different values in one chart, two of them from the same exercise, so that a mixed-up
  // slot or subcategory gives a wrong number. Chart 7 is row 6 of the table.
  assign(7, 0, kAerobic, 3, kCal);
  assign(7, 1, kAerobic, 3, kEl);
  assign(7, 2, kBodybuilding, 9, kWxr);
  assign(7, 3, kBodybuilding, 9, kRta);
  const store::DayRecord today = day(0, 25);
  today.aerobic(3).set_cal(450);
  today.aerobic(3).set_el(12);
  today.bodybuilding(9).set_wxr(12345);
  today.bodybuilding(9).set_rta_avg(25);
  write_monthly_files();
  read_daily_values(*program, *state);
  const auto& row = state->daily_values[0][6];
  // Weight x reps is kept in tens so that it fits 16 bits.
  EXPECT_EQ((std::vector<int>{row[0], row[1], row[2], row[3]}),
            (std::vector<int>{450, 12, 1234, 25}));
}

TEST_F(ChartData, AMonthThatCannotBeReadGivesEmptyDaysAndNoMonthlyFile) {
  assign(1, 0, kPhysical, 0);
  day(1, 30).set_physical(0, 140);  // December 30th
  // The files must be written before the failure is set up: the test needs a good December file
  // and a November file that exists but cannot be read.
  write_monthly_files();
  // Reading November's file fails and the user gives up ("3. ABORT").
  files.fail(FsOp::kRead, EIO, {.file = "f3.dat"});
  // The answer to the error box has to be queued before the call, since read_daily_values asks for
  // it while it runs.
  term.type("3");
  term.push(keys::kEnter);

  read_daily_values(*program, *state);

  // Day 56 is November 30th: December's 30th must not stand in for it.
  EXPECT_EQ(state->daily_values[26][0][0], 140);
  EXPECT_EQ(state->daily_values[56][0][0], 0);
  // The entry screens' monthly image was not used for the reading.
  EXPECT_EQ(program->actfile, kNoFile);
  EXPECT_TRUE(ever_seen("Error Reading Plot Data (XX)."));

  // Shows that the error box did appear and took both keys.
  EXPECT_EQ(term.keys_left(), 0u);
}

TEST_F(ChartData, DamagedMasterFileGivesZerosWithoutReachingOutside) {
  // Day counts beyond 1..31, a file name that is no monthly file, slots
  // whose items lie beyond their lists.
  month(1).set_days_in_month(400);
  // The two bad counts are taken as the nearest valid ones, 400 as 31 and -3 as 1. That gives only
  // 57 days, so the reading goes on to the fourth month, whose file name is bad.
  month(2).set_days_in_month(-3);
  store::master_fields(program->pty).set_monthly_file_name(3, "../fty.dat");
  assign(1, 0, kAerobic, 200, kCal);
  assign(1, 1, kBodybuilding, 77, kWxr);
  // Exercise 1 is a valid one and gets 500 calories below; only the subcategory is out of range. A
  // fallback to calories would therefore show up as 500 instead of 0.
  assign(1, 2, kAerobic, 1, 99);
  assign(1, 3, kPhysical, 31);
  day(0, 25).aerobic(1).set_cal(500);
  write_monthly_files();

  read_daily_values(*program, *state);

  for (int s = 0; s < 4; ++s) EXPECT_EQ(state->daily_values[0][0][static_cast<std::size_t>(s)], 0);
  // 25 + 31 + 1 days, then the month without a valid file: read from no
  // file.
  EXPECT_EQ(logged_count("open fty.dat"), 0);
  EXPECT_EQ(program->actfile, kNoFile);
  prepare(records::k30Days, 60);
  // The slots still count as assigned, because their levels are valid even though their items are
  // not. They plot as four rows of zeros.
  EXPECT_EQ(state->series_count, 4);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(series(s, 60), std::vector<double>(60, 0.0)) << s;
}

// ---- Series ----

TEST_F(ChartData, SeriesCountIsOnePastTheHighestAssignedSlot) {
  // Slot 2 is C. The count has to reach it, so A and B are included as empty series with blank
  // legends.
  assign(1, 2, kPhysical, 0);
  monthly_physical(0, {180});
  prepare(records::kMonthlyAvg, 1);
  EXPECT_EQ(state->series_count, 3);
  EXPECT_EQ(state->legends[0], kBlankLegend);
  EXPECT_EQ(state->legends[1], kBlankLegend);
  EXPECT_EQ(state->legends[2].substr(0, 13), "C Body Weight");
  EXPECT_EQ(state->legends[3], kBlankLegend);
  EXPECT_EQ(series(0, 1), std::vector<double>{0.0});

  // Level 0 unassigns the slot, and with no other slot in use the count drops to 0.
  assign(1, 2, 0, 0);
  prepare(records::kMonthlyAvg, 1);
  EXPECT_EQ(state->series_count, 0);
}

TEST_F(ChartData, AutoscaleTakesTheFirstRungAboveTheLargestValue) {
  struct Case {
    std::vector<int> values;
    double high;
  };
  // The limit lies strictly above the largest value. All zeros give 4, yet a largest value of 4
  // gives 5, and 25 moves on to 40.
  const Case cases[] = {
      {{27, 3, 10}, 40}, {{0, 0, 0}, 4}, {{25, 0, 0}, 40}, {{4, 1, 0}, 5}, {{60000, 0, 0}, 80000},
  };
  assign(1, 0, kPhysical, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values[0]);
    monthly_physical(0, c.values);
    prepare(records::kMonthlyAvg, 3);
    EXPECT_EQ(state->series_low[0], 0);
    EXPECT_EQ(state->series_high[0], c.high);
    // With a low limit of 0 the plotted value is value / high, for example 27 / 40 = 0.675.
    EXPECT_DOUBLE_EQ(state->series_values[0][0], c.values[0] / c.high);
  }
  // Beyond the top rung the limit stays at the top rung.
  EXPECT_EQ(records::automatic_high_limit(2500000), 2500000);
  EXPECT_EQ(records::automatic_high_limit(2499999), 2500000);
}

TEST_F(ChartData, ScaleLimitsPlaceTheValuesBetweenLowAndHigh) {
  // assign() takes the high limit before the low one: this is a range of 100 to 250.
  assign(1, 0, kPhysical, 0, 0, kRung250, kRung100);
  monthly_physical(0, {175, 50, 300, 100, 250});
  prepare(records::kMonthlyAvg, 5);
  EXPECT_EQ(state->series_low[0], 100);
  EXPECT_EQ(state->series_high[0], 250);
  const std::vector<double> got = series(0, 5);
  // Each value becomes (value - 100) / 150: 175 gives 0.5. Values outside the limits are not
  // clipped, so 50 gives -1/3 and 300 gives 4/3.
  const std::vector<double> want = {0.5, -1.0 / 3, 4.0 / 3, 0.0, 1.0};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_DOUBLE_EQ(got[k], want[k]) << k;
  EXPECT_NE(state->legends[0].find("  Range 100 to 250"), std::string::npos);

  // Monthly totals find their own range whatever the slot says.
  prepare(records::kMonthlyTot, 5);
  EXPECT_EQ(state->series_low[0], 0);
  // The largest value is 300 and the first rung above it is 400. The slot's own 100 to 250 is
  // ignored for totals.
  EXPECT_EQ(state->series_high[0], 400);
  EXPECT_DOUBLE_EQ(state->series_values[0][2], 300.0 / 400);
  EXPECT_NE(state->legends[0].find("  Range 0 to 400"), std::string::npos);
}

TEST_F(ChartData, AnUnassignedSlotBelowTheLastIsAnEmptySeriesOnItsOwnRange) {
  // Slot A once held a parameter with limits 100..250, then was unassigned
  // (the limits stay in its bytes).
  assign(1, 0, 0, 0, 0, kRung250, kRung100);
  // B has to be assigned, or the count would be 0 and A would not be a series at all.
  assign(1, 1, kPhysical, 0);
  prepare(records::kMonthlyAvg, 3);
  EXPECT_EQ(state->series_count, 2);
  EXPECT_EQ(state->series_low[0], 0);
  // The limit that autoscaling gives a row of zeros; the old 250 in the slot's bytes must not be
  // used.
  EXPECT_EQ(state->series_high[0], 4);
  EXPECT_EQ(series(0, 3), std::vector<double>(3, 0.0));
}

TEST_F(ChartData, MonthlyChartsReadTheAverageOrTheTotalOfEachField) {
  name_aerobic(0, "RUNNING");
  name_bodybuilding(0, "CURLS");
  // Each average and total has a value of its own, so reading a neighbouring field cannot pass by
  // chance.
  const store::AerobicSummary a = month(0).aerobic(0);
  a.set_thr_avg(11);
  a.set_thr_total(111);
  a.set_ds_avg(22);
  a.set_ds_total(222);
  a.set_nu_avg(33);
  a.set_nu_total(333);
  a.set_time_avg(44);
  a.set_time_total(444);
  a.set_int_avg(55);
  a.set_int_total(555);
  a.set_el_avg(66);
  a.set_el_total(666);
  a.set_cal_avg(77);
  a.set_cal_total(777);
  const store::BodybuildingSummary b = month(0).bodybuilding(0);
  b.set_sets_avg(3);
  b.set_sets_total(30);
  b.set_reps_avg(40);
  b.set_reps_total(400);
  b.set_wxr_avg(12345);
  b.set_wxr_total(123456);
  b.set_rta_avg(25);
  month(0).set_physical_summary(2, 155);  // Neck, in tenths

  struct Case {
    int level, item, subcategory;
    double average, total;
  };
  // DS, INT, RTA and the neck are stored in tenths, so 22 is expected as 2.2. RTA and the physical
  // values have a single monthly figure, which serves as both average and total.
  const Case cases[] = {
      {kAerobic, 0, kThr, 11, 111},       {kAerobic, 0, kDs, 2.2, 22.2},
      {kAerobic, 0, kNu, 33, 333},        {kAerobic, 0, kTime, 44, 444},
      {kAerobic, 0, kInt, 5.5, 55.5},     {kAerobic, 0, kEl, 66, 666},
      {kAerobic, 0, kCal, 77, 777},       {kBodybuilding, 0, kSets, 3, 30},
      {kBodybuilding, 0, kReps, 40, 400}, {kBodybuilding, 0, kWxr, 12345, 123456},
      {kBodybuilding, 0, kRta, 2.5, 2.5}, {kPhysical, 2, 0, 15.5, 15.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << "/" << c.subcategory);
    assign(1, 0, c.level, c.item, c.subcategory);
    for (const auto& [kind, want] :
         {std::pair{records::kMonthlyAvg, c.average}, {records::kMonthlyTot, c.total}}) {
      // Calls fill_series directly because it leaves the values in their own units; prepare_chart
      // would also scale them to the limits. The series count must then be set by hand.
      state->chart_index = 0;
      state->series_count = 1;
      state->period_kind = kind;
      state->period_count = 1;
      fill_series(*program, *state);
      EXPECT_DOUBLE_EQ(state->series_values[0][0], want) << kind;
    }
  }
}

TEST_F(ChartData, DailyChartsScaleTenthsAndWeightTimesReps) {
  struct Case {
    int level, item, subcategory;
    int stored;
    double plotted;
  };
  // Weight x reps is stored in tens and multiplied back, 1234 to 12340. Tenths are divided, 35 to
  // 3.5. Whether a physical value is in tenths depends on the item: 16 is, 17 and 1 are not.
  const Case cases[] = {
      {kBodybuilding, 0, kWxr, 1234, 12340}, {kBodybuilding, 0, kRta, 25, 2.5},
      {kAerobic, 0, kDs, 35, 3.5},           {kAerobic, 0, kInt, 72, 7.2},
      {kAerobic, 0, kCal, 450, 450},         {kPhysical, 16, 0, 140, 14.0},
      {kPhysical, 17, 0, 120, 120},          {kPhysical, 1, 0, 18, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << "/" << c.item << "/" << c.subcategory);
    assign(1, 0, c.level, c.item, c.subcategory);
    // Writes straight into the table, so no monthly files are needed. Index 3 is an arbitrary day
    // that must come out as point 3 of the series.
    state->daily_values[3][0][0] = static_cast<std::uint16_t>(c.stored);
    state->chart_index = 0;
    state->series_count = 1;
    state->period_kind = records::k60Days;
    state->period_count = 60;
    fill_series(*program, *state);
    EXPECT_DOUBLE_EQ(state->series_values[0][3], c.plotted);
  }
}

TEST_F(ChartData, ADayOfWeightTimesRepsIsPlottedToTheNearestTen) {
  assign(1, 0, kBodybuilding, 0, kWxr);
  // Follows one value the whole way: 12345 is kept as 1234 in the table and plotted as 12340. The
  // last digit is lost in the table and cannot come back.
  day(0, 25).bodybuilding(0).set_wxr(12345);
  write_monthly_files();
  read_daily_values(*program, *state);
  EXPECT_EQ(state->daily_values[0][0][0], 1234);
  state->chart_index = 0;
  state->series_count = 1;
  state->period_kind = records::k30Days;
  state->period_count = 16;
  fill_series(*program, *state);
  EXPECT_EQ(state->series_values[0][0], 12340);
}

TEST_F(ChartData, TitlesNameThePeriodTheChartTheUserAndToday) {
  const std::pair<int, const char*> cases[] = {
      {records::kMonthlyAvg, "Monthly Averages for Chart No. 1"},
      {records::kMonthlyTot, "Monthly Totals for Chart No. 1"},
      {records::k30Days, "30 Day Plot for Chart No. 1"},
      {records::k60Days, "60 Day Plot for Chart No. 1"},
  };
  for (const auto& [kind, title] : cases) {
    prepare(kind, 1);
    EXPECT_EQ(state->title, title);
    EXPECT_EQ(state->subtitle, "JANE Q DOE 01/25/90");
  }
  // Index 49 is the last chart, shown as number 50. The period is still the 60 days left by the
  // loop above.
  state->chart_index = 49;
  prepare_chart(*program, *state);
  EXPECT_EQ(state->title, "60 Day Plot for Chart No. 50");
}

TEST_F(ChartData, LegendsNameEachParameterAndItsRange) {
  // Lists count from 0 but legends from 1: item 2 shows as NO. 03 and item 49 as NO. 50.
  name_aerobic(2, "JOGGING");
  name_bodybuilding(49, "BENCH PRESS");
  assign(1, 0, kPhysical, 0);
  assign(1, 1, kAerobic, 2, kCal, kRung250, kRung100);
  assign(1, 3, kBodybuilding, 49, kWxr);
  month(0).bodybuilding(49).set_wxr_avg(12345);

  prepare(records::kMonthlyAvg, 1, 1);
  // No weights are entered, so the range is the one for zeros, 0 to 4. On D, 12345 leads to 15000.
  EXPECT_EQ(state->legends[0], "A Body Weight                (NO. 01)        Range 0 to 4");
  EXPECT_EQ(state->legends[1], "B JOGGING                    (NO. 03)  CAL   Range 100 to 250");
  EXPECT_EQ(state->legends[2], kBlankLegend);
  EXPECT_EQ(state->legends[3], "D BENCH PRESS                (NO. 50)  WxR   Range 0 to 15000");

  // The text display mode leads with the scheme's plot character and has
  // no list number.
  program->colour_scheme = 2;
  prepare(records::kMonthlyAvg, 1, 0);
  // The plot character depends on the slot as well as the scheme: in scheme 2 it is * for A and ~
  // for B.
  EXPECT_EQ(state->legends[0], "*A Body Weight                     Range 0 to 4");
  EXPECT_EQ(state->legends[1], "~B JOGGING                   CAL   Range 100 to 250");
  program->colour_scheme = 0;
  prepare(records::kMonthlyAvg, 1, 0);
  // The literal is split after \xFA because a hex escape takes as many hex digits as follow it,
  // and the A of the legend would be read as one more.
  EXPECT_EQ(state->legends[0],
            "\xFA"
            "A Body Weight                     Range 0 to 4");
}

TEST_F(ChartData, DamagedChartNumbersAndSlotsGiveEmptyCharts) {
  for (int s = 0; s < 4; ++s) {
    const std::span<std::uint8_t> bytes = slot(1, s).bytes();
    std::fill(bytes.begin(), bytes.end(), 0xFF);  // level 255: unassigned
  }
  for (const int kind :
       {records::kMonthlyAvg, records::kMonthlyTot, records::k30Days, records::k60Days}) {
    prepare(kind, 60);
    EXPECT_EQ(state->series_count, 0);
  }
  // Valid indexes are 0 to 49, so these lie just below, just above and well beyond the charts.
  for (const int index : {-1, 50, 77}) {
    state->chart_index = index;
    // A count left over from an earlier chart. fill_series has to cope with it although the chart
    // does not exist, and prepare_chart has to reset it to 0.
    state->series_count = 4;
    state->period_kind = records::k60Days;
    state->period_count = 60;
    fill_series(*program, *state);
    prepare_chart(*program, *state);
    EXPECT_EQ(state->series_count, 0) << index;
  }
  // Counts beyond the tables are bounded too.
  assign(1, 0, kPhysical, 0);
  state->chart_index = 0;
  state->series_count = 99;
  state->period_kind = records::kMonthlyAvg;
  state->period_count = 1000;
  // No value is checked afterwards. The point is that the call returns with 99 series and 1000
  // points asked for, both far beyond what the tables hold.
  fill_series(*program, *state);
}

// ---- Pies ----

class PieData : public ChartData {
 protected:
  // Quantity 0 is calories and 1 weight x reps; period 0 is the last 30 days and 1 the last year.
  // series_count works both ways: it carries the most slices wanted into prepare_pie and comes
  // back as the number found.
  void pie(int quantity, int period, int asked, int points) {
    state->pie_quantity = quantity;
    state->pie_period = period;
    state->series_count = asked;
    state->period_count = points;
    prepare_pie(*program, *state);
  }
  // Takes as many labels as prepare_pie found, so it must be called after pie().
  std::vector<std::string> labels() const {
    return std::vector<std::string>(state->slice_labels.begin(),
                                    state->slice_labels.begin() + state->series_count);
  }
};

TEST_F(PieData, SlicesAreTheCaloriesParametersInChartThenLetterOrder) {
  name_aerobic(0, "RUNNING");
  name_aerobic(1, "CYCLING");
  name_aerobic(2, "SWIMMING");
  // The assignments are made in a different order from the one expected, so the result can only
  // come from going through the charts: chart 2 slot B, chart 2 slot D, then chart 5 slot A.
  assign(5, 0, kAerobic, 2, kCal);
  assign(2, 3, kAerobic, 1, kCal);
  assign(2, 1, kAerobic, 0, kCal);
  assign(1, 0, kAerobic, 0, kDs);  // not calories
  assign(3, 0, kBodybuilding, 0, kWxr);
  pie(0, 1, 15, 3);
  EXPECT_EQ(state->series_count, 3);
  EXPECT_EQ(labels(), (std::vector<std::string>{"RUNNING", "CYCLING", "SWIMMING"}));
  // Pairs count from 0: chart 1, slot 1 is slot B of chart 2.
  EXPECT_EQ(state->pie_pairs[0].chart, 1);
  EXPECT_EQ(state->pie_pairs[0].slot, 1);
  EXPECT_EQ(state->pie_pairs[2].chart, 4);
  EXPECT_EQ(state->title, "Average Last Year, Calories");
  EXPECT_EQ(state->subtitle, "JANE Q DOE 01/25/90");

  // Asking for fewer takes the first ones.
  pie(0, 1, 2, 3);
  EXPECT_EQ(labels(), (std::vector<std::string>{"RUNNING", "CYCLING"}));
  // The label SWIMMING from the call before must be cleared, not just left out of the count.
  EXPECT_EQ(state->slice_labels[2], "");
}

TEST_F(PieData, CaloriesAverageTheMonthsThatHaveAny) {
  name_aerobic(4, "RUNNING");
  assign(1, 0, kAerobic, 4, kCal);
  month(0).aerobic(4).set_cal_avg(300);
  // Month 1 stays at zero and is left out of the divisor: (300 + 500) / 2 = 400, where dividing by
  // all three months would give about 267.
  month(2).aerobic(4).set_cal_avg(500);
  month(3).aerobic(4).set_cal_avg(900);  // beyond the points asked
  pie(0, 1, 15, 3);
  EXPECT_EQ(state->pie_values[0], 400);

  // Last 30 days take the daily table.
  state->daily_values[0][0][0] = 200;
  // Index 9 is the last of the ten days asked for, so it still counts: (200 + 100) / 2 = 150. The
  // eight empty days between do not.
  state->daily_values[9][0][0] = 100;
  pie(0, 0, 15, 10);
  EXPECT_EQ(state->pie_values[0], 150);
  EXPECT_EQ(state->title, "Average Last 30 Days, Calories");
}

TEST_F(PieData, WeightTimesRepsIsTakenWithinTheScaleLimits) {
  name_bodybuilding(0, "SQUATS");
  assign(1, 0, kBodybuilding, 0, kWxr, kRung1000, kRung100);
  state->daily_values[0][0][0] = 50;  // 500 lbs
  // A day at the low limit scales to 0 but has a value, so it still halves the average. 500 scales
  // to (500 - 100) / 900.
  state->daily_values[1][0][0] = 10;  // 100: counted, but adds nothing
  pie(1, 0, 15, 30);
  EXPECT_EQ(state->series_count, 1);
  EXPECT_DOUBLE_EQ(state->pie_values[0], (400.0 / 900) / 2);
  EXPECT_EQ(state->title, "Average Last 30 Days, Weight X Reps");

  // A value at the high limit scales to exactly 1. The other eleven months are empty and do not
  // lower the average.
  month(0).bodybuilding(0).set_wxr_avg(1000);
  pie(1, 1, 15, 12);
  EXPECT_DOUBLE_EQ(state->pie_values[0], 1.0);
}

TEST_F(PieData, AutoscaledWeightTimesRepsWeighsLikeTheScaledSlices) {
  name_bodybuilding(0, "SQUATS");
  name_bodybuilding(1, "BENCH PRESS");
  name_bodybuilding(2, "DEADLIFT");
  assign(1, 0, kBodybuilding, 0, kWxr);  // AUTOSCALE
  // The one slice with limits of its own. Its values become fractions, so the AUTOSCALE slices
  // must become fractions too or they would swamp it.
  assign(1, 1, kBodybuilding, 1, kWxr, kRung1000, kRung100);
  assign(2, 0, kBodybuilding, 2, kWxr);  // AUTOSCALE, nothing entered
  month(0).bodybuilding(0).set_wxr_avg(1000);
  month(1).bodybuilding(0).set_wxr_avg(600);
  month(0).bodybuilding(1).set_wxr_avg(550);

  // SQUATS as a monthly chart scales it: 0 to 1500, the first rung above
  // its largest month.
  pie(1, 1, 15, 12);
  ASSERT_EQ(state->series_count, 3);
  // 1000 is itself a rung, so the limit is the next one, 1500. Both months use that same limit
  // before they are averaged.
  EXPECT_DOUBLE_EQ(state->pie_values[0], (1000.0 / 1500 + 600.0 / 1500) / 2);
  EXPECT_DOUBLE_EQ(state->pie_values[1], 450.0 / 900);
  EXPECT_EQ(state->pie_values[2], 0);

  // The last 30 days: the days' values against 0 .. the rung above them.
  state->daily_values[0][0][0] = 30;  // 300 lbs
  // The table holds tens of pounds, so the largest day is 300 and the limit 400. The limit comes
  // from these days, not from the 1500 found for the months.
  state->daily_values[3][0][0] = 20;  // 200
  state->daily_values[0][0][1] = 55;  // 550
  pie(1, 0, 15, 30);
  EXPECT_DOUBLE_EQ(state->pie_values[0], (300.0 / 400 + 200.0 / 400) / 2);
  EXPECT_DOUBLE_EQ(state->pie_values[1], 450.0 / 900);

  // Every slice on AUTOSCALE: the averages as they are.
  assign(1, 1, kBodybuilding, 1, kWxr);
  // With no limits left on any slice there is nothing to match, so the values stay in pounds:
  // (1000 + 600) / 2 = 800.
  pie(1, 1, 15, 12);
  EXPECT_DOUBLE_EQ(state->pie_values[0], 800);
  EXPECT_DOUBLE_EQ(state->pie_values[1], 550);
  EXPECT_EQ(state->pie_values[2], 0);
}

TEST_F(PieData, NoMatchingParameterGivesNoSlices) {
  // The fixture starts with no slot assigned. The 15 slices asked for must not remain in
  // series_count, which labels() relies on.
  pie(1, 0, 15, 30);
  EXPECT_EQ(state->series_count, 0);
  EXPECT_EQ(labels(), std::vector<std::string>{});
}

}  // namespace
}  // namespace norbix::testing
