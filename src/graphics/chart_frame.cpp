// Windows, titles, legends and scales shared by every chart.
#include <algorithm>
#include <cmath>

#include "graphics/chart_layer.h"

namespace norbix::chart_detail {
namespace {

// place_legend and draw_legend both build on these gaps, so one measures what the other draws: a
// 40-pixel label makes a 60-pixel entry, and neighbouring columns start 76 pixels apart.
constexpr int kSwatchWidth = 16;
constexpr int kSwatchGap = 4;
constexpr int kColumnGap = 16;
constexpr int kPad = 4;

// Relative luminance of an EGA colour (sRGB), for telling whether a text
// stands out from what is behind it.
double luminance(int colour) {
  // The mask keeps the index inside the 16 colours, so 17 reads entry 1.
  const Rgb& c = kEgaColours[static_cast<std::size_t>(colour & 15)];
  const auto channel = [](std::uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

std::uint16_t border_dash(const ChartWindowSpec& window, const ChartStyleSet& styles) {
  return styles[static_cast<std::size_t>(window.border_style & 15)];
}

}  // namespace

void draw_window(Canvas& canvas, const Box& box, const ChartWindowSpec& window,
                 const ChartStyleSet& styles) {
  // Fill and border take the same box, so the border has to come second or the fill would cover
  // it.
  canvas.fill_box(box, window.background);
  if (window.border) canvas.frame_box(box, window.border_colour, border_dash(window, styles));
}

Box chart_window_box(const ChartEnv& env, int width, int height) {
  const ChartWindowSpec& w = env.chart_window;
  // Corners are inclusive, hence the - 1. A window wholly to the right of a 640-pixel page, say
  // 700 to 800, becomes 700 to 639 and falls back to the whole page below.
  Box b{std::max(w.x1, 0), std::max(w.y1, 0), std::min(w.x2, width - 1),
        std::min(w.y2, height - 1)};
  if (b.w() < 16 || b.h() < 16) b = Box{0, 0, width - 1, height - 1};
  return b;
}

Box draw_chart_window(Canvas& canvas, const ChartEnv& env, const ChartStyleSet& styles,
                      Box* chart_box) {
  const ChartWindowSpec& w = env.chart_window;
  const Box b = chart_window_box(env, canvas.width(), canvas.height());
  *chart_box = b;
  draw_window(canvas, b, w, styles);
  // One pixel for the border and three of margin: a bordered box from 0 to 639 leaves 4 to 635.
  // draw_titles needs part of this margin for its outlines.
  const int inset = (w.border ? 1 : 0) + 3;
  return Box{b.x1 + inset, b.y1 + inset, b.x2 - inset, b.y2 - inset};
}

double contrast(int a, int b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The order of the colours does not matter, and the 0.05 keeps the divisor above zero for black:
  // black on black gives 1, white on black 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void readable_text(Canvas& canvas, int x, int y, std::string_view text, int colour, int background,
                   bool up) {
  colour = canvas.colour(colour);
  background = canvas.colour(background);
  const auto draw = [&](int xx, int yy, int c) {
    if (up) {
      canvas.text_up(xx, yy, text, c);
    } else {
      canvas.text(xx, yy, text, c);
    }
  };
  if (contrast(colour, background) < kReadableContrast) {
    // Near luminance 0.18 black and white contrast equally (0.23 / 0.05 and 1.05 / 0.23, both
    // about 4.6), so brighter texts get black and darker ones white.
    const int outline = luminance(colour) > 0.18 ? 0 : 15;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) draw(x + dx, y + dy, outline);
      }
    }
  }
  // Drawn last, so that the eight shifted copies show only round the strokes.
  draw(x, y, colour);
}

