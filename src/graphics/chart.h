// The chart layer: business charts (columns side by side or stacked, lines,
// pies) drawn with Cairo onto a pixel page, or into PNG, PDF and SVG files.
//
// Usage follows the presentation-graphics pattern: chart_init() resets the
// palette and styles, chart_default() fills an environment for a chart type
// and style, the caller adjusts titles, axes and windows, then draws with
// chart_multi_series() or chart_pie() and adds text with chart_label().
//
// Coordinates are pixels of the target (the page, or the 640 x 350 design
// of a file), x to the right and y down, corners inclusive.  Colours are EGA
// indexes 0..15; on a two-colour page every colour but 0 shows as 15.  Texts
// are CP437.  Every operation returns 0 on success or a ChartError; nothing
// is thrown.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/chart_palette.h"
#include "screen/pixel_page.h"

namespace norbix {

enum class ChartType { kColumn, kLine, kPie };

enum class ChartStyle {
  kSideBySide,      // column: the series' bars next to each other
  kStacked,         // column: the series' bars on top of each other
  kPointsAndLines,  // line: points marked and joined
  kPointsOnly,      // line: points marked only
  kPiePercent,      // pie: each slice's percentage beside it
  kPieNoPercent,    // pie: no percentages
};

enum ChartError : std::int16_t {
  kChartOk = 0,
  kChartBadStyle = 1,   // the style does not belong to the type
  kChartBadType = 2,    // a pie environment given to chart_multi_series, or the reverse
  kChartBadCounts = 3,  // counts that the arrays given cannot hold
  kChartNoData = 4,     // a pie whose values are all 0 or below
};

struct ChartText {
  std::string text;  // CP437; trailing blanks are ignored for placement
  int colour = 15;
  bool centred = true;  // false: at the left
};

struct ChartWindowSpec {
  // Inclusive pixel corners.  The chart window is given in page pixels; the
  // data and legend windows are worked out by the drawing and written back,
  // relative to the chart window's top-left corner.
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int background = 0;
  int border_colour = 7;
  bool border = true;
  int border_style = 0;  // index into the layer's style set
};

struct ChartAxis {
  ChartText title;
  int colour = 15;  // the axis line, its ticks and numbers
  // The y axis: scaled to the data when auto_scale is set (the scale chosen
  // is written back into scale_min, scale_max, tick_interval and decimals),
  // otherwise from scale_min to scale_max with a tick every tick_interval.
  // The x axis of a column or line chart has one category per point and a
  // tick (and label) every tick_interval categories.
  bool auto_scale = true;
  double scale_min = 0.0;
  double scale_max = 1.0;
  double tick_interval = 1.0;
  int decimals = 0;
  bool labelled = true;  // numbers shown at the ticks
};

enum class LegendPlace { kBelow, kRight };

struct ChartLegend {
  bool shown = true;
  LegendPlace place = LegendPlace::kRight;
  int text_colour = 15;
  ChartWindowSpec window;  // background, border; corners written back
};

struct ChartEnv {
  ChartType type = ChartType::kColumn;
  ChartStyle style = ChartStyle::kSideBySide;
  ChartText main_title;
  ChartText sub_title;
  ChartAxis x_axis;
  ChartAxis y_axis;
  ChartWindowSpec chart_window;
  ChartWindowSpec data_window;
  ChartLegend legend;
};

namespace chart_detail {
struct FileTarget;
class Canvas;
}  // namespace chart_detail

class ChartLayer {
 public:
  // Draws onto the page, which must outlive the layer.  Each drawing
  // operation leaves the pixels outside what it draws as they were.
  explicit ChartLayer(PixelPage& page);
  ChartLayer(const ChartLayer&) = delete;
  ChartLayer& operator=(const ChartLayer&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // The width-to-height ratio of the picture as the user sees it, so that
  // pies come out round: 4:3 for a page (a monitor's shape, whatever its
  // pixel count); a file's own ratio for files.
  void set_display_aspect(double width_over_height);

  // Resets the palette and the style set to their defaults.
  std::int16_t chart_init();

  // Fills env with the defaults for the type and style: titles empty and
  // centred, both axes automatic with numbers, the chart window the whole
  // target, a bordered legend at the right.  A style of another type gives
  // kChartBadStyle and the type's first style.
  std::int16_t chart_default(ChartEnv& env, ChartType type, ChartStyle style) const;

  // A column or line chart of series_count series of point_count points.
  // values holds one row of row_length values per series (point k of series
  // s is values[s * row_length + k]); categories names the points (point 0
  // leftmost; labels shown at the x ticks, missing ones blank);
  // series_labels names the series in the legend.  A value that is not a
  // finite number is drawn as 0.  Everything stays in the data window: a
  // bar beyond the y axis's maximum (or minimum) stops at the window's top
  // (or the x axis), and a line's point beyond them is drawn on that edge.
  std::int16_t chart_multi_series(ChartEnv& env, std::span<const std::string> categories,
                                  std::span<const double> values, int series_count, int point_count,
                                  int row_length, std::span<const std::string> series_labels);

  // A pie of count slices, the first starting at 3 o'clock and the slices
  // following anticlockwise, each an angle in proportion to its value
  // (values of 0 and below, and values that are not finite numbers, get no
  // slice).  A slice whose explode flag is non-zero is moved out from the
  // centre by a tenth of the radius.  labels name the slices in the legend;
  // the percentages (style kPiePercent) stand beside their slices in the x
  // axis colour.  All values 0 or below give kChartNoData after drawing the
  // chart window and titles.
  std::int16_t chart_pie(ChartEnv& env, std::span<const std::string> labels,
                         std::span<const double> values, std::span<const std::int16_t> explode,
                         int count);

  // Text with its top-left corner at (x, y) relative to the chart window, in
  // the layer's 8 x 8 character cells.
  std::int16_t chart_label(const ChartEnv& env, int x, int y, int colour, std::string_view text);

  const ChartPalette& get_palette() const { return palette_; }
  std::int16_t set_palette(const ChartPalette& palette);
  void reset_palette();
  const ChartStyleSet& get_styles() const { return styles_; }
  void set_styles(const ChartStyleSet& styles) { styles_ = styles; }
  void reset_styles();

 private:
  explicit ChartLayer(chart_detail::FileTarget& file);
  friend int chart_write_file(const std::string& path, int width, int height,
                              const std::function<void(ChartLayer&)>& draw);
  chart_detail::Canvas canvas() const;

  PixelPage* page_ = nullptr;
  chart_detail::FileTarget* file_ = nullptr;
  int width_ = 640;
  int height_ = 350;
  std::vector<std::uint8_t> inks_;  // the page's colours; empty for a file (all 16)
  double display_aspect_ = 4.0 / 3.0;
  ChartPalette palette_;
  ChartStyleSet styles_;
};

// Draws into a file of width x height: PNG (pixels, smoothed), PDF (points)
// or SVG (written by the layer itself, texts as text: chart_svg.h), by the
// path's extension (case ignored).  The callback draws on a
// layer whose target is the 640 x 350 design, scaled to fill the file.
// Returns 0, 1 for an unknown extension or a size below 1, 2 when the file
// cannot be written.
int chart_write_file(const std::string& path, int width, int height,
                     const std::function<void(ChartLayer&)>& draw);

}  // namespace norbix
