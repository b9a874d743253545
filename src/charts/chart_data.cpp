/*
 * Passes the charts screens' requests on to the records layer, supplying the program's master
 * image, date and colour scheme. The records functions work on the analysis part of the picture
 * state, which it inherits. Reading the daily values is the one step with a screen side: it puts
 * up a box, lends the records layer a file loader and takes the box down again.
 */
#include "charts/chart_data.h"

#include <memory>

#include "shell/error_box.h"
#include "shell/file_access.h"

namespace norbix::charts {

namespace {

constexpr int kReadingColour = 9;
constexpr int kReadingWindowRefused = 250;

}  // namespace

records::ChartContext chart_context(const Program& program) {
  records::ChartContext c;
  c.today_month = program.today_month;
  c.today_day = program.today_day;
  c.today_year = program.today_year;
  c.today_text = program.today_text;
  c.colour_scheme = program.colour_scheme;
  return c;
}

void compute_span(const Program& program, PictureState& state) {
  records::compute_span(program.pty, chart_context(program), state);
}

void read_daily_values(Program& program, PictureState& state) {
  Kit& kit = program.kit;
  // The window current on entry is kept so that closing the box can name it as the one to return
  // to.
  const WindowId before = kit.window_select(-1);
  const WindowId box = kit.window_open(7, 30, kReadingColour, 1);
  if (box < 0) {
    fail_window(program, kReadingWindowRefused, box);
  }
  kit.window_move(box, 9, 26);
  kit.window_set_border(box, kReadingColour, kSingleBox);
  kit.print_at(box, 2, 4, " The Disk is Currently ");
  kit.print_at(box, 4, 4, "     READING FILES!    ");
  kit.window_show(box, 1);
  // Sent out before the reading starts, so the box is on the screen while the files are read.
  kit.flush();

  const auto months = std::make_unique<records::ChartMonths>();
  // Only kGaveUp counts as a failed load; every other answer reports the month as read.
  const records::MonthLoader load = [&program](const std::string& name,
                                               std::span<std::uint8_t> into) {
    return read_data_file(program, name, into, program.data_drive,
                          "Error Reading Plot Data (XX).") != FileAnswer::kGaveUp;
  };
  records::read_daily_values(program.pty, chart_context(program), load, *months, state);
  kit.window_close(box, before);
}

void fill_series(const Program& program, PictureState& state) {
  records::fill_series(program.pty, state);
}

void prepare_chart(const Program& program, PictureState& state) {
  records::prepare_chart(program.pty, chart_context(program), state);
}

void prepare_pie(const Program& program, PictureState& state) {
  records::prepare_pie(program.pty, chart_context(program), state);
}

}  // namespace norbix::charts
