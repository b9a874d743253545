/*
 * Draws a prepared chart with characters on the text page. The frame, grid, point numbers and key
 * hints go first and the series last, so a plotted symbol replaces a grid mark in the same place.
 * Every piece of text goes through put, which sets position and colour each time, and
 * text_chart_height turns each value into a row offset above the axis.
 */
#include "charts/text_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "chart_picture/chart_tables.h"

namespace norbix::charts {
namespace {

constexpr int kAxisColumn = 19;
constexpr int kFirstColumn = 20;  // of point 0
constexpr int kTopRow = 2;
constexpr int kAxisRow = 21;
constexpr int kNumberRow = 22;
constexpr int kLegendRow = 23;
constexpr int kDrawnSeries = 2;  // two legend rows are all the page has
constexpr int kHintColour = 4;
constexpr int kPlainColour = 7;

// Rows 2, 7, 12 and 17: the value axis's ticks and the grid marks.
constexpr bool is_grid_row(int row) {
  return (row - kTopRow) % 5 == 0;
}

void put(Display& display, int row, int col, int colour, std::string_view text) {
  display.set_text_position(row, col);
  display.set_text_colour(colour);
  display.out_text(text);
}

}  // namespace

int text_chart_height(double normalised) {
  const double x = normalised * 20.0;
  // Written as a negated comparison because a value that is not a number fails every comparison
  // and would slip past x <= 0.
  if (!(x > 0.0)) return 0;  // below 0, or not a number
  // Large values leave here before the conversion to int, which could not hold them. Below it,
  // 0.63 gives 12.6, rounds to 13 and is plotted on row 8.
  if (x >= 19.0) return 19;
  return std::min(19, static_cast<int>(std::floor(x + 0.5)));
}

void draw_text_chart(Program& program, const PictureState& state) {
  if (program.display == nullptr) return;
  Display& display = *program.display;
  // Only the colour text mode shows colours; black-and-white and monochrome
  // adapters get everything in the plain colour.
  const bool colour = program.chart_mode == 3;
  const auto& scheme =
      program
          .colour_schemes[static_cast<std::size_t>(records::scheme_index(program.colour_scheme))];
  const auto field = [&](int f) {
    return colour ? scheme_colour(scheme[static_cast<std::size_t>(f)]) : kPlainColour;
  };
  const auto fixed = [&](int c) { return colour ? c : kPlainColour; };

  // A count of 0 still draws the frame, with no points or numbers along the axis.
  const int points = std::clamp(state.period_count, 0, records::kSeriesPoints);
  // 30 points at two columns and 60 points at one both take 60 columns, 20 to 79, the rest of an
  // 80-column page.
  const int w = points < 40 ? 2 : 1;
  const int span = points * w;

  put(display, 1, 1, field(kSeriesAColour + 1), state.title);
  put(display, 1, 45, field(kSeriesAColour + 1), state.subtitle);

  const int axes = field(kAxesColour);
  for (int row = kTopRow; row < kAxisRow; ++row) {
    put(display, row, kAxisColumn, axes, is_grid_row(row) ? "┤" : "│");
  }
  std::string axis;
  // The ticks count columns, not points: at two columns a point there is a tick at every fifth
  // point, while the grid marks and numbers below step by ten points.
  for (int c = 0; c < span; ++c) axis += c % 10 == 0 ? "┬" : "─";
  put(display, kAxisRow, kFirstColumn, axes, axis);
  put(display, kAxisRow, kAxisColumn, axes, "└");
  for (int row = kTopRow; row < kAxisRow; ++row) {
    if (!is_grid_row(row)) continue;
    for (int c = 10 * w; c < span; c += 10 * w) put(display, row, kFirstColumn + c, axes, "+");
  }
  put(display, kTopRow, 17, axes, "Hi");
  put(display, kAxisRow, 17, axes, "Lo");
  for (int c = 0; c < span; c += 10 * w) {
    char number[12];
    // Column offset c is turned back into a point number: at two columns a point, offset 20 is
    // labelled 10.
    std::snprintf(number, sizeof number, "%d", c / w);
    put(display, kNumberRow, kFirstColumn + c, axes, number);
  }

  put(display, 7, 0, fixed(kHintColour), "F10=");
  put(display, 10, 0, fixed(kHintColour), "↓↑");
  put(display, 8, 0, fixed(kPlainColour), "Finish");
  put(display, 11, 0, fixed(kPlainColour), "Next or");
  put(display, 12, 0, fixed(kPlainColour), "Last");
  put(display, 13, 0, fixed(kPlainColour), "Chart");

  const int series = std::clamp(state.series_count, 0, kDrawnSeries);
  // Series B is drawn after A, so where both have the same height at a point only B's symbol
  // shows.
  for (int s = 0; s < series; ++s) {
    const int c = field(kSeriesAColour + s);
    const char symbol[2] = {static_cast<char>(records::series_symbol(program.colour_scheme, s)),
                            '\0'};
    const auto& values = state.series_values[static_cast<std::size_t>(s)];
    for (int k = 0; k < points; ++k) {
      const int h = text_chart_height(values[static_cast<std::size_t>(k)]);
      // With h from 1 to 19 the symbols stay on rows 20 to 2 and never touch the axis row.
      if (h > 0) put(display, kAxisRow - h, kFirstColumn + k * w, c, symbol);
    }
    put(display, kLegendRow + s, 0, c, state.legends[static_cast<std::size_t>(s)]);
  }
}

}  // namespace norbix::charts
