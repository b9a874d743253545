// The numbers the charts draw, for the charts screens: the records layer
// prepares them (records/chart_series.h) from the master image and the
// monthly files; here they are asked for with the program's date and
// switches, and the monthly files are read with the program's file access
// (its pop-ups when a file cannot be read) under the "READING FILES!" box.
#pragma once

#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "records/chart_series.h"
#include "shell/program.h"

namespace norbix::charts {

// The date and switches of the program the charts take.
records::ChartContext chart_context(const Program& program);

// records::compute_span with the program's master image and date.
void compute_span(const Program& program, PictureState& state);

// Fills state.daily_values from the monthly files (records::read_daily_values),
// each file read with read_data_file (its pop-ups when it fails) into an
// image of its own: program.pte and program.actfile are left as they are,
// so an entry screen's month is never replaced by a chart's.  Shows the
// "READING FILES!" box while it works.
//
// A box the kit refuses is fatal: the console error box (code 250, the
// kit's result as special code) and the end of the program.
void read_daily_values(Program& program, PictureState& state);

// records::fill_series, prepare_chart and prepare_pie on the program's
// master image, date and colour scheme.
void fill_series(const Program& program, PictureState& state);
void prepare_chart(const Program& program, PictureState& state);
void prepare_pie(const Program& program, PictureState& state);

}  // namespace norbix::charts
