// A chart being prepared from the log: the period and the series or slices
// it is prepared for, the daily table read from the monthly files, and the
// prepared values, titles and legends.  The chart series preparation
// (chart_series.h) fills it; how its picture shows it (columns, lines or a
// pie) is not the records layer's concern: the charts screens and
// norbix-tool keep that beside it (chart_picture/picture_state.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace norbix::records {

constexpr int kDailyDays = 60;
constexpr int kCharts = 50;
constexpr int kSlots = 4;
constexpr int kSeriesPoints = 60;
constexpr int kPieSlices = 15;

enum PeriodKind : int { kMonthlyAvg = 0, kMonthlyTot = 1, k30Days = 2, k60Days = 3 };

struct PiePair {
  int chart = 0;  // 0..49
  int slot = 0;   // 0..3
};

struct AnalysisState {
  // What the chart is prepared for (the analysis screens reset it on entry).
  int period_kind = kMonthlyAvg;
  int pie_quantity = 0;  // 0 calories, 1 weight x reps
  int pie_period = 0;    // 0 last 30 days, 1 last year
  int series_count = 0;
  int period_count = 0;
  int chart_index = 0;  // 0..49
  bool daily_loaded = false;
  // 1 when charts are drawn in a graphics mode, 0 for the text display mode.
  int graphics_charts = 0;

  // The span of recorded data, worked out on entry.
  int span_months = 0;  // 0..24
  int span_days = 0;    // at most 60; may be negative

  // daily_values[day][chart][slot], day 0 the most recent.
  std::array<std::array<std::array<std::uint16_t, kSlots>, kCharts>, kDailyDays> daily_values{};

  // The chart being drawn.
  std::array<std::array<double, kSeriesPoints>, kSlots> series_values{};
  std::array<double, kSlots> series_low{};
  std::array<double, kSlots> series_high{};
  std::array<std::string, kSlots> legends;
  std::string title;
  std::string subtitle;

  // The pie being drawn.
  std::array<PiePair, kPieSlices> pie_pairs{};
  std::array<double, kPieSlices> pie_values{};
  std::array<std::string, kPieSlices> slice_labels;
};

}  // namespace norbix::records
