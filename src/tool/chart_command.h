// Drawing one chart into a file, exactly as the program draws it on the
// screen: the same data preparation (the span, the daily table, the series
// or pie averages) and the same drawing code, in the program's 640 x 350
// 16-colour graphics mode, with the two text rows below the chart window
// left free as on the screen (where the key line stands).
//
// A PNG is the program's own frame: the pixel page the chart is drawn on,
// scaled to the size asked for by taking the nearest pixel.  PDF and SVG
// are the same drawing made by the chart layer for files (vector lines and
// text), scaled to the size asked for.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "chart_picture/chart_picture.h"
#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "screen/pixel_page.h"
#include "tool/data_set.h"

namespace norbix::tool {

struct ChartOptions {
  std::filesystem::path dir;
  std::filesystem::path executable_dir;
  std::filesystem::path output;  // .png, .pdf or .svg
  int width = 640;
  int height = 480;  // the 4:3 shape of the screen, as the frame files have it
  bool pie = false;
  // Column and line charts.
  int chart = 1;  // 1..50
  int period_kind = records::kMonthlyAvg;
  int plot_style = kSideBySide;
  // Pies.
  int pie_quantity = 0;   // 0 calories, 1 weight x reps
  int pie_period = 0;     // 0 last 30 days, 1 last year
  int slices = 15;        // 1..15
  int colour_scheme = 0;  // 0..4
  int pattern_mode = 0;   // 0..3
  // Today's date "mm/dd/yy": the charts count their span up to it, and the
  // daily charts start from it in the newest month.
  std::string today;
};

// Prepares the chart the options ask for from the data set's master image
// and monthly files, as the analysis screens prepare it (the records
// layer's chart series): state ends up ready for drawing.  A monthly file
// the data set lacks gives empty days.
void prepare_chart_state(const DataSet& data, const ChartOptions& options,
                         charts::PictureState& state);

// The look of the options' colour scheme and pattern setting in the
// program's chart mode, with the colour schemes every run starts with.
charts::ChartLook chart_look_of(const ChartOptions& options);

// The picture of a prepared chart on the program's graphics page (mode 16:
// 640 x 350, 16 colours), as the program draws it before its key line.
PixelPage chart_frame(const charts::ChartLook& look, const charts::PictureState& state);

// Reads the data directory (plain reads, no lock), draws the chart and
// writes the file.  Returns 0, or 1 with a message on `err` (the data
// cannot be read, the chart has no parameters, a pie has fewer than two
// slices, the file cannot be written).
int run_chart(const ChartOptions& options, std::ostream& out, std::ostream& err);

}  // namespace norbix::tool
