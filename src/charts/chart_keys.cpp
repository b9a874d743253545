// The key loops of a shown chart: F5 and F6 cycle the colour scheme and the
// pattern setting for every chart of the run, Up and Down page through the
// 50 chart definitions of column and line charts.
#include <functional>

#include "chart_picture/chart_tables.h"
#include "charts/chart_draw.h"
#include "charts/chart_view.h"
#include "charts/text_chart.h"
#include "screen/keys.h"

namespace norbix::charts {
namespace {

constexpr int kPatternModes = 4;

// F5 and F6: true when the key was one of them (and the switch changed).
bool cycle_switches(Program& program, Key key) {
  if (key == keys::kF5) {
    program.colour_scheme =
        (records::scheme_index(program.colour_scheme) + 1) % records::kColourSchemeCount;
    return true;
  }
  if (key == keys::kF6) {
    const int now = ((program.pattern_mode % kPatternModes) + kPatternModes) % kPatternModes;
    program.pattern_mode = (now + 1) % kPatternModes;
    return true;
  }
  return false;
}

// The chart definition `step` places on from `index`, round the 50.
int step_chart(int index, int step) {
  const int here = ((index % records::kCharts) + records::kCharts) % records::kCharts;
  return (here + step + records::kCharts) % records::kCharts;
}

bool leaves(Key key) {
  return key == keys::kF10 || key == keys::kEsc;
}

void draw_column_chart(Program& program, const PictureState& state) {
  if (state.graphics_charts == 0) {
    program.display->clear_screen();
    draw_text_chart(program, state);
  } else {
    draw_chart(program, state);
  }
}

}  // namespace

void show_column_chart(Program& program, PictureState& state,
                       const std::function<void()>& reprepare) {
  if (program.display == nullptr) return;
  Display& display = *program.display;
  draw_column_chart(program, state);
  for (;;) {
    const Key key = display.key_get();
    if (leaves(key)) return;
    if (key == keys::kUp) {
      state.chart_index = step_chart(state.chart_index, 1);
    } else if (key == keys::kDown) {
      state.chart_index = step_chart(state.chart_index, -1);
    } else if (!cycle_switches(program, key)) {
      continue;
    }
    // Everything is built again: a new chart has its own data, and a new
    // scheme its own plot characters in the text mode's legends.
    display.clear_screen();
    if (reprepare) reprepare();
    draw_column_chart(program, state);
  }
}

void show_pie_chart(Program& program, PictureState& state) {
  if (program.display == nullptr) return;
  Display& display = *program.display;
  draw_chart(program, state);
  for (;;) {
    const Key key = display.key_get();
    if (leaves(key)) return;
    if (!cycle_switches(program, key)) continue;
    // Setting the mode again clears the page.  Should the mode refuse now,
    // the page it left is cleared by hand so the pie is not drawn over
    // the old one.
    if (display.set_video_mode(program.chart_mode) == 0) display.clear_screen();
    draw_chart(program, state);
  }
}

}  // namespace norbix::charts