// An empty title takes no row. From area.y1 the result is 25 rows down with both titles, 14 with
// one, and area.y1 itself with none.
int draw_titles(Canvas& canvas, const ChartEnv& env, const Box& area) {
  int y = area.y1;
  bool any = false;
  const int background = canvas.colour(env.chart_window.background);
  for (const ChartText* t : {&env.main_title, &env.sub_title}) {
    const std::string_view text = trim_right(t->text);
    if (text.empty()) continue;
    const int tw = canvas.text_width(text);
    // A title wider than the area starts at its left edge, so the clip cuts only its end.
    const int x = t->centred ? area.x1 + std::max(0, (area.w() - tw) / 2) : area.x1;
    // The outline may take the pixel row and column round the area, which
    // lie inside the chart window's border.
    canvas.clip(Box{area.x1 - 1, area.y1 - 1, area.x2 + 1, area.y2 + 1});
    const int colour = canvas.colour(t->colour);
    if (contrast(colour, background) < kReadableContrast) {
      // A title in about the background's brightness gets an outline of
      // black (or white, for a dark title) one pixel round its strokes.
      const int outline = luminance(colour) > 0.18 ? 0 : 15;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx != 0 || dy != 0) canvas.text(x + dx, y + dy, text, outline);
        }
      }
    }
    canvas.text(x, y, text, colour);
    canvas.unclip();
    y += kLineStep;
    any = true;
  }
  return any ? y + 3 : y;
}

LegendLayout place_legend(const Canvas& canvas, const ChartLegend& legend,
                          std::span<const LegendEntry> entries, const Box& area) {
  LegendLayout out;
  out.box = Box{};
  // The empty box tells draw_legend to draw nothing; past this point there is at least one entry,
  // which the clamp below needs.
  if (!legend.shown || entries.empty() || area.empty()) return out;
  int label_w = 0;
  for (const LegendEntry& e : entries) {
    label_w = std::max(label_w, canvas.text_width(trim_right(e.label)));
  }
  out.entry_width = kSwatchWidth + kSwatchGap + label_w;
  const int n = static_cast<int>(entries.size());
  int w = 0;
  int h = 0;
  if (legend.place == LegendPlace::kBelow) {
    // The last column has no gap after it, so one gap is added to the room before dividing: 300
    // pixels with 60-pixel entries give (300 - 8 + 16) / 76 = 4 columns. An entry too wide for the
    // area still gets one column.
    out.columns =
        std::clamp((area.w() - 2 * kPad + kColumnGap) / (out.entry_width + kColumnGap), 1, n);
    const int rows = (n + out.columns - 1) / out.columns;
    w = std::min(out.columns * out.entry_width + (out.columns - 1) * kColumnGap + 2 * kPad,
                 area.w());
    // The last row needs no space below it, hence the - 3: two rows take 22 - 3 + 8 = 27 pixels.
    // Rows lost to the half-height limit are left out by draw_legend.
    h = std::min(rows * kLineStep - 3 + 2 * kPad, area.h() / 2);
    const int x1 = area.x1 + (area.w() - w) / 2;
    out.box = Box{x1, area.y2 - h + 1, x1 + w - 1, area.y2};
  } else {
    // At most three eighths of the width, so that a pie beside it keeps a
    // sensible size on a narrow page; that holds the lists' longest names
    // (24 characters) whole on a 640-pixel page.  Longer labels are cut.
    out.columns = 1;
    w = std::min(out.entry_width + 2 * kPad, area.w() * 3 / 8);
    h = std::min(n * kLineStep - 3 + 2 * kPad, area.h());
    const int y1 = area.y1 + (area.h() - h) / 2;
    out.box = Box{area.x2 - w + 1, y1, area.x2, y1 + h - 1};
  }
  return out;
}

