// A Program whose charts go to a FakeDrawDisplay, and an AnalysisState to
// describe them, for the chart drawing, text chart and key loop tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "fake_draw_display.h"
#include "kit/kit.h"
#include "shell/program.h"
#include "terminal/terminal_headless.h"

namespace norbix::testing {

using Lines = std::vector<std::string>;

// A line of texts at given columns, blanks between.  Columns count
// characters, so UTF-8 texts ("┤", "·") take one column each.
inline std::string at_cols(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string out;
  int used = 0;
  for (const auto& [col, text] : parts) {
    if (col > used) out.append(static_cast<std::size_t>(col - used), ' ');
    used = std::max(used, col);
    out += text;
    for (const char ch : text) used += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  }
  return out;
}

inline std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class ChartDrawTest : public ::testing::Test {
 protected:
  ChartDrawTest() { program.display = &display; }

  // Sets the display mode the charts are drawn in, as the analysis screen
  // does before a chart.
  void use_mode(int mode) {
    program.chart_mode = static_cast<std::int16_t>(mode);
    ASSERT_NE(display.set_video_mode(mode), 0) << "mode " << mode;
    const VideoMode* m = find_video_mode(mode);
    state.graphics_charts = m != nullptr && m->graphics ? 1 : 0;
  }

  // A column or line chart of `points` points whose series s keeps the
  // value levels[s] at every point, with titles and legends.
  void column_chart(int style, std::vector<double> levels, int points) {
    state.display_kind = 0;
    state.plot_style = style;
    state.period_count = points;
    state.series_count = static_cast<int>(levels.size());
    state.title = "Monthly Averages for Chart No. 1";
    state.subtitle = "JANE Q DOE 01/15/90";
    for (std::size_t s = 0; s < levels.size() && s < state.series_values.size(); ++s) {
      state.series_values[s].fill(levels[s]);
      state.legends[s] = std::string(1, static_cast<char>('A' + s)) + " Series";
    }
  }

  void pie_chart(std::vector<double> values) {
    state.display_kind = 1;
    state.series_count = static_cast<int>(values.size());
    state.title = "Average Last 30 Days, Calories";
    state.subtitle = "JANE Q DOE 01/15/90";
    for (std::size_t i = 0; i < values.size() && i < state.pie_values.size(); ++i) {
      state.pie_values[i] = values[i];
      state.slice_labels[i] = "Slice " + std::to_string(i + 1);
    }
  }

  // Text row `row` of the display as the user reads it, trailing blanks
  // dropped.
  std::string text_row(int row) const {
    std::string t = display.text_page().row_text(row);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  Lines text_rows(int first, int last) const {
    Lines out;
    for (int r = first; r <= last; ++r) out.push_back(text_row(r));
    return out;
  }
  int text_colour(int row, int col) const { return display.text_page().attr_at(row, col) & 15; }

  HeadlessTerminal term;
  Kit kit{term, false};
  Program program{kit};
  FakeDrawDisplay display;
  charts::PictureState state;
};

}  // namespace norbix::testing
