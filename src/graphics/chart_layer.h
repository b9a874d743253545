// Inside the chart layer: the parts every chart shares (windows, titles,
// legends, scales).  Not for use outside the chart files.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "graphics/chart.h"
#include "graphics/chart_canvas.h"

namespace norbix::chart_detail {

// Rows of text lines: 8 pixels of characters and 3 of space.
inline constexpr int kLineStep = 11;

// The chart window on the target: its corners clipped to the target, or
// the whole target when they leave less than 16 x 16 pixels.
Box chart_window_box(const ChartEnv& env, int width, int height);

// The chart window on the target (its corners clipped to the target; the
// whole target when they leave nothing), drawn with its background and
// border.  Returns the area inside it left for the chart.
Box draw_chart_window(Canvas& canvas, const ChartEnv& env, const ChartStyleSet& styles,
                      Box* chart_box);

void draw_window(Canvas& canvas, const Box& box, const ChartWindowSpec& window,
                 const ChartStyleSet& styles);

// Below this contrast ratio of luminances a text does not stand out from
// what is behind it (1: the same; 21: black and white).
inline constexpr double kReadableContrast = 2.5;

// The contrast ratio of two EGA colours.
double contrast(int a, int b);

// A text at (x, y) that stays readable on `background`: in a colour of
// about the background's brightness it gets an outline of black (or white,
// for a dark colour) one pixel round its strokes.  Up: drawn upwards
// (Canvas::text_up).
void readable_text(Canvas& canvas, int x, int y, std::string_view text, int colour, int background,
                   bool up = false);

// The main title and subtitle at the top of area, each with an outline
// when its colour does not stand out from the chart window's background;
// returns the first row below them.
int draw_titles(Canvas& canvas, const ChartEnv& env, const Box& area);

enum class Swatch { kFill, kLine };

struct LegendEntry {
  std::string_view label;
  const PaletteEntry* entry;
};

struct LegendLayout {
  Box box;  // empty when there is no legend
  int columns = 1;
  int entry_width = 0;
};

// Where the legend goes inside area (below: centred at its bottom; at the
// right: centred at its right side).
LegendLayout place_legend(const Canvas& canvas, const ChartLegend& legend,
                          std::span<const LegendEntry> entries, const Box& area);
void draw_legend(Canvas& canvas, const ChartLegend& legend, const LegendLayout& layout,
                 std::span<const LegendEntry> entries, Swatch swatch, const ChartStyleSet& styles);

// Writes a window's corners into its settings, relative to the chart window.
void store_corners(ChartWindowSpec& window, const Box& box, const Box& chart);

struct Scale {
  double min = 0.0;
  double max = 1.0;
  double tick = 1.0;
  int decimals = 0;
};

// A scale of round numbers from at most lo to at least hi, with about five
// ticks.
Scale nice_scale(double lo, double hi);
// The scale the axis asks for, made safe to draw (max above min, a tick
// that gives at most 200 steps).
Scale fixed_scale(const ChartAxis& axis);

// The value drawn for v: 0 when it is not a finite number, and at most a
// million millions either way, so that sums and scales stay finite.
double drawable_value(double v);

}  // namespace norbix::chart_detail