// The layout must come from place_legend for these same entries, since its column count and entry
// width position them here. Entries run row by row: with four columns, index 5 lands in column 1
// of row 1.
void draw_legend(Canvas& canvas, const ChartLegend& legend, const LegendLayout& layout,
                 std::span<const LegendEntry> entries, Swatch swatch, const ChartStyleSet& styles) {
  if (layout.box.empty()) return;
  draw_window(canvas, layout.box, legend.window, styles);
  const Box inside{layout.box.x1 + 1, layout.box.y1 + 1, layout.box.x2 - 1, layout.box.y2 - 1};
  canvas.clip(inside);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int col = static_cast<int>(i) % layout.columns;
    const int row = static_cast<int>(i) / layout.columns;
    const int x = layout.box.x1 + kPad + col * (layout.entry_width + kColumnGap);
    const int y = layout.box.y1 + kPad + row * kLineStep;
    // Later entries are never higher up, so the loop can stop; a row that starts inside but
    // reaches past the edge is cut by the clip.
    if (y > inside.y2) break;
    const PaletteEntry& e = *entries[i].entry;
    const Box sw{x, y, x + kSwatchWidth - 1, y + kCharHeight - 1};
    if (swatch == Swatch::kFill) {
      canvas.fill_box(sw, e.colour, e.fill, legend.window.background);
      canvas.frame_box(sw, e.colour, 0xFFFF);
    } else {
      canvas.line(sw.x1, y + 3, sw.x2, y + 3, e.colour, e.line_style);
      canvas.mark(x + kSwatchWidth / 2.0, y + 3, e.plot_char, e.colour);
    }
    // A label longer than its room is cut at a whole character.
    std::string_view label = trim_right(entries[i].label);
    // In an uncapped box at the right this is exactly the widest label: a 68-pixel box from 100 to
    // 167 has its label at 124, leaving 167 - 4 - 124 + 1 = 40.
    const int room = layout.box.x2 - kPad - (x + kSwatchWidth + kSwatchGap) + 1;
    while (!label.empty() && canvas.text_width(label) > room) label.remove_suffix(1);
    canvas.text(x + kSwatchWidth + kSwatchGap, y, label, legend.text_colour);
  }
  canvas.unclip();
}

void store_corners(ChartWindowSpec& window, const Box& box, const Box& chart) {
  window.x1 = box.x1 - chart.x1;
  window.y1 = box.y1 - chart.y1;
  window.x2 = box.x2 - chart.x1;
  window.y2 = box.y2 - chart.y1;
}

double drawable_value(double v) {
  constexpr double kLimit = 1e12;
  // Infinities become 0 rather than the limit, and NaN is caught before the clamp, which would let
  // it through.
  return std::isfinite(v) ? std::clamp(v, -kLimit, kLimit) : 0.0;
}

// Zero is always part of the scale. For 0 to 0.9 the raw step 0.18 is 1.8 tenths, rounded up to 2,
// so the tick is 0.2 and the maximum 1.0.
Scale nice_scale(double lo, double hi) {
  lo = std::min(drawable_value(lo), 0.0);
  hi = std::max(drawable_value(hi), 0.0);
  // Reached when both ends are 0; without a positive span the logarithm below has no finite value.
  if (!(hi > lo)) hi = lo + 1.0;
  const double raw = (hi - lo) / 5.0;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  const double n = raw / mag;
  const double step = n <= 1.0 ? 1.0 : n <= 2.0 ? 2.0 : n <= 2.5 ? 2.5 : n <= 5.0 ? 5.0 : 10.0;
  Scale s;
  s.tick = step * mag;
  // The 1e-9 absorbs rounding in the division: a top at 3.0000000000000004 ticks counts as 3 and
  // does not add a fourth.
  s.min = std::floor(lo / s.tick + 1e-9) * s.tick;
  s.max = std::ceil(hi / s.tick - 1e-9) * s.tick;
  if (s.tick >= 10.0) {
    s.decimals = 0;
  } else {
    // A tick of 0.2 gives 0.7, rounded up to one decimal; 0.25 also gives one and needs the extra
    // digit added below.
    s.decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(s.tick) - 1e-9)));
    if (step == 2.5) ++s.decimals;
    s.decimals = std::min(s.decimals, 9);
  }
  return s;
}

Scale fixed_scale(const ChartAxis& axis) {
  Scale s;
  s.min = drawable_value(axis.scale_min);
  s.max = drawable_value(axis.scale_max);
  // Equal or reversed ends keep the minimum: 10 to 2 becomes 10 to 11.
  if (!(s.max > s.min)) s.max = s.min + 1.0;
  s.tick = drawable_value(axis.tick_interval);
  // A zero, negative or NaN tick, or one too fine, leaves a single step: 0 to 1000 by 1 gets a
  // tick of 1000.
  if (!(s.tick > 0.0) || (s.max - s.min) / s.tick > 200.0) s.tick = s.max - s.min;
  s.decimals = std::clamp(axis.decimals, 0, 9);
  return s;
}

}  // namespace norbix::chart_detail
