// The numbers the charts draw, from the master image and the monthly
// files, with no window and no Program: the span of recorded data, the
// chart month reader that fills the daily table, the series of a column or
// line chart with their limits, titles and legends, and the averages of a
// pie.  Everything here fills an AnalysisState; nothing draws.
//
// Every number taken from the master image is bounded before use: a slot's
// level, item, subcategory and scale bytes, a month's days_in_month (1..31),
// the monthly file names (only "f1.dat".."f4.dat" are read).  A damaged
// fty.dat gives empty or zero series, never a fault.
//
// Texts put into the state (titles, legends, slice labels) are CP437 bytes,
// as the names stand in the master image.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "records/analysis_state.h"
#include "store/images.h"

namespace norbix::records {

// What the charts need to know besides the files: today's date (as
// numbers, and as the text the subtitle shows) and the colour scheme whose
// plot characters the text display mode's legends carry.
struct ChartContext {
  int today_month = 0;
  int today_day = 0;
  int today_year = 0;      // two digits, as the program keeps it
  std::string today_text;  // "mm/dd/yy"
  int colour_scheme = 0;
};

// ---- The span of recorded data ----

// Works out state.span_months and state.span_days from the master image's
// start date and today's date: months = (today's month - start month) +
// 12 x (today's year - start year), bounded to 0..24; days = (today's day -
// start day + 1) + 30 x months, at most 60 and possibly negative (today
// before the start date).  A start date that does not read as three numbers
// counts its missing numbers as 0, which gives the full span.
void compute_span(const store::MasterImage& pty, const ChartContext& context, AnalysisState& state);

// The number of points of the column or line chart state describes
// (period_kind): the smaller of the chart's maximum (24 months, 30 or 60
// days) and the span; a negative day span counts as larger than any
// maximum.
int chart_period_count(const AnalysisState& state);

// The same for the pie state describes (pie_period): 30 days or 12 months
// at most.
int pie_period_count(const AnalysisState& state);

// ---- The chart month reader and the daily table ----

// Reads the monthly file `name` ("f1.dat".."f4.dat") into `into`, which
// comes zeroed and has the file's full size.  Returns false when the file
// cannot be read; `into` may then hold part of it and is cleared again.
// The caller decides what a failure shows (a pop-up, a message).
using MonthLoader = std::function<bool(const std::string& name, std::span<std::uint8_t> into)>;

// The months the daily table was read from, each in its own image: never
// the entry screens' monthly image.  Kept off the stack (241 KB).
struct ChartMonths {
  std::array<store::MonthlyImage, 4> days;  // days[k]: month summary k's file
  std::array<bool, 4> read{};               // whether days[k] holds its file
  int files_asked = 0;                      // how many months were asked of the loader
};

// Fills state.daily_values, newest day first: the file of month 0 from
// today's day (when month 0 is today's month) or from its last day, then
// months 1, 2, 3 from their last days, until 60 days are gathered or the
// four months are read.  Each month is read whole into months.days[k]
// through `load`; a month whose file name is not one of "f1.dat".."f4.dat",
// or whose file cannot be read, gives empty days (never the days of the
// month read before it).  Slots that are unassigned are not written; days
// not gathered keep what they held.
void read_daily_values(const store::MasterImage& pty, const ChartContext& context,
                       const MonthLoader& load, ChartMonths& months, AnalysisState& state);

// ---- Column and line charts ----

// Fills state.series_values for chart state.chart_index: series s <
// state.series_count (slot s), points k < state.period_count.  Daily
// charts take daily_values; monthly charts take the month summaries'
// averages or totals.  Values kept in tenths (girths, distance, intensity,
// rest time) are divided by 10, and a daily weight x reps (kept / 10 in the
// daily table) is multiplied by 10.  Unassigned slots, and every point
// beyond the counts, are 0.
void fill_series(const store::MasterImage& pty, AnalysisState& state);

// Prepares the chart state.chart_index for drawing: series_count (1 + the
// highest assigned slot, 0 for a chart with no assigned slot), the series
// (fill_series), each series' limits (automatic on AUTOSCALE and for
// monthly totals, else the slot's scale limits), the points normalised to
// their limits, the title, the subtitle and one legend per series (with the
// colour scheme's plot character in the text display mode).
// state.period_kind, period_count and graphics_charts must be set.
void prepare_chart(const store::MasterImage& pty, const ChartContext& context,
                   AnalysisState& state);

// The first rung of the scale ladder strictly above `largest`, or the top
// rung (2 500 000) when none is: the automatic high limit.
double automatic_high_limit(double largest);

// ---- Pie charts ----

// How many slots of all the chart definitions could make a slice of the
// pie of `pie_quantity` (0: aerobic CAL, 1: bodybuilding WxR parameters).
int pie_slot_count(const store::MasterImage& pty, int pie_quantity);

// Prepares the pie asked for by state.pie_quantity (calories, weight x
// reps), state.pie_period and state.series_count (1..15 slices asked; a
// count outside is taken as its nearest bound): the title and subtitle, the
// slots that make the slices (aerobic CAL or bodybuilding WxR parameters in
// chart order, then slot order), their labels and their averages over
// state.period_count points.  series_count becomes the number of slices
// found.  Weight x reps values are taken as their place within the slot's
// scale limits; a slot on AUTOSCALE takes the limits a column chart of the
// period would give it (0 to the first rung above its largest value), and
// when every slice is on AUTOSCALE the values are taken as they are.
void prepare_pie(const store::MasterImage& pty, const ChartContext& context, AnalysisState& state);

}  // namespace norbix::records
