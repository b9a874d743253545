#include "tool/chart_command.h"

#include <cctype>
#include <fstream>
#include <memory>

#include "charts/chart_data.h"
#include "charts/chart_draw.h"
#include "platform/chart.h"
#include "platform/frame_encode.h"
#include "platform/terminal_headless.h"
#include "platform/video.h"
#include "store/dates.h"
#include "tool/data_set.h"
#include "tool/tool_program.h"

namespace norbix::tool {

namespace {

// The graphics mode the program draws its charts in on a colour display.
constexpr int kChartMode = 16;

// The chart window's lowest row on the page of the chart mode.
int frame_bottom() {
  const VideoMode* mode = find_video_mode(kChartMode);
  const VideoConfig config;  // 25 text rows
  return charts::chart_window_bottom(mode->height, config.text_rows);
}

bool ends_with(const std::filesystem::path& path, const char* ext) {
  std::string e = path.extension().string();
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e == ext;
}

}  // namespace

void prepare_chart_state(Program& program, const ChartOptions& o, AnalysisState& state) {
  store::scan_date(o.today, program.today_month, program.today_day, program.today_year);
  program.today_text = o.today;
  program.chart_mode = kChartMode;
  program.colour_scheme = o.colour_scheme;
  program.pattern_mode = o.pattern_mode;

  state.graphics_charts = 1;
  charts::compute_span(program, state);
  if (o.pie) {
    state.display_kind = 1;
    state.series_count = o.slices;
    state.pie_quantity = o.pie_quantity;
    state.pie_period = o.pie_period;
    if (state.pie_period == 0) {
      charts::read_daily_values(program, state);
      state.daily_loaded = true;
    }
    state.period_count = charts::chart_period_count(state);
    charts::prepare_pie(program, state);
    return;
  }
  state.display_kind = 0;
  state.series_count = kSlots;
  state.plot_style = o.plot_style;
  state.period_kind = o.period_kind;
  state.chart_index = o.chart - 1;
  if (state.period_kind == k30Days || state.period_kind == k60Days) {
    charts::read_daily_values(program, state);
    state.daily_loaded = true;
  }
  state.period_count = charts::chart_period_count(state);
  charts::prepare_chart(program, state);
}

PixelPage chart_frame(const Program& program, const AnalysisState& state) {
  const VideoMode* mode = find_video_mode(kChartMode);
  PixelPage page(mode->width, mode->height, mode->colours);
  ChartLayer layer(page);
  charts::draw_chart_picture(layer, charts::chart_look(program), state, frame_bottom());
  return page;
}

int run_chart(const ChartOptions& o, std::ostream& out, std::ostream& err) {
  const std::unique_ptr<DataSet> data = load_data_set(o.dir, o.executable_dir);
  if (!data->master.present) {
    err << "norbix-tool: chart: " << data->master.path.string()
        << " cannot be read: " << data->master.error << ".\n";
    return 1;
  }
  const bool daily =
      o.pie ? o.pie_period == 0 : o.period_kind == k30Days || o.period_kind == k60Days;
  if (daily) {
    // The daily charts read the four monthly files; the program would ask
    // what to do about one it cannot read, the tool stops.
    for (std::size_t k = 0; k < kMonthlyFiles; ++k) {
      const int i = monthly_file_index(data->pty, k);
      if (i < 0 || month_days(*data, k) == nullptr) {
        err << "norbix-tool: chart: the days of month summary " << k
            << " cannot be read (norbix-tool check tells more).\n";
        return 1;
      }
    }
  }

  ToolProgram tool(o.dir, o.executable_dir);
  Program& program = tool.program();
  program.pty = data->pty;
  auto state = std::make_unique<AnalysisState>();
  try {
    prepare_chart_state(program, o, *state);
  } catch (const KeysExhausted&) {
    err << "norbix-tool: chart: the monthly files in " << o.dir.string() << " cannot be read.\n";
    return 1;
  }
  if (!charts::chart_has_data(*state)) {
    if (o.pie) {
      err << "norbix-tool: chart: a pie needs at least two parameters (aerobic CAL or "
             "bodybuilding WxR) in the chart definitions; "
          << state->series_count << " found.\n";
    } else {
      err << "norbix-tool: chart: chart " << o.chart << " has no parameters assigned.\n";
    }
    return 1;
  }

  bool written = false;
  if (ends_with(o.output, ".png")) {
    const std::vector<std::uint8_t> png =
        encode_png(chart_frame(program, *state), o.width, o.height);
    std::ofstream file(o.output, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    written = !png.empty() && file.flush().good();
  } else {
    const charts::ChartLook look = charts::chart_look(program);
    written = chart_write_file(o.output.string(), o.width, o.height, [&](ChartLayer& layer) {
                charts::draw_chart_picture(layer, look, *state, frame_bottom());
              }) == 0;
  }
  if (!written) {
    err << "norbix-tool: chart: cannot write " << o.output.string() << ".\n";
    return 1;
  }
  out << "Wrote " << state->title << " to " << o.output.string() << ".\n";
  return 0;
}

}  // namespace norbix::tool
