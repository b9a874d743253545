#include "records/chart_series.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "records/aerobic_columns.h"
#include "records/chart_slots.h"
#include "store/dates.h"
#include "store/monthly_files.h"
#include "store/scale.h"

namespace norbix::records {

namespace {

constexpr int kMaxMonths = 24;
constexpr int kMaxDays = 60;
// Matches the array sizes in ChartMonths, which are indexed by the same month number.
constexpr int kMonthlyFiles = 4;
// Both ends count: items 2 to 16 are divided by 10, the other physical items are not.
constexpr int kPhysicalGirthFirst = 2;  // Neck
constexpr int kPhysicalGirthLast = 16;  // Right Calf
constexpr int kLegendNameWidth = 29;
constexpr std::size_t kBlankLegend = 72;

// Aerobic and bodybuilding subcategories, in the order of their tables.
enum AerobicColumn : int { kThr = 0, kDs, kNu, kTime, kInt, kEl, kCal };
// The values are the stored subcategory bytes and also index bodybuilding_subcategories, so the
// order must stay the same in both places.
enum BodybuildingQuantity : int { kSets = 0, kReps, kWxr, kRta };

// Indexed by PeriodKind, so the order must follow that enum.
constexpr std::array<std::string_view, 4> kPeriodTitles = {"Monthly Averages", "Monthly Totals",
                                                           "30 Day Plot", "60 Day Plot"};
constexpr std::array<std::string_view, 2> kPiePeriodWords = {"Last 30 Days", "Last Year"};
constexpr std::array<std::string_view, 2> kPieQuantityWords = {"Calories", "Weight X Reps"};

int bounded(int value, int low, int high) {
  return std::clamp(value, low, high);
}

bool is_daily(int period_kind) {
  return period_kind == k30Days || period_kind == k60Days;
}

// Chart `index` (0..49) of the master image; an index outside gives an
// empty definition, whose slots all read as unassigned.
store::ConstChartDef chart_at(const store::MasterImage& pty, int index) {
  // The range is checked before the cast, as a negative index would turn into a huge one.
  // chart_def counts charts from 1, hence the + 1.
  if (index < 0 || index >= kCharts) return store::ConstChartDef();
  return store::chart_def(pty, static_cast<std::size_t>(index) + 1);
}

// The slot's item when it lies inside its level's table, else nullopt: the
// slot then names nothing and reads 0 everywhere.
std::optional<std::size_t> slot_item(store::ConstChartParam slot, int level) {
  const int item = slot.item();
  // The capacity is 0 for kLevelNone, so an unassigned slot gives nullopt whatever item byte it
  // still holds.
  if (item >= level_capacity(level)) return std::nullopt;
  return static_cast<std::size_t>(item);
}

// A value the files keep in tenths, shown in whole units on the charts.
bool kept_in_tenths(int level, int item, int subcategory) {
  // Applies to daily values and month summaries alike: a girth stored as 385 is charted as 38.5.
  switch (level) {
    case kLevelPhysical:
      return item >= kPhysicalGirthFirst && item <= kPhysicalGirthLast;
    case kLevelAerobic:
      return subcategory == kDs || subcategory == kInt;
    case kLevelBodybuilding:
      return subcategory == kRta;
    default:
      return false;
  }
}

// The value of a parameter on one day, as the daily table keeps it.
std::uint16_t day_value(store::ConstDayRecord day, store::ConstChartParam slot) {
  // Values come back as stored, tenths included; fill_series and prepare_pie do the scaling when
  // they read the table.
  const int level = slot_level(slot);
  const std::optional<std::size_t> item = slot_item(slot, level);
  if (!item) return 0;
  if (level == kLevelPhysical) return day.physical(*item);
  if (level == kLevelAerobic) {
    const store::ConstAerobicEntry e = day.aerobic(*item);
    switch (slot.subcategory()) {
      case kThr:
        return e.thr();
      case kDs:
        return e.ds();
      case kNu:
        return e.nu();
      case kTime:
        return e.time();
      case kInt:
        return e.intensity();
      case kEl:
        return e.el();
      case kCal:
        return e.cal();
      default:
        return 0;
    }
  }
  if (level == kLevelBodybuilding) {
    const store::ConstBodybuildingEntry e = day.bodybuilding(*item);
    switch (slot.subcategory()) {
      case kSets:
        return e.sets();
      case kReps:
        return e.reps_total();
      // For example 123456 is kept as 12345 and charted as 123450, so the last digit is lost. From
      // 655360 upwards the table holds 65535.
      case kWxr:
        // Kept in tenths of its value so that it fits 16 bits; a damaged
        // day beyond even that saturates instead of wrapping round.
        return static_cast<std::uint16_t>(std::min<std::uint32_t>(e.wxr() / 10, 0xFFFF));
      case kRta:
        return e.rta_avg();
      default:
        return 0;
    }
  }
  return 0;
}

// The value of a parameter in one month summary: its average, or its total
// for the monthly-total charts.
double month_value(store::ConstMonthSummary month, store::ConstChartParam slot, bool total) {
  const int level = slot_level(slot);
  const std::optional<std::size_t> item = slot_item(slot, level);
  if (!item) return 0;
  if (level == kLevelPhysical) return month.physical_summary(*item);
  if (level == kLevelAerobic) {
    // A subcategory is an aerobic column (0 beyond them).
    const store::ConstAerobicSummary a = month.aerobic(*item);
    const int column = slot.subcategory();
    return total ? aerobic::month_total(a, column) : aerobic::month_average(a, column);
  }
  if (level == kLevelBodybuilding) {
    const store::ConstBodybuildingSummary b = month.bodybuilding(*item);
    switch (slot.subcategory()) {
      case kSets:
        return total ? b.sets_total() : b.sets_avg();
      case kReps:
        return total ? b.reps_total() : b.reps_avg();
      case kWxr:
        return total ? b.wxr_total() : b.wxr_avg();
      case kRta:
        return b.rta_avg();  // a month's rest times have no total
      default:
        return 0;
    }
  }
  return 0;
}

// The slot's two scale limits as values.
double high_limit_of(store::ConstChartParam slot) {
  // The slot stores a decade and a step, which are first joined into an index on the scale ladder
  // and then looked up.
  return store::scale_value(store::stored_high_index(slot.high_decade(), slot.high_step()));
}
double low_limit_of(store::ConstChartParam slot) {
  return store::low_limit_value(store::stored_low_index(slot.low_decade(), slot.low_step()));
}

// AUTOSCALE, as the charts take it: a high limit below 5 (the first rung,
// 4, is no range to scale by); the chart then works out its own limits.
bool is_autoscaled(store::ConstChartParam slot) {
  return high_limit_of(slot) < 5;
}

// A number formatted with snprintf into a std::string.
template <class... Args>
std::string formatted(const char* format, Args... args) {
  // Longer text is cut at 127 characters. The arguments pass through C varargs, so callers hand
  // over c_str() and not a string or string_view.
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Reads series_low and series_high, so prepare_chart must have stored this series' limits first.
std::string legend_of(const store::MasterImage& pty, const ChartContext& context,
                      const AnalysisState& state, int s, store::ConstChartParam slot) {
  const int level = slot_level(slot);
  if (level == kLevelNone) return std::string(kBlankLegend, ' ');
  std::string legend;
  if (state.graphics_charts == 0) {
    // The plot character leads the legend in the text display mode only; graphics mode shows the
    // item number further on instead.
    legend += static_cast<char>(series_symbol(context.colour_scheme, s));
  }
  legend += static_cast<char>('A' + s);
  legend += ' ';
  legend += slot_name(pty, slot);
  // Pads short names so that the columns after them line up; a longer one is not cut.
  if (legend.size() < kLegendNameWidth) legend.resize(kLegendNameWidth, ' ');
  // The item counts from 0 in the slot and from 1 on screen, with at least two digits: item 4
  // shows as NO. 05.
  if (state.graphics_charts != 0) legend += formatted("(NO. %.2d)  ", slot.item() + 1);
  // A physical slot has no label, but four blanks still take its place so that the range starts in
  // the same column.
  std::string label = level == kLevelPhysical ? std::string() : std::string(slot_short_label(slot));
  label.resize(std::max<std::size_t>(label.size(), 4), ' ');
  legend += label;
  const std::size_t u = static_cast<std::size_t>(s);
  // The casts drop fractions, so a limit of 7.5 reads as 7.
  legend += formatted("  Range %lu to %lu", static_cast<unsigned long>(state.series_low[u]),
                      static_cast<unsigned long>(state.series_high[u]));
  return legend;
}

std::string subtitle_of(const store::MasterImage& pty, const ChartContext& context) {
  return store::master_fields(pty).full_name() + " " + context.today_text;
}

// The level and subcategory of a pie's slices: aerobic CAL for calories
// (quantity 0), bodybuilding WxR for anything else.
int pie_level(int pie_quantity) {
  return pie_quantity == 0 ? kLevelAerobic : kLevelBodybuilding;
}
// Level and subcategory must both match, because subcategory 2 means NU for aerobic slots and WxR
// for bodybuilding slots.
bool is_pie_slot(store::ConstChartParam slot, int pie_quantity) {
  const int subcategory = pie_quantity == 0 ? static_cast<int>(kCal) : static_cast<int>(kWxr);
  return slot_level(slot) == pie_level(pie_quantity) && slot.subcategory() == subcategory;
}

}  // namespace

void compute_span(const store::MasterImage& pty, const ChartContext& context,
                  AnalysisState& state) {
  const store::ScannedDate start = store::scan_date(store::master_fields(pty).start_date_text());
  // In 64 bits: a damaged start date may read as numbers near the int limits.
  long long months = (static_cast<long long>(context.today_month) - start.month) +
                     12LL * (static_cast<long long>(context.today_year) - start.year);
  // Months are bounded before the days are worked out from them. A start date in a later month
  // therefore adds no negative months, only the difference of the day numbers.
  months = std::clamp(months, 0LL, static_cast<long long>(kMaxMonths));
  // Each month counts as 30 days, and the + 1 counts the start day itself. A start on day 15 of
  // one month and today on day 10 of the next give 10 - 15 + 1 + 30 = 26.
  long long days = (static_cast<long long>(context.today_day) - start.day + 1) + 30 * months;
  // Both bounds are applied in 64 bits, so the narrowing to int below cannot change the value.
  days = std::clamp(days, -32768LL, static_cast<long long>(kMaxDays));
  state.span_months = static_cast<int>(months);
  state.span_days = static_cast<int>(days);
}

namespace {

// The points of a daily chart of at most `maximum` days in the span.  A
// day span below 0 (today before the start date) counts as larger than any
// maximum, as the unsigned comparison of the counts makes it.
int span_days_up_to(const AnalysisState& state, int maximum) {
  return state.span_days < 0 ? maximum : std::min(maximum, state.span_days);
}

int span_months_up_to(const AnalysisState& state, int maximum) {
  return std::min(maximum, state.span_months + 1);
}

}  // namespace

int pie_period_count(const AnalysisState& state) {
  return state.pie_period == 0 ? span_days_up_to(state, 30) : span_months_up_to(state, 12);
}

int chart_period_count(const AnalysisState& state) {
  switch (state.period_kind) {
    case k30Days:
      return span_days_up_to(state, 30);
    case k60Days:
      return span_days_up_to(state, 60);
    default:
      return span_months_up_to(state, kMaxMonths);
  }
}

void read_daily_values(const store::MasterImage& pty, const ChartContext& context,
                       const MonthLoader& load, ChartMonths& months, AnalysisState& state) {
  const store::ConstMasterFields master = store::master_fields(pty);
  // Decides where month 0 starts: at today's day, or at its last day when the newest summary
  // belongs to another month.
  const bool month0_is_today =
      master.current_month() == context.today_month && master.current_year() == context.today_year;
  // Results of an earlier read are dropped first, so that read and files_asked describe this call
  // alone.
  months.read = {};
  months.files_asked = 0;
  // The assigned slots, found once: the definitions are the same for
  // every day.
  struct Assigned {
    std::size_t chart, slot;
    store::ConstChartParam param;
  };
  std::vector<Assigned> assigned;
  for (int chart = 0; chart < kCharts; ++chart) {
    const store::ConstChartDef def = chart_at(pty, chart);
    for (int s = 0; s < kSlots; ++s) {
      const store::ConstChartParam slot = def.param(static_cast<std::size_t>(s));
      if (slot_level(slot) == kLevelNone) continue;
      assigned.push_back({static_cast<std::size_t>(chart), static_cast<std::size_t>(s), slot});
    }
  }
  // Serves as row number and as stop condition, and runs on across the months.
  int gathered = 0;
  // With today on day 10 and earlier months of 31 and 30 days, the rows gathered reach 10, then
  // 41, and the third month gives its last 19 days to make 60. The fourth file is then not asked
  // for.
  for (int f = 0; f < kMonthlyFiles && gathered < kDailyDays; ++f) {
    const auto fu = static_cast<std::size_t>(f);
    store::MonthlyImage& image = months.days[fu];
    // Empty days unless the file says otherwise: a failed or short read
    // must not pass another month's days off as this month's.
    image.bytes.fill(0);
    const std::optional<std::string> name = store::monthly_file_name(pty, fu);
    if (name) {
      // Counts attempts, failed ones included; read tells which of them succeeded.
      ++months.files_asked;
      months.read[fu] = load(*name, image.bytes);
      if (!months.read[fu]) image.bytes.fill(0);
    }

    // The length comes from the master image and not from the file, so a month without a readable
    // file still takes up its rows. Without that, older days would move up and be drawn as more
    // recent ones.
    const int days = store::bounded_days_in_month(store::month_summary(pty, fu));
    // Days are stored from 0, so today's day 10 starts at index 9. The bounds keep a wrong day
    // number inside the 31 day records.
    const int first = f == 0 && month0_is_today ? bounded(context.today_day - 1, 0, 30) : days - 1;
    for (int d = first; d >= 0 && gathered < kDailyDays; --d, ++gathered) {
      const store::ConstDayRecord day =
          store::day_record(std::as_const(image), static_cast<std::size_t>(d));
      auto& row = state.daily_values[static_cast<std::size_t>(gathered)];
      for (const Assigned& a : assigned) row[a.chart][a.slot] = day_value(day, a.param);
    }
  }
}

// Relies on series_count and period_count being set, and leaves raw values that prepare_chart then
// normalises in place.
void fill_series(const store::MasterImage& pty, AnalysisState& state) {
  state.series_values = {};
  const store::ConstChartDef def = chart_at(pty, state.chart_index);
  // An index outside 0..49 gives an empty definition, so this return also keeps it from being used
  // on daily_values below.
  if (def.empty()) return;
  const bool daily = is_daily(state.period_kind);
  const bool total = state.period_kind == kMonthlyTot;
  // The bound follows the source being read: 60 rows in the daily table, 24 month summaries. Both
  // fit in kSeriesPoints.
  const int points = bounded(state.period_count, 0, daily ? kDailyDays : kMaxMonths);
  const int series = bounded(state.series_count, 0, kSlots);
  const auto chart = static_cast<std::size_t>(state.chart_index);
  for (int s = 0; s < series; ++s) {
    const auto su = static_cast<std::size_t>(s);
    const store::ConstChartParam slot = def.param(su);
    const int level = slot_level(slot);
    if (level == kLevelNone) continue;
    const bool tenths = kept_in_tenths(level, slot.item(), slot.subcategory());
    const bool daily_wxr = daily && level == kLevelBodybuilding && slot.subcategory() == kWxr;
    for (int k = 0; k < points; ++k) {
      const auto ku = static_cast<std::size_t>(k);
      double v = daily ? state.daily_values[ku][chart][su]
                       : month_value(store::month_summary(pty, ku), slot, total);
      if (tenths) v /= 10.0;
      // Undoes the division by 10 made in day_value; month summaries never had it.
      if (daily_wxr) v *= 10.0;
      state.series_values[su][ku] = v;
    }
  }
}

// Strictly above means that a largest value lying on a rung gets the next one, so its point stays
// below the top edge. A series of zeros still gets a limit above 0, which keeps the later division
// valid.
double automatic_high_limit(double largest) {
  for (int i = 0; i <= store::scale_index_max; ++i) {
    const double rung = store::scale_value(i);
    if (rung > largest) return rung;
  }
  return store::scale_value(store::scale_index_max);
}

void prepare_chart(const store::MasterImage& pty, const ChartContext& context,
                   AnalysisState& state) {
  const int kind = bounded(state.period_kind, 0, static_cast<int>(kPeriodTitles.size()) - 1);
  state.title = formatted("%s for Chart No. %d", std::string(kPeriodTitles[kind]).c_str(),
                          state.chart_index + 1);
  state.subtitle = subtitle_of(pty, context);

  const store::ConstChartDef def = chart_at(pty, state.chart_index);
  state.series_count = 0;
  for (int s = 0; s < kSlots; ++s) {
    if (slot_level(def.param(static_cast<std::size_t>(s))) != kLevelNone)
      state.series_count = s + 1;
  }
  fill_series(pty, state);

  const int points = bounded(state.period_count, 0, kSeriesPoints);
  for (int s = 0; s < kSlots; ++s) {
    const auto su = static_cast<std::size_t>(s);
    const store::ConstChartParam slot = def.param(su);
    auto& values = state.series_values[su];
    double low = 0;
    double high = 0;
    if (s < state.series_count) {
      // An unassigned slot below the last assigned one is an empty series:
      // the limits its leftover bytes hold must not push it off the chart.
      if (slot_level(slot) == kLevelNone || is_autoscaled(slot) ||
          state.period_kind == kMonthlyTot) {
        double largest = 0;
        for (int k = 0; k < points; ++k)
          largest = std::max(largest, values[static_cast<std::size_t>(k)]);
        high = automatic_high_limit(largest);
      } else {
        low = low_limit_of(slot);
        high = high_limit_of(slot);
      }
      if (low != high) {
        for (int k = 0; k < points; ++k) {
          double& v = values[static_cast<std::size_t>(k)];
          v = (v - low) / (high - low);
        }
      }
    }
    state.series_low[su] = low;
    state.series_high[su] = high;
    state.legends[su] = s < state.series_count ? legend_of(pty, context, state, s, slot)
                                               : std::string(kBlankLegend, ' ');
  }
}

// Uses the same test as prepare_pie but without its bound of 15, so the result can be larger than
// the number of slices a pie takes. An item named by two slots counts twice.
int pie_slot_count(const store::MasterImage& pty, int pie_quantity) {
  int n = 0;
  for (int chart = 0; chart < kCharts; ++chart) {
    const store::ConstChartDef def = chart_at(pty, chart);
    for (int s = 0; s < kSlots; ++s)
      n += is_pie_slot(def.param(static_cast<std::size_t>(s)), pie_quantity);
  }
  return n;
}

void prepare_pie(const store::MasterImage& pty, const ChartContext& context, AnalysisState& state) {
  const bool last_30_days = state.pie_period == 0;
  const bool calories = state.pie_quantity == 0;
  state.title =
      formatted("Average %s, %s", std::string(kPiePeriodWords[last_30_days ? 0 : 1]).c_str(),
                std::string(kPieQuantityWords[calories ? 0 : 1]).c_str());
  state.subtitle = subtitle_of(pty, context);

  const int wanted = bounded(state.series_count, 1, kPieSlices);
  const int want_level = pie_level(state.pie_quantity);
  int found = 0;
  for (int chart = 0; chart < kCharts && found < wanted; ++chart) {
    const store::ConstChartDef def = chart_at(pty, chart);
    for (int s = 0; s < kSlots && found < wanted; ++s) {
      if (!is_pie_slot(def.param(static_cast<std::size_t>(s)), state.pie_quantity)) continue;
      state.pie_pairs[static_cast<std::size_t>(found++)] = PiePair{chart, s};
    }
  }
  state.series_count = found;

  const int points = bounded(state.period_count, 0, last_30_days ? kDailyDays : kMaxMonths);
  const auto slot_of = [&](const PiePair& pair) {
    return chart_at(pty, pair.chart).param(static_cast<std::size_t>(pair.slot));
  };
  // Weight x reps slices are compared by their place within their scale
  // limits.  A slot on AUTOSCALE has no limits of its own: it gets the
  // ones a column chart of the same period would give it (0 to the first
  // rung above its largest value), so that it weighs like the others.
  // When every slice is on AUTOSCALE they are compared as they are.
  bool every_slice_autoscaled = true;
  for (int i = 0; i < found; ++i) {
    if (!is_autoscaled(slot_of(state.pie_pairs[static_cast<std::size_t>(i)]))) {
      every_slice_autoscaled = false;
    }
  }
  const bool scaled = !calories && !every_slice_autoscaled;
  for (int i = 0; i < kPieSlices; ++i) {
    const auto iu = static_cast<std::size_t>(i);
    if (i >= found) {
      state.pie_pairs[iu] = PiePair{};
      state.pie_values[iu] = 0;
      state.slice_labels[iu].clear();
      continue;
    }
    const PiePair pair = state.pie_pairs[iu];
    const store::ConstChartParam slot = slot_of(pair);
    state.slice_labels[iu] = slot_name(pty, slot);
    const std::optional<std::size_t> item = slot_item(slot, want_level);
    std::vector<double> values;
    for (int k = 0; k < points; ++k) {
      const auto ku = static_cast<std::size_t>(k);
      double v = 0;
      if (last_30_days) {
        v = state.daily_values[ku][static_cast<std::size_t>(pair.chart)]
                              [static_cast<std::size_t>(pair.slot)];
        if (!calories) v *= 10.0;
      } else if (item) {
        const store::ConstMonthSummary month = store::month_summary(pty, ku);
        v = calories ? month.aerobic(*item).cal_avg() : month.bodybuilding(*item).wxr_avg();
      }
      if (v > 0) values.push_back(v);
    }
    double low = 0;
    double high = 0;
    if (scaled && is_autoscaled(slot)) {
      high = automatic_high_limit(values.empty() ? 0
                                                 : *std::max_element(values.begin(), values.end()));
    } else if (scaled) {
      low = low_limit_of(slot);
      high = high_limit_of(slot);
    }
    double sum = 0;
    for (double v : values) {
      if (scaled) v = high - low > 0 && v > low ? (v - low) / (high - low) : 0;
      if (v > 0) sum += v;
    }
    state.pie_values[iu] = values.empty() ? 0 : sum / static_cast<double>(values.size());
  }
}

}  // namespace norbix::records
