// Charts: chart 5 of the demo data (the calories of four aerobic exercises)
// as a side-by-side 60-day chart — reading the four monthly files and
// preparing the four series, drawing them to a 640 x 350 pixel page, and
// encoding the page as sixel and as PNG, each in process.  The comparison
// with gnuplot drawing the same 60 x 4 values as a column chart to PNG is
// whole process against whole process (process_bench.cpp); here gnuplot
// runs once, to check that its data are the chart's.
//
// bench/run.sh exports the demo data with norbix-tool, writes the 60 x 4
// values and a gnuplot script, and names them in NORBIX_BENCH_GNUPLOT
// (the script) and NORBIX_BENCH_GNUPLOT_DATA (its data, newest day first);
// the gnuplot benchmark checks those values against the chart's own and
// runs the script once, so that the whole-process comparison draws the
// same numbers with both.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_table.h"
#include "chart_picture/picture_state.h"
#include "chart_picture/plot_style.h"
#include "charts/chart_data.h"
#include "charts/chart_draw.h"
#include "graphics/chart.h"
#include "graphics/frame_encode.h"
#include "screen/pixel_page.h"
#include "store/dates.h"
#include "terminal/terminal_headless.h"

extern char** environ;

namespace norbix::bench {
namespace {

constexpr int kChart = 5;
constexpr int kChartMode = 16;  // 640 x 350, 16 colours
constexpr int kWidth = 640;
constexpr int kHeight = 350;

// The demo data and a program on it, as the analysis screen has it when
// the user asks for chart 5 over 60 days.
class ChartSetting {
 public:
  ChartSetting() : dir_("norbix-chart") {
    if (dir_.path().empty() || !write_demo_files(dir_.path())) return;
    program_ = bench_program(kit_, files_, dir_.path());
    // The demo's own master file, as start-up reads it.
    std::ifstream master(dir_.path() / "fty.dat", std::ios::binary);
    master.read(reinterpret_cast<char*>(program_->pty.bytes.data()),
                static_cast<std::streamsize>(program_->pty.bytes.size()));
    if (!master) return;
    program_->chart_mode = kChartMode;
    store::scan_date(kDemoEndDate, program_->today_month, program_->today_day,
                     program_->today_year);
    program_->today_text = kDemoEndDate;
    ready_ = true;
  }
  bool ready() const { return ready_; }
  Program& program() { return *program_; }

  // What the analysis does for the chart: the span, the daily table from
  // the four monthly files, the number of days and the prepared series.
  void prepare(charts::PictureState& state) {
    state = charts::PictureState{};
    state.graphics_charts = 1;
    state.display_kind = 0;
    state.plot_style = kSideBySide;
    state.period_kind = records::k60Days;
    state.series_count = records::kSlots;
    state.chart_index = kChart - 1;
    charts::compute_span(*program_, state);
    charts::read_daily_values(*program_, state);
    state.daily_loaded = true;
    state.period_count = records::chart_period_count(state);
    charts::prepare_chart(*program_, state);
  }

  void draw(const charts::PictureState& state, PixelPage& page) {
    page.clear();
    ChartLayer layer(page);
    charts::draw_chart_picture(layer, charts::chart_look(*program_), state,
                               charts::chart_window_bottom(kHeight, 25));
  }

 private:
  ScratchDir dir_;
  HeadlessTerminal term_;
  Kit kit_{term_, false};
  PosixFileSystem files_;
  std::unique_ptr<Program> program_;
  bool ready_ = false;
};

void fail(benchmark::State& state, const char* why) {
  state.SkipWithError(why);
  while (state.KeepRunning()) {
  }
}

// A prepared chart and its picture, made once for the benchmarks that
// time a later step.
struct Drawn {
  ChartSetting setting;
  charts::PictureState state;
  PixelPage page{kWidth, kHeight, 16};
  std::string problem;

