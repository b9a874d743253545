// Pie charts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/chart.h"
#include "graphics/chart_layer.h"

namespace norbix {

using chart_detail::Box;
using chart_detail::Canvas;
using chart_detail::LegendEntry;

// The type and count are checked before anything is drawn, so those two errors leave the page
// untouched. A chart without data still gets its window and titles. Corners are stored only on
// success.
std::int16_t ChartLayer::chart_pie(ChartEnv& env, std::span<const std::string> labels,
                                   std::span<const double> values,
                                   std::span<const std::int16_t> explode, int count) {
  if (env.type != ChartType::kPie) return kChartBadType;
  if (count < 1 || static_cast<std::size_t>(count) > values.size()) return kChartBadCounts;
  // Negative and non-finite values count as 0, here and in every later use, so the shares always
  // add up to the total.
  const auto slice_value = [&](int i) {
    const double v = chart_detail::drawable_value(values[static_cast<std::size_t>(i)]);
    return v > 0.0 ? v : 0.0;
  };
  double total = 0.0;
  for (int i = 0; i < count; ++i) total += slice_value(i);

  Canvas c = canvas();
  Box chart;
  const Box area = chart_detail::draw_chart_window(c, env, styles_, &chart);
  const int top = chart_detail::draw_titles(c, env, area);
  if (!(total > 0.0) || !std::isfinite(total)) return kChartNoData;

  std::vector<LegendEntry> entries;
  for (int i = 0; i < count; ++i) {
    const std::string_view label =
        static_cast<std::size_t>(i) < labels.size() ? std::string_view(labels[i]) : "";
    // Skips entry 0, the background, and wraps after 15: slice 15 shares entry 1 with slice 0. The
    // slice drawing below uses the same index, which keeps the legend matched to the pie.
    entries.push_back(LegendEntry{label, &palette_[1 + i % 15]});
  }
  const chart_detail::LegendLayout legend =
      chart_detail::place_legend(c, env.legend, entries, Box{area.x1, top, area.x2, area.y2});
  Box plot{area.x1, top, area.x2, area.y2};
  if (!legend.box.empty()) {
    if (env.legend.place == LegendPlace::kBelow) {
      plot.y2 = legend.box.y1 - 4;
    } else {
      plot.x2 = legend.box.x1 - 6;
    }
  }
  // A large legend can leave no room; the corners are kept in order so that the sizes below stay
  // positive.
  plot.x2 = std::max(plot.x2, plot.x1 + 2);
  plot.y2 = std::max(plot.y2, plot.y1 + 2);
  chart_detail::draw_window(c, plot, env.data_window, styles_);

  const bool percent = env.style == ChartStyle::kPiePercent;
  const int label_w = percent ? c.text_width("100.0%") : 0;
  const int label_h = percent ? chart_detail::kCharHeight : 0;
  const double k = c.circle_ratio();
  // Room around the pie for the percentages and for a slice moved out by a
  // tenth of the radius.
  double r =
      std::min((plot.w() / 2.0 - label_w - 6) / 1.1, (plot.h() / 2.0 - label_h - 6) / (k * 1.1));
  r = std::max(r, 4.0);
  const double out = r * 0.1;
  const double cx = plot.x1 + plot.w() / 2.0;
  const double cy = plot.y1 + plot.h() / 2.0;
  const int bg = env.data_window.background;

  // With the radius forced up to 4, the pie and its labels may not fit the plot; clipping keeps
  // them inside the chart window.
  c.clip(area);
  double a0 = 0.0;
  for (int i = 0; i < count; ++i) {
    // Angles start at three o'clock. Values 1, 1, 2 sweep a quarter, a quarter and a half turn.
    const double sweep = 2 * std::numbers::pi * slice_value(i) / total;
    // An empty slice draws nothing and leaves a0 alone, but keeps its legend entry and palette
    // index.
    if (sweep <= 0.0) continue;
    const double a1 = a0 + sweep;
    const double mid = a0 + sweep / 2;
    const bool moved = static_cast<std::size_t>(i) < explode.size() && explode[i] != 0;
    const double ox = cx + (moved ? out * std::cos(mid) : 0.0);
    const double oy = cy - (moved ? out * k * std::sin(mid) : 0.0);
    // Screen y runs down, so the anticlockwise slice is Cairo's negative arc
    // through the negated angles, in a space squeezed to the circle ratio.
    cairo_t* cr = c.shape();
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, 1.0, k);
    cairo_move_to(cr, 0, 0);
    cairo_arc_negative(cr, 0, 0, r, -a0, -a1);
    cairo_close_path(cr);
    // Cairo keeps the path across the restore, so only the outline is squeezed, not the pen that
    // strokes it.
    cairo_restore(cr);
    const PaletteEntry& e = palette_[1 + i % 15];
    c.fill_shape(e.colour, e.fill, bg, true);
    c.stroke_shape(bg);  // a thin gap between slices, so that equal colours stay apart
    if (percent) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * slice_value(i) / total);
      const int tw = c.text_width(buf);
      const double cs = std::cos(mid);
      const double sn = std::sin(mid);
      const double px = ox + (r + 4) * cs;
      const double py = oy - (r * k + 4) * sn;
      // The text grows away from the pie: at the right it starts at the point, at the left it ends
      // there, near the top and bottom it is centred. The row follows the same rule with the
      // 8-pixel character height.
      const double tx = cs > 0.3 ? px : cs < -0.3 ? px - tw : px - tw / 2.0;
      const double ty = sn > 0.3 ? py - 8 : sn < -0.3 ? py : py - 4;
      c.text(static_cast<int>(std::lround(tx)), static_cast<int>(std::lround(ty)), buf,
             env.x_axis.colour);
    }
    a0 = a1;
  }
  c.unclip();

  chart_detail::draw_legend(c, env.legend, legend, entries, chart_detail::Swatch::kFill, styles_);
  chart_detail::store_corners(env.data_window, plot, chart);
  if (!legend.box.empty()) chart_detail::store_corners(env.legend.window, legend.box, chart);
  return kChartOk;
}

}  // namespace norbix
