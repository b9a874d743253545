/*
 * Draws one chart from a data directory into a picture file and reports the outcome as an exit
 * code. The work runs in a fixed order: settle a leftover journal, load the data set, check the
 * files the chart needs, fill the picture state, and only then draw. The picture state carries
 * everything from preparation to drawing, while the look holds just colours and patterns. PNG goes
 * through a pixel page and other formats through the file layer, but both use the same drawing
 * call and the same window bottom, so the layouts agree.
 */
#include "tool/chart_command.h"

#include <cctype>
#include <fstream>
#include <memory>
#include <string>

#include "chart_picture/chart_tables.h"
#include "graphics/chart.h"
#include "graphics/frame_encode.h"
#include "graphics/video.h"
#include "records/chart_series.h"
#include "records/status.h"
#include "store/dates.h"
#include "tool/journal_start.h"

namespace norbix::tool {

namespace {

// The graphics mode the program draws its charts in on a colour display.
constexpr int kChartMode = 16;

// The chart window's lowest row on the page of the chart mode.
int frame_bottom() {
  // kChartMode must stay a mode that find_video_mode knows, because the pointer is used directly
  // here and in chart_frame.
  const VideoMode* mode = find_video_mode(kChartMode);
  const VideoConfig config;  // 25 text rows
  return charts::chart_window_bottom(mode->height, config.text_rows);
}

// Ignores case in the path only, so ext must be given in lower case with its dot: "Chart.PNG"
// matches ".png". The cast to unsigned char is needed because tolower is undefined for negative
// values other than EOF.
bool ends_with(const std::filesystem::path& path, const char* ext) {
  std::string e = path.extension().string();
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e == ext;
}

}  // namespace

// Fills the state in dependent steps: the span first, then the choices from the options, then the
// daily table if the chart needs it, then the period count, and last the series or pie. The later
// calls take the state as filled so far, so moving an assignment below them would leave them
// working with old values.
void prepare_chart_state(const DataSet& data, const ChartOptions& o, charts::PictureState& state) {
  records::ChartContext context;
  const store::ScannedDate today = store::scan_date(o.today);
  context.today_month = today.month;
  context.today_day = today.day;
  context.today_year = today.year;
  context.today_text = o.today;
  context.colour_scheme = o.colour_scheme;

  // The data set has read the four files already; a month is "read" when
  // its file is there.
  const records::MonthLoader load = [&data](const std::string& name, std::span<std::uint8_t> into) {
    for (std::size_t i = 0; i < kMonthlyFiles; ++i) {
      // Both the name and the file's presence must match; otherwise the search goes on and ends in
      // false, which tells the reader that the month is not there.
      if (data.monthly_files[i].name != name || !data.monthly_files[i].present()) continue;
      // Copies no more than the smaller of the two sizes; any rest of the target keeps what the
      // caller put there.
      std::copy_n(data.monthly[i].bytes.begin(),
                  std::min(into.size(), data.monthly[i].bytes.size()), into.begin());
      return true;
    }
    return false;
  };
  const auto months = std::make_unique<records::ChartMonths>();

  state.graphics_charts = 1;
  records::compute_span(data.pty, context, state);
  if (o.pie) {
    state.display_kind = 1;
    state.series_count = o.slices;
    state.pie_quantity = o.pie_quantity;
    state.pie_period = o.pie_period;
    // Only the 30-day pie needs single days; the one-year pie goes without the daily table.
    if (state.pie_period == 0) {
      records::read_daily_values(data.pty, context, load, *months, state);
      state.daily_loaded = true;
    }
    state.period_count = records::pie_period_count(state);
    records::prepare_pie(data.pty, context, state);
    return;
  }
  state.display_kind = 0;
  state.series_count = records::kSlots;
  state.plot_style = o.plot_style;
  state.period_kind = o.period_kind;
  // Charts are numbered from 1 in the options and from 0 in the state, so chart 50 is index 49.
  state.chart_index = o.chart - 1;
  if (state.period_kind == records::k30Days || state.period_kind == records::k60Days) {
    records::read_daily_values(data.pty, context, load, *months, state);
    state.daily_loaded = true;
  }
  state.period_count = records::chart_period_count(state);
  records::prepare_chart(data.pty, context, state);
}

charts::ChartLook chart_look_of(const ChartOptions& o) {
  charts::ChartLook look;
  look.sixteen_colours = kChartMode == 14 || kChartMode == 16;
  look.colour_scheme = records::scheme_index(o.colour_scheme);
  look.pattern_mode = o.pattern_mode;
  // The index comes from scheme_index, not straight from the option, and selects the row whose
  // fields are converted to drawing colours one by one below.
  const auto& scheme =
      records::default_colour_schemes[static_cast<std::size_t>(look.colour_scheme)];
  for (int f = 0; f < records::kSchemeFieldCount; ++f) {
    look.colours[static_cast<std::size_t>(f)] =
        charts::scheme_colour(scheme[static_cast<std::size_t>(f)]);
  }
  return look;
}

// The page takes its size and colour count from the video mode, not from the requested output
// size; scaling is left to encode_png.
PixelPage chart_frame(const charts::ChartLook& look, const charts::PictureState& state) {
  const VideoMode* mode = find_video_mode(kChartMode);
  PixelPage page(mode->width, mode->height, mode->colours);
  ChartLayer layer(page);
  charts::draw_chart_picture(layer, look, state, frame_bottom());
  return page;
}

namespace {

// Draws the chart into its file: the chart's title, or why it is not drawn.
// The recovery of a journal left is told on `err` as it happens.
records::Result<std::string> write_chart(const ChartOptions& o, std::ostream& err) {
  using records::Status;
  // Must come before the load, so that the files are read after the journal has been dealt with.
  if (Status settled = settle_journal_for_reading(o.dir, "chart", err); !settled.ok()) {
    return settled;
  }
  const std::unique_ptr<DataSet> data = load_data_set(o.dir, o.executable_dir);
  if (!data->master.present()) {
    return Status::failure(data->master.path.string() +
                           " cannot be read: " + data->master.read.reason());
  }
  // This repeats the conditions under which prepare_chart_state reads the daily table and has to
  // change together with them. Otherwise a missing month would be drawn as empty days instead of
  // being reported here.
  const bool daily = o.pie ? o.pie_period == 0
                           : o.period_kind == records::k30Days || o.period_kind == records::k60Days;
  if (daily) {
    // The daily charts read the four monthly files; the program would ask
    // what to do about one it cannot read, the tool stops.
    for (std::size_t k = 0; k < kMonthlyFiles; ++k) {
      const int i = monthly_file_index(data->pty, k);
      if (i < 0 || month_days(*data, k) == nullptr) {
        return Status::failure("the days of month summary " + std::to_string(k) +
                               " cannot be read (norbix-tool check tells more)");
      }
    }
  }

  auto state = std::make_unique<charts::PictureState>();
  prepare_chart_state(*data, o, *state);
  // Can only be asked once the state is prepared. What follows merely picks the message that fits.
  if (!charts::chart_has_data(*state)) {
    if (!o.pie) {
      return Status::failure("chart " + std::to_string(o.chart) + " has no parameters assigned");
    }
    const int held = records::pie_slot_count(data->pty, o.pie_quantity);
    const std::string kind = o.pie_quantity == 0 ? "aerobic CAL" : "bodybuilding WxR";
    // Too few parameters in the definitions are named before the slice setting: with 6 held and
    // --slices 1 the second message appears, with 1 held the first, whatever --slices says.
    if (held < 2) {
      return Status::failure("a pie needs at least two parameters (" + kind +
                             ") in the chart definitions; " + std::to_string(held) + " found");
    }
    return Status::failure("a pie needs at least two slices, and --slices " +
                           std::to_string(o.slices) +
                           " asks for fewer (the chart definitions hold " + std::to_string(held) +
                           " " + kind + " parameters)");
  }
  const charts::ChartLook look = chart_look_of(o);

  bool written = false;
  // Only PNG is handled here; any other extension is passed on to chart_write_file with the path.
  if (ends_with(o.output, ".png")) {
    const std::vector<std::uint8_t> png = encode_png(chart_frame(look, *state), o.width, o.height);
    std::ofstream file(o.output, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The flush brings out write errors still hidden in the buffer. The test for empty data is
    // needed because writing zero bytes would count as success.
    written = !png.empty() && file.flush().good();
  } else {
    // The callback draws on the layer it is handed, and a return of 0 means the file was written.
    written = chart_write_file(o.output.string(), o.width, o.height, [&](ChartLayer& layer) {
                charts::draw_chart_picture(layer, look, *state, frame_bottom());
              }) == 0;
  }
  if (!written) return Status::failure("cannot write " + o.output.string());
  return state->title;
}

}  // namespace

// The success line goes to out and the failure reason to err with the command's prefix; the
// reasons are worded without a final full stop because it is added here.
int run_chart(const ChartOptions& o, std::ostream& out, std::ostream& err) {
  const records::Result<std::string> title = write_chart(o, err);
  if (!title.ok()) {
    err << "norbix-tool: chart: " << title.reason() << ".\n";
    return 1;
  }
  out << "Wrote " << title.value() << " to " << o.output.string() << ".\n";
  return 0;
}

}  // namespace norbix::tool
