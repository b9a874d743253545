// The chart layer's state (palette, styles, target) and its small
// operations; the charts themselves are drawn in chart_column.cpp and
// chart_pie.cpp.
#include "graphics/chart.h"

#include <algorithm>
#include <cmath>

#include "graphics/chart_canvas.h"
#include "graphics/chart_layer.h"

namespace norbix {

using chart_detail::Canvas;

ChartLayer::ChartLayer(PixelPage& page)
    : page_(&page),
      width_(page.width()),
      height_(page.height()),
      inks_(page.ink_colours().begin(), page.ink_colours().end()) {
  // Runs in the body because reset_palette reads inks_, which must be filled by then.
  chart_init();
}

// page_ stays null, which is how canvas() tells a file from a page, and inks_ stays empty, which
// selects the 16-colour palette.
ChartLayer::ChartLayer(chart_detail::FileTarget& file)
    : file_(&file), width_(file.width), height_(file.height) {
  chart_init();
}

// Each call builds a new Canvas, so a changed display aspect counts from the next operation on.
// For a file, the Canvas saves the Cairo state when built and restores it when destroyed.
Canvas ChartLayer::canvas() const {
  if (page_ != nullptr) return Canvas(*page_, display_aspect_);
  return Canvas(*file_, display_aspect_);
}

void ChartLayer::set_display_aspect(double width_over_height) {
  // A ratio that is not finite or lies outside these bounds leaves the previous one in force.
  // Canvas multiplies it by height / width: 4:3 on 640 x 350 gives about 0.73.
  if (std::isfinite(width_over_height) && width_over_height > 0.01 && width_over_height < 100.0) {
    display_aspect_ = width_over_height;
  }
}

std::int16_t ChartLayer::chart_init() {
  reset_palette();
  reset_styles();
  return kChartOk;
}

void ChartLayer::reset_palette() {
  palette_ = inks_.empty() ? default_palette(16) : default_palette(inks_);
}

void ChartLayer::reset_styles() {
  styles_ = default_styles();
}

std::int16_t ChartLayer::set_palette(const ChartPalette& palette) {
  palette_ = palette;
  return kChartOk;
}

namespace {

bool style_fits(ChartType type, ChartStyle style) {
  switch (type) {
    case ChartType::kColumn:
      return style == ChartStyle::kSideBySide || style == ChartStyle::kStacked;
    case ChartType::kLine:
      return style == ChartStyle::kPointsAndLines || style == ChartStyle::kPointsOnly;
    case ChartType::kPie:
      return style == ChartStyle::kPiePercent || style == ChartStyle::kPieNoPercent;
  }
  // Reached only by a value that is none of the enumerators.
  return false;
}

ChartStyle first_style(ChartType type) {
  switch (type) {
    case ChartType::kColumn:
      return ChartStyle::kSideBySide;
    case ChartType::kLine:
      return ChartStyle::kPointsAndLines;
    case ChartType::kPie:
      return ChartStyle::kPiePercent;
  }
  return ChartStyle::kSideBySide;
}

}  // namespace

std::int16_t ChartLayer::chart_default(ChartEnv& env, ChartType type, ChartStyle style) const {
  std::int16_t result = kChartOk;
  // A mismatch is reported, yet env is still filled and usable: kPie with kStacked returns
  // kChartBadStyle and sets kPiePercent.
  if (!style_fits(type, style)) {
    result = kChartBadStyle;
    style = first_style(type);
  }
  // Built afresh and then assigned whole, so no title, scale or window from an earlier use of env
  // survives.
  ChartEnv e;
  e.type = type;
  e.style = style;
  // Corners are inclusive, hence the - 1: a 640 x 350 target gives (0, 0) to (639, 349).
  e.chart_window = ChartWindowSpec{0, 0, width_ - 1, height_ - 1, 0, 7, true, 0};
  e.data_window = ChartWindowSpec{0, 0, 0, 0, 0, 7, false, 0};
  e.legend.window = ChartWindowSpec{0, 0, 0, 0, 0, 7, true, 0};
  e.legend.place = LegendPlace::kRight;
  e.x_axis.tick_interval = 1.0;
  env = e;
  return result;
}

std::int16_t ChartLayer::chart_label(const ChartEnv& env, int x, int y, int colour,
                                     std::string_view text) {
  Canvas c = canvas();
  const chart_detail::Box chart = chart_detail::chart_window_box(env, width_, height_);
  // With the chart window's corner at (100, 50), a label at (8, 16) starts at pixel (108, 66). The
  // new canvas is not clipped to the chart window, so a long text can run past its edge.
  c.text(chart.x1 + x, chart.y1 + y, text, colour);
  return kChartOk;
}

}  // namespace norbix
