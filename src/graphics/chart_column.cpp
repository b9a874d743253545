// Column charts (side by side and stacked) and line charts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/chart.h"
#include "graphics/chart_layer.h"

namespace norbix {

using chart_detail::Box;
using chart_detail::Canvas;
using chart_detail::kLineStep;
using chart_detail::LegendEntry;
using chart_detail::Scale;

namespace {

// The text in lines no wider than `room` pixels, broken at blanks (a
// word longer than that keeps a line of its own).
std::vector<std::string> wrap_words(const Canvas& c, std::string_view text, int room) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j == i) break;
    const std::string_view word = text.substr(i, j - i);
    std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && c.text_width(longer) > room) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = std::move(longer);
    }
    i = j;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string format_number(double v, int decimals) {
  char buf[64];
  // A tick that lands on zero by arithmetic error must not show as "-0".
  if (std::fabs(v) < 1e-9) v = 0.0;
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

}  // namespace

std::int16_t ChartLayer::chart_multi_series(ChartEnv& env, std::span<const std::string> categories,
                                            std::span<const double> values, int series_count,
                                            int point_count, int row_length,
                                            std::span<const std::string> series_labels) {
  if (env.type == ChartType::kPie) return kChartBadType;
  if (series_count < 0 || point_count < 0 || row_length < point_count) return kChartBadCounts;
  if (series_count > 0 && point_count > 0) {
    const long long needed =
        static_cast<long long>(series_count - 1) * row_length + static_cast<long long>(point_count);
    if (needed > static_cast<long long>(values.size())) return kChartBadCounts;
  }
  const bool stacked = env.type == ChartType::kColumn && env.style == ChartStyle::kStacked;
  const bool lines = env.type == ChartType::kLine;
  const auto value = [&](int s, int k) {
    return chart_detail::drawable_value(
        values[static_cast<std::size_t>(s) * static_cast<std::size_t>(row_length) +
               static_cast<std::size_t>(k)]);
  };

  // The y scale first: the width of its numbers decides where the data
  // window starts.
  double lo = 0.0;
  double hi = 0.0;
  for (int k = 0; k < point_count; ++k) {
    double pos = 0.0;
    double neg = 0.0;
    for (int s = 0; s < series_count; ++s) {
      const double v = value(s, k);
      if (stacked) {
        (v >= 0 ? pos : neg) += v;
      } else {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    if (stacked) {
      lo = std::min(lo, neg);
      hi = std::max(hi, pos);
    }
  }
  const Scale scale = env.y_axis.auto_scale ? chart_detail::nice_scale(lo, hi)
                                            : chart_detail::fixed_scale(env.y_axis);
  std::vector<double> ticks;
  for (int i = 0; i <= 200; ++i) {
    const double t = scale.min + i * scale.tick;
    if (t > scale.max + scale.tick * 1e-6) break;
    ticks.push_back(t);
  }

  Canvas c = canvas();
  Box chart;
  const Box area = chart_detail::draw_chart_window(c, env, styles_, &chart);
  const int top = chart_detail::draw_titles(c, env, area);

  std::vector<LegendEntry> entries;
  for (int s = 0; s < series_count; ++s) {
    const std::string_view label = static_cast<std::size_t>(s) < series_labels.size()
                                       ? std::string_view(series_labels[s])
                                       : "";
    entries.push_back(LegendEntry{label, &palette_[1 + s % 15]});
  }
  const chart_detail::LegendLayout legend =
      chart_detail::place_legend(c, env.legend, entries, Box{area.x1, top, area.x2, area.y2});
  int bottom = area.y2;
  int right = area.x2;
  if (!legend.box.empty()) {
    if (env.legend.place == LegendPlace::kBelow) {
      bottom = legend.box.y1 - 4;
    } else {
      right = legend.box.x1 - 6;
    }
  }

  // From the bottom up: the x axis title, the category labels, the ticks.
  const std::string_view x_title = chart_detail::trim_right(env.x_axis.title.text);
  const std::string_view y_title = chart_detail::trim_right(env.y_axis.title.text);
  int x_title_y = bottom - 7;
  if (!x_title.empty()) bottom -= kLineStep;
  const int label_y = bottom - 7;
  // From the left: the y axis title, the numbers (or room for the caller's
  // own marks beside the axis when there are none), the ticks.  The title
  // reads upwards beside the data window; one taller than the window (a
  // 200-row page) goes in several lines side by side.
  const int data_top = top + 6;
  const int data_bottom = std::max(label_y - 5, data_top + 2);
  const std::vector<std::string> y_lines = wrap_words(c, y_title, data_bottom - data_top + 1);
  constexpr int kUpLineStep = chart_detail::kCharHeight + 3;
  int left = area.x1 + static_cast<int>(y_lines.size()) * kUpLineStep;
  std::vector<std::string> numbers;
  int number_w = 16;
  if (env.y_axis.labelled) {
    for (double t : ticks) {
      numbers.push_back(format_number(t, scale.decimals));
      number_w = std::max(number_w, c.text_width(numbers.back()));
    }
  }
  Box data{left + number_w + 5, data_top, right - 4, data_bottom};
  data.x2 = std::max(data.x2, data.x1 + 2);

  chart_detail::draw_window(c, data, env.data_window, styles_);
  const int bg = env.data_window.background;
  const auto ymap = [&](double v) {
    return data.y2 - (v - scale.min) / (scale.max - scale.min) * (data.y2 - data.y1);
  };
  const auto row_of = [&](double v) {
    const double y = ymap(v);
    // Far-off values only need to land beyond the window.
    return static_cast<int>(std::lround(std::clamp(y, -1e6, 1e6)));
  };
  const int n = std::max(point_count, 1);
  const double span = data.x2 - data.x1 - 1;
  const double cat_w = span / n;
  const auto cat_left = [&](int k) { return data.x1 + 1 + k * cat_w; };
  const auto cat_centre = [&](int k) {
    return static_cast<int>(std::floor(cat_left(k) + cat_w / 2));
  };
  const double base = std::clamp(0.0, scale.min, scale.max);

  // A bar from value a up to value b covers the rows whose centres lie
  // between them, so stacked pieces meet without overlapping.
  const auto bar = [&](int xa, int xb, double a, double b, const PaletteEntry& e) {
    const int ytop = row_of(b);
    const int ybot = row_of(a) - 1;
    if (ytop > ybot) return;
    c.fill_box(Box{xa, ytop, xb, ybot}, e.colour, e.fill, bg);
    // A series about as dark (or light) as the window behind it (dark blue
    // on black) gets an edge that stands out.
    const int colour = c.colour(e.colour);
    const int behind = c.colour(bg);
    if (chart_detail::contrast(colour, behind) < chart_detail::kReadableContrast && xb - xa >= 2) {
      const int edge =
          chart_detail::contrast(colour, 0) > chart_detail::contrast(colour, 15) ? 0 : 7;
      if (c.colour(edge) != behind) {
        c.fill_box(Box{xa, ytop, xa, ybot}, edge);
        c.fill_box(Box{xb, ytop, xb, ybot}, edge);
        c.fill_box(Box{xa, ytop, xb, ytop}, edge);
      }
    }
  };

  // A bar cut off by the window's edge (a value beyond Hi or Lo) is broken
  // near that edge: a gap of the window's background across it, so that
  // it does not look like a value exactly at the limit.
  const auto break_top = [&](int xa, int xb) {
    c.fill_box(Box{xa, data.y1 + 3, xb, data.y1 + 4}, bg);
  };
  const auto break_bottom = [&](int xa, int xb) {
    c.fill_box(Box{xa, data.y2 - 6, xb, data.y2 - 5}, bg);
  };

  if (series_count > 0 && point_count > 0) {
    if (!lines) {
      // Every bar stays in the data window: one beyond the scale stops at
      // its edge, above the x axis and below the titles.
      c.clip(Box{data.x1 + 1, data.y1, data.x2 - 1, data.y2 - 1});
      const double group = cat_w >= 4.0 ? cat_w * 0.8 : cat_w;
      for (int k = 0; k < point_count; ++k) {
        const double gx = cat_left(k) + (cat_w - group) / 2;
        if (stacked) {
          const int xa = static_cast<int>(std::lround(gx));
          const int xb = std::max(xa, static_cast<int>(std::lround(gx + group)) - 1);
          // Pieces stack from 0; what lies below the scale is cut off.
          double pos = 0.0;
          double neg = 0.0;
          for (int s = 0; s < series_count; ++s) {
            const double v = value(s, k);
            const PaletteEntry& e = palette_[1 + s % 15];
            if (v >= 0) {
              bar(xa, xb, pos, pos + v, e);
              pos += v;
            } else {
              bar(xa, xb, neg + v, neg, e);
              neg += v;
            }
          }
          if (pos > scale.max) break_top(xa, xb);
          if (neg < scale.min) break_bottom(xa, xb);
        } else {
          const double bw = group / series_count;
          for (int s = 0; s < series_count; ++s) {
            const int xa = static_cast<int>(std::lround(gx + s * bw));
            const int xb = std::max(xa, static_cast<int>(std::lround(gx + (s + 1) * bw)) - 1);
            const double v = value(s, k);
            bar(xa, xb, std::min(base, v), std::max(base, v), palette_[1 + s % 15]);
            if (std::max(base, v) > scale.max) break_top(xa, xb);
            if (std::min(base, v) < scale.min) break_bottom(xa, xb);
          }
        }
      }
    } else {
      // A value beyond the scale is drawn at the window's edge, so that a
      // line runs to the edge, along it and on, and every series whose
      // legend is shown has its line.
      const auto point_row = [&](int s, int k) {
        return row_of(std::clamp(value(s, k), scale.min, scale.max));
      };
      for (int s = 0; s < series_count; ++s) {
        const PaletteEntry& e = palette_[1 + s % 15];
        if (env.style == ChartStyle::kPointsAndLines) {
          c.clip(data);
          for (int k = 1; k < point_count; ++k) {
            c.line(cat_centre(k - 1), point_row(s, k - 1), cat_centre(k), point_row(s, k), e.colour,
                   e.line_style);
          }
        }
        // A mark on the edge shows whole, but stays clear of the titles
        // and the x axis labels.
        c.clip(Box{data.x1, data.y1 - 4, data.x2, data.y2 + 3});
        for (int k = 0; k < point_count; ++k) {
          c.mark(cat_centre(k), point_row(s, k), e.plot_char, e.colour);
          // A point beyond the scale, drawn on the edge, gets a small
          // arrow pointing on past it.
          const double v = value(s, k);
          const int x = cat_centre(k);
          if (v > scale.max) {
            c.line(x - 3, data.y1 - 1, x, data.y1 - 4, e.colour, 0xFFFF);
            c.line(x, data.y1 - 4, x + 3, data.y1 - 1, e.colour, 0xFFFF);
          } else if (v < scale.min) {
            c.line(x - 3, data.y2 + 1, x, data.y2 + 3, e.colour, 0xFFFF);
            c.line(x, data.y2 + 3, x + 3, data.y2 + 1, e.colour, 0xFFFF);
          }
        }
      }
    }
    c.unclip();
  }

  // The axes over the data, with their ticks, numbers and titles.
  c.line(data.x1, data.y1, data.x1, data.y2, env.y_axis.colour, 0xFFFF);
  c.line(data.x1, data.y2, data.x2, data.y2, env.x_axis.colour, 0xFFFF);
  if (env.y_axis.labelled) {
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      const int yy = row_of(ticks[i]);
      c.line(data.x1 - 3, yy, data.x1 - 1, yy, env.y_axis.colour, 0xFFFF);
      chart_detail::readable_text(c, data.x1 - 5 - c.text_width(numbers[i]), yy - 3, numbers[i],
                                  env.y_axis.colour, env.chart_window.background);
    }
  }
  const long every = std::max(1L, std::lround(std::clamp(env.x_axis.tick_interval, 1.0, 1e6)));
  int last_right = data.x1 - 1000;
  for (int k = 0; k < point_count; ++k) {
    if ((k + 1) % every != 0) continue;
    const int cx = cat_centre(k);
    c.line(cx, data.y2 + 1, cx, data.y2 + 3, env.x_axis.colour, 0xFFFF);
    if (!env.x_axis.labelled || static_cast<std::size_t>(k) >= categories.size()) continue;
    const std::string_view label = chart_detail::trim(categories[k]);
    if (label.empty()) continue;
    const int tw = c.text_width(label);
    const int lx = cx - tw / 2;
    if (lx <= last_right + 2) continue;  // would run into the label before it
    chart_detail::readable_text(c, lx, label_y, label, env.x_axis.colour,
                                env.chart_window.background);
    last_right = lx + tw;
  }
  if (!x_title.empty()) {
    const int tw = c.text_width(x_title);
    const int tx = env.x_axis.title.centred ? data.x1 + (data.w() - tw) / 2 : data.x1;
    chart_detail::readable_text(c, tx, x_title_y, x_title, env.x_axis.title.colour,
                                env.chart_window.background);
  }
  for (std::size_t i = 0; i < y_lines.size(); ++i) {
    const int th = c.text_width(y_lines[i]);
    // Centred beside the data window, but kept inside the chart when a
    // single word is the longer of the two.
    const int ty = std::clamp(data.y1 + (data.h() - th) / 2, top, std::max(top, area.y2 - th + 1));
    chart_detail::readable_text(c, area.x1 + static_cast<int>(i) * kUpLineStep, ty, y_lines[i],
                                env.y_axis.title.colour, env.chart_window.background, true);
  }
  chart_detail::draw_legend(c, env.legend, legend, entries,
                            lines ? chart_detail::Swatch::kLine : chart_detail::Swatch::kFill,
                            styles_);

  chart_detail::store_corners(env.data_window, data, chart);
  if (!legend.box.empty()) chart_detail::store_corners(env.legend.window, legend.box, chart);
  if (env.y_axis.auto_scale) {
    env.y_axis.scale_min = scale.min;
    env.y_axis.scale_max = scale.max;
    env.y_axis.tick_interval = scale.tick;
    env.y_axis.decimals = scale.decimals;
  }
  return kChartOk;
}

}  // namespace norbix
