#include "chart_picture/chart_picture.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norbix::charts {
namespace {

// The chart layer draws its texts in palette entries, and entries 1..4
// draw series A..D: the titles take series A's colour.
constexpr int kTitlePaletteEntry = 1;
// Point 0, the most recent period, is drawn at the left.
constexpr const char* kXAxisTitle = "<  Most Recent                              Oldest  >";
// The ranges of the series are in the legends below the chart.
constexpr const char* kYAxisTitle = "RANGE is Below";

// Pages narrower than this (the 320-pixel modes) take shorter texts.
constexpr int kFullWidth = 640;
// Room the data window leaves beside it on a page for its axis marks.
constexpr int kAxisMargin = 60;

// The x axis title in `chars` characters: whole when it fits, else its
// two ends with fewer blanks between them.
std::string x_axis_title(int chars) {
  const std::string full = kXAxisTitle;
  if (static_cast<int>(full.size()) <= chars) return full;
  const std::string left = "<  Most Recent";
  const std::string right = "Oldest  >";
  const int gap = std::max(1, chars - static_cast<int>(left.size() + right.size()));
  return left + std::string(static_cast<std::size_t>(gap), ' ') + right;
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

// A series legend ("A Name   (NO. nn)  LABEL  Range lo to hi") in at most
// `chars` characters, for a narrow page: the blanks that line the legends
// up and the item number go, the range reads "lo-hi", and the name is cut
// when the rest still does not fit.  The range stays whole.
std::string narrow_legend(const std::string& legend, int chars) {
  const std::size_t range_at = legend.rfind("Range ");
  if (range_at == std::string::npos)
    return trimmed(legend).substr(0, static_cast<std::size_t>(chars));
  const std::size_t number_at = legend.find("(NO. ");
  const std::size_t number_end =
      number_at == std::string::npos ? std::string::npos : legend.find(')', number_at);
  const std::size_t name_end = number_at != std::string::npos ? number_at : range_at;
  std::string name = trimmed(std::string_view(legend).substr(0, name_end));
  const std::size_t label_from = number_end != std::string::npos ? number_end + 1 : name_end;
  const std::string label =
      label_from < range_at
          ? trimmed(std::string_view(legend).substr(label_from, range_at - label_from))
          : std::string();
  std::string range = trimmed(std::string_view(legend).substr(range_at + 6));
  if (const std::size_t to = range.find(" to "); to != std::string::npos) {
    range.replace(to, 4, "-");
  }
  const std::string rest = (label.empty() ? "" : " " + label) + " " + range;
  const int room = std::max(2, chars - static_cast<int>(rest.size()));
  if (static_cast<int>(name.size()) > room)
    name = trimmed(name.substr(0, static_cast<std::size_t>(room)));
  return name + rest;
}

bool is_pie(const PictureState& state) {
  return state.display_kind == 1;
}

int bounded_series(const PictureState& state) {
  return std::clamp(state.series_count, 0, records::kSlots);
}

int bounded_points(const PictureState& state) {
  return std::clamp(state.period_count, 0, records::kSeriesPoints);
}

int bounded_slices(const PictureState& state) {
  return std::clamp(state.series_count, 0, records::kPieSlices);
}

void install_palette(ChartLayer& layer, const ChartLook& look, int filled_series) {
  ChartPalette palette = layer.get_palette();
  const bool no_lines = records::scheme_index(look.colour_scheme) % 2 == 1;
  for (int s = 0; s < records::kSlots; ++s) {
    PaletteEntry& entry = palette[static_cast<std::size_t>(1 + s)];
    // Odd schemes leave line charts with their points alone.
    if (no_lines) entry.line_style = 0;
    if (look.sixteen_colours) {
      entry.colour = look.colours[static_cast<std::size_t>(kSeriesAColour + s)];
      entry.plot_char = records::series_symbol(0, s);
    } else {
      // Without colours the plot characters are what tells the schemes
      // apart.
      entry.plot_char = records::series_symbol(look.colour_scheme, s);
    }
  }
  if (look.sixteen_colours) {
    // Pie slices beyond the four series take the colours the scheme leaves
    // free, so that no two slices (and no slice and the data window) share
    // a colour while free colours remain.
    std::array<bool, 16> used{};
    used[static_cast<std::size_t>(look.colours[1] & 15)] = true;
    for (int s = 0; s < records::kSlots; ++s) {
      used[static_cast<std::size_t>(palette[static_cast<std::size_t>(1 + s)].colour & 15)] = true;
    }
    constexpr int kOrder[] = {9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8};
    std::size_t next = 0;
    for (std::size_t e = 1 + records::kSlots; e < palette.size(); ++e) {
      while (next < std::size(kOrder) && used[static_cast<std::size_t>(kOrder[next])]) ++next;
      if (next == std::size(kOrder)) break;
      palette[e].colour = kOrder[next];
      used[static_cast<std::size_t>(kOrder[next])] = true;
    }
  }
  if (look.pattern_mode == 1 || look.pattern_mode == 3) {
    const int n = std::min(filled_series, static_cast<int>(palette.size()) - 1);
    for (int s = 0; s < n; ++s) palette[static_cast<std::size_t>(1 + s)].fill = series_fill(s);
  }
  layer.set_palette(palette);
}

void set_windows(ChartEnv& env, const ChartLook& look, int width, int bottom) {
  env.chart_window.x1 = 0;
  env.chart_window.y1 = 0;
  env.chart_window.x2 = width - 1;
  env.chart_window.y2 = bottom;
  if (look.sixteen_colours) {
    env.chart_window.background = look.colours[kChartBackground];
    env.chart_window.border_colour = look.colours[kChartBorder];
    env.data_window.background = look.colours[kDataBackground];
    env.data_window.border_colour = look.colours[kDataBorder];
    env.legend.window.background = look.colours[kLegendBackground];
    env.legend.window.border_colour = look.colours[kLegendBorder];
  }
}

void draw_columns(ChartLayer& layer, ChartEnv& env, const ChartLook& look,
                  const PictureState& state) {
  const int series = bounded_series(state);
  const int points = bounded_points(state);
  const bool stacked = state.plot_style == kStacked;
  const int axes = look.colours[kAxesColour];
  const bool narrow = layer.width() < kFullWidth;

  env.x_axis.title = ChartText{x_axis_title((layer.width() - kAxisMargin) / 8), axes, true};
  env.y_axis.title = ChartText{kYAxisTitle, axes, true};
  env.x_axis.colour = axes;
  env.y_axis.colour = axes;
  if (!stacked) {
    // The series are normalised to their limits: 0 is "Lo", 1 is "Hi".
    env.y_axis.auto_scale = false;
    env.y_axis.scale_min = 0.0;
    env.y_axis.scale_max = 1.0;
    env.y_axis.tick_interval = 0.25;
    env.y_axis.decimals = 0;
    env.y_axis.labelled = false;
  }
  env.x_axis.tick_interval = 10.0;
  env.legend.place = LegendPlace::kBelow;

  std::vector<double> values(static_cast<std::size_t>(records::kSlots * records::kSeriesPoints),
                             0.0);
  for (int s = 0; s < series; ++s) {
    const auto& row = state.series_values[static_cast<std::size_t>(s)];
    std::copy(row.begin(), row.end(), values.begin() + s * records::kSeriesPoints);
  }
  const auto& labels = category_labels();
  std::vector<std::string> legends(state.legends.begin(), state.legends.begin() + series);
  if (narrow) {
    // The legend window's inside, less its swatch: what one line can hold.
    const int chars = (layer.width() - 8 - 2 * 4 - 20) / 8;
    for (std::string& legend : legends) legend = narrow_legend(legend, chars);
  }
  layer.chart_multi_series(env, std::span<const std::string>(labels.data(), labels.size()), values,
                           series, points, records::kSeriesPoints, legends);
  if (stacked) return;

  // The drawing wrote the data window's corners back, relative to the
  // chart window, which is where chart_label measures from too.
  const ChartWindowSpec& data = env.data_window;
  const int quarter = (data.y2 - data.y1) / 4;
  for (int i = 0; i < 4; ++i) layer.chart_label(env, data.x1, data.y1 + i * quarter - 4, axes, "-");
  layer.chart_label(env, data.x1 - 15, data.y1 - 4, axes, "Hi");
  layer.chart_label(env, data.x1 - 15, data.y2 - 6, axes, "Lo");
}

void draw_pie(ChartLayer& layer, ChartEnv& env, const ChartLook& look, const PictureState& state) {
  const int slices = bounded_slices(state);
  // The slices' percentages are the pie's labels: the axis colour.
  env.x_axis.colour = look.colours[kAxesColour];
  env.legend.place = LegendPlace::kRight;
  const bool moved = look.pattern_mode == 2 || look.pattern_mode == 3;
  const std::array<std::int16_t, records::kPieSlices> explode = [moved] {
    std::array<std::int16_t, records::kPieSlices> flags{};
    flags.fill(moved ? 1 : 0);
    return flags;
  }();
  layer.chart_pie(env, std::span<const std::string>(state.slice_labels.data(), slices),
                  std::span<const double>(state.pie_values.data(), slices), explode, slices);
}

}  // namespace

bool chart_has_data(const PictureState& state) {
  return is_pie(state) ? bounded_slices(state) > 1 : bounded_series(state) > 0;
}

int chart_window_bottom(int height, int text_rows) {
  const int rows = text_rows > 0 ? text_rows : 25;
  return height - 1 - 2 * (height / rows);
}

void draw_chart_picture(ChartLayer& layer, const ChartLook& look, const PictureState& state,
                        int bottom) {
  if (!chart_has_data(state)) return;
  const bool pie = is_pie(state);
  layer.chart_init();
  ChartEnv env;
  if (pie) {
    layer.chart_default(env, ChartType::kPie, ChartStyle::kPiePercent);
  } else if (state.plot_style == kLineStyle) {
    layer.chart_default(env, ChartType::kLine, ChartStyle::kPointsAndLines);
  } else {
    layer.chart_default(
        env, ChartType::kColumn,
        state.plot_style == kStacked ? ChartStyle::kStacked : ChartStyle::kSideBySide);
  }
  install_palette(layer, look, pie ? bounded_slices(state) : bounded_series(state));
  const int title_colour = layer.get_palette()[kTitlePaletteEntry].colour;
  env.main_title = ChartText{state.title, title_colour, true};
  env.sub_title = ChartText{state.subtitle, title_colour, true};
  set_windows(env, look, layer.width(), bottom);
  if (pie) {
    draw_pie(layer, env, look, state);
  } else {
    draw_columns(layer, env, look, state);
  }
  layer.reset_palette();
  layer.reset_styles();
}

}  // namespace norbix::charts