  Drawn() {
    if (!setting.ready()) {
      problem = "cannot write the demo data";
      return;
    }
    setting.prepare(state);
    if (state.series_count != records::kSlots || state.period_count != 60) {
      problem = "chart 5 came out as " + std::to_string(state.series_count) + " series of " +
                std::to_string(state.period_count) + " days, not 4 of 60";
      return;
    }
    setting.draw(state, page);
    int drawn = 0;
    for (const std::uint8_t p : page.pixels()) drawn += p != 0 ? 1 : 0;
    if (drawn < kWidth * kHeight / 100) problem = "the chart drew next to nothing";
  }
};

void BM_ChartPrepare(benchmark::State& state) {
  Drawn d;
  if (!d.problem.empty()) return fail(state, d.problem.c_str());
  for (auto _ : state) {
    d.setting.prepare(d.state);
    benchmark::DoNotOptimize(d.state.series_values);
  }
}

void BM_ChartDraw(benchmark::State& state) {
  Drawn d;
  if (!d.problem.empty()) return fail(state, d.problem.c_str());
  for (auto _ : state) {
    d.setting.draw(d.state, d.page);
    benchmark::ClobberMemory();
  }
}

void BM_ChartSixel(benchmark::State& state) {
  Drawn d;
  if (!d.problem.empty()) return fail(state, d.problem.c_str());
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string sixel = encode_sixel(d.page);
    size = sixel.size();
    benchmark::DoNotOptimize(sixel.data());
  }
  if (size == 0) state.SkipWithError("the sixel encoder gave nothing");
  state.counters["bytes"] = static_cast<double>(size);
}

void BM_ChartPng(benchmark::State& state) {
  Drawn d;
  if (!d.problem.empty()) return fail(state, d.problem.c_str());
  std::size_t size = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> png = encode_png(d.page);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  if (size == 0) state.SkipWithError("the PNG encoder gave nothing");
  state.counters["bytes"] = static_cast<double>(size);
}

// The whole way to a PNG of the chart, as one would serve it as a file.
void BM_ChartPrepareDrawPng(benchmark::State& state) {
  Drawn d;
  if (!d.problem.empty()) return fail(state, d.problem.c_str());
  for (auto _ : state) {
    d.setting.prepare(d.state);
    d.setting.draw(d.state, d.page);
    const std::vector<std::uint8_t> png = encode_png(d.page);
    benchmark::DoNotOptimize(png.data());
  }
}

// "" when gnuplot's data file holds the chart's 60 x 4 values, newest day
// first, one "date,a,b,c,d" line a day (an empty field is 0).
std::string same_values(const char* data_path) {
  Drawn d;
  if (!d.problem.empty()) return d.problem;
  std::ifstream in(data_path);
  if (!in) return std::string("cannot read ") + data_path;
  std::string line;
  int day = 0;
  while (std::getline(in, line) && day < records::kDailyDays) {
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, ',');  // the date
    for (int s = 0; s < records::kSlots; ++s) {
      field.clear();
      std::getline(fields, field, ',');
      const long value = field.empty() ? 0 : std::strtol(field.c_str(), nullptr, 10);
      if (value != d.state.daily_values[day][kChart - 1][s]) {
        return "gnuplot's data differ from the chart's on line " + std::to_string(day + 1);
      }
    }
    ++day;
  }
  return day == records::kDailyDays ? "" : "gnuplot's data have fewer than 60 days";
}

void BM_Gnuplot(benchmark::State& state) {
  const char* script = std::getenv("NORBIX_BENCH_GNUPLOT");
  const char* data = std::getenv("NORBIX_BENCH_GNUPLOT_DATA");
  if (script == nullptr || data == nullptr) {
    return fail(state, "no gnuplot script (bench/run.sh writes one)");
  }
  if (const std::string wrong = same_values(data); !wrong.empty()) {
    return fail(state, wrong.c_str());
  }
  char program[] = "gnuplot";
  std::string script_arg = script;
  char* argv[] = {program, script_arg.data(), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, "gnuplot", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("gnuplot cannot be started");
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("gnuplot failed");
      break;
    }
  }
}

BENCHMARK(BM_ChartPrepare)->UseRealTime()->MinTime(0.2)->Repetitions(3);
BENCHMARK(BM_ChartDraw)->UseRealTime()->MinTime(0.2)->Repetitions(3);
BENCHMARK(BM_ChartSixel)->UseRealTime()->MinTime(0.2)->Repetitions(3);
BENCHMARK(BM_ChartPng)->UseRealTime()->MinTime(0.2)->Repetitions(3);
BENCHMARK(BM_ChartPrepareDrawPng)->UseRealTime()->MinTime(0.2)->Repetitions(3);
BENCHMARK(BM_Gnuplot)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace norbix::bench

int main(int argc, char** argv) {
  using namespace norbix::bench;
  CollectingReporter reporter;
  run_benchmarks(argc, argv, reporter);
  const char* item = "4. Charts";
  // In-process steps, without a baseline: gnuplot is a whole process, and
  // the whole-process comparison is process_bench's.  gnuplot runs here
  // only to check that its data are the chart's.
  const char* none_text = "";
  const Goal none;
  const auto step = [&](const char* figure, const char* name) {
    Row row = compare(reporter, item, figure, name, none_text, "BM_Gnuplot", none, false);
    row.baseline_failure.clear();
    if (const std::string why = reporter.error("BM_Gnuplot"); !why.empty() && row.failure.empty()) {
      row.failure = "gnuplot's baseline: " + why;
    }
    return row;
  };
  print_rows({
      step("read 4 monthly files + prepare a 60-day, 4-series chart (in process)",
           "BM_ChartPrepare"),
      step("draw it to pixels, 640×350 (in process)", "BM_ChartDraw"),
      step("encode the frame as sixel (in process)", "BM_ChartSixel"),
      step("encode the frame as PNG (in process)", "BM_ChartPng"),
      step("prepare + draw + PNG (in process)", "BM_ChartPrepareDrawPng"),
  });
  return 0;
}
