// The chart numbers over damaged files: the daily table, every chart of
// every period, the pies, the cumulative totals, and the two drawings.
#include <algorithm>
#include <memory>
#include <utility>

#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "charts/chart_data.h"
#include "charts/chart_draw.h"
#include "charts/cumulative_totals.h"
#include "charts/text_chart.h"
#include "fuzz_input.h"
#include "records/statistics.h"
#include "targets.h"
#include "terminal/video_display.h"

namespace norbix::fuzz {

namespace {

// A small number from the key script, or `fallback`.
int choice(const FuzzInput& in, std::size_t i, int fallback) {
  // Each choice has a fixed place in the script, so changing one key leaves the other choices as
  // they were. A script too short for a place gives the fallback.
  return i < in.keys.size() ? static_cast<int>(in.keys[i]) : fallback;
}

// Draws what state already holds, first in mode 3 and then in mode 16, without preparing it again.
// A mode for which set_video_mode returns 0 is skipped, and chart_mode is written only once the
// mode is set, so the two agree while drawing.
void draw_both_ways(Program& p, VideoDisplay& display, charts::PictureState& state) {
  state.graphics_charts = 0;
  if (display.set_video_mode(3) != 0) {
    p.chart_mode = 3;
    charts::draw_text_chart(p, state);
  }
  state.graphics_charts = 1;
  if (display.set_video_mode(16) != 0) {
    p.chart_mode = 16;
    charts::draw_chart(p, state);
  }
}

}  // namespace

int chart_data(const std::uint8_t* data, std::size_t size) {
  const FuzzInput in = split_input(data, size);
  FuzzProgram fp(in);
  Program& p = fp.program();
  std::copy(in.master.begin(), in.master.end(), p.pty.bytes.begin());
  fp.terminal().set_graphics(GraphicsProtocol::kSixel);
  const std::unique_ptr<VideoDisplay> display =
      make_display(fp.terminal(), p.kit, [](const char*) -> const char* { return nullptr; });
  // The program only borrows the display; the unique_ptr above owns it and outlives run_guarded.
  p.display = display.get();
  // The switches a user may have cycled, possibly out of range.
  p.colour_scheme = choice(in, 0, 0) % 7 - 1;
  // A key of 11 gives 11 % 6 - 1 = 4; an empty script gives -1, here and for the colour scheme.
  p.pattern_mode = choice(in, 1, 0) % 6 - 1;

  run_guarded(fp, [&] {
    const records::CumulativeTotals totals = records::cumulative_totals(p.pty);
    // No result in this target is compared with anything: the calls are made to see that they get
    // through damaged data.
    for (const double sum : totals.weight_reps) (void)charts::weight_reps_text(sum);
    for (std::size_t block = 0; block < 4; ++block) {
      (void)records::total_inches(store::physical_marks(std::as_const(p.pty), block));
    }

    auto state = std::make_unique<charts::PictureState>();
    // The same order as in chart_series: the span, then the daily values, then the charts made
    // from them.
    charts::compute_span(p, *state);
    charts::read_daily_values(p, *state);
    state->daily_loaded = true;

    for (int graphics = 0; graphics <= 1; ++graphics) {
      state->graphics_charts = graphics;
      state->display_kind = 0;
      for (int period = records::kMonthlyAvg; period <= records::k60Days; ++period) {
        state->period_kind = period;
        // The count is worked out from the state, so period_kind has to be set before it.
        state->period_count = records::chart_period_count(*state);
        for (int chart = 0; chart < records::kCharts; ++chart) {
          state->chart_index = chart;
          charts::prepare_chart(p, *state);
        }
      }
    }
    state->display_kind = 1;
    for (int quantity = 0; quantity <= 1; ++quantity) {
      for (int period = 0; period <= 1; ++period) {
        // Counts below and far above a sensible number of slices are asked for on purpose. The
        // count is set again for each pie because prepare_pie may change it.
        for (const int asked : {-3, 1, 7, 15, 40}) {
          state->pie_quantity = quantity;
          state->pie_period = period;
          state->period_count = records::pie_period_count(*state);
          state->series_count = asked;
          charts::prepare_pie(p, *state);
        }
      }
    }

    // One chart of the input's choosing drawn with characters and pixels,
    // in the style it asks for; then a pie.
    state->display_kind = 0;
    state->plot_style = choice(in, 2, 0) % 3;
    state->period_kind = choice(in, 3, 0) % 4;
    state->period_count = records::chart_period_count(*state);
    state->chart_index = choice(in, 4, 0) % records::kCharts;
    charts::prepare_chart(p, *state);
    draw_both_ways(p, *display, *state);
    state->display_kind = 1;
    state->pie_quantity = choice(in, 5, 0) % 2;
    state->pie_period = choice(in, 6, 0) % 2;
    state->period_count = records::pie_period_count(*state);
    // The range is 0..15: a missing key gives 15, and a key of 16 gives a pie asked for with no
    // slices.
    state->series_count = choice(in, 7, 15) % 16;
    charts::prepare_pie(p, *state);
    draw_both_ways(p, *display, *state);
  });
  return 0;
}

}  // namespace norbix::fuzz
