// norbix-tool with the real programs: demo data made by norbix-tool, found
// sound by its check, and then shown by norbix on every statistics window
// and chart, the charts picture for picture as norbix-tool draws them to
// files; the files norbix saves on the way are still sound.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/png_file.h"
#include "norbix_session.h"
#include "text/cp437.h"
#include "vterm_session.h"

namespace norbix::e2e {
namespace {

namespace fs = std::filesystem;
using norbix::testing::Png;
using norbix::testing::read_png;

constexpr int kDemoCharts = 12;

// True when the text holds a number other than 0 (figures such as "12.5"
// count by their digits).
bool has_nonzero_number(const std::string& text) {
  for (char c : text) {
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// Waits for the F8 window, checks that each of `rows` shows a figure, and
// closes the window.
void statistics_show_figures(VtermSession& s, std::initializer_list<int> rows, const char* title) {
  WAIT_FOR(s, "Press any key to continue on!");
  WAIT_FOR(s, title);
  for (int row : rows) {
    EXPECT_TRUE(has_nonzero_number(s.row_text(row))) << title << " row " << row << "\n"
                                                     << s.screen_text();
  }
  s.type(" ");
  ASSERT_TRUE(s.wait_for_text_gone("Press any key to continue on!")) << s.screen_text();
}

// The rows of two 640 x 480 pictures that differ, among those showing the
// chart window (its last row, 321 of 350, lands on row 441): below it the
// program shows its key line, which the chart files leave out.
int chart_rows_unlike(const Png& a, const Png& b) {
  if (a.width != 640 || a.height != 480 || b.width != 640 || b.height != 480) return -1;
  int rows = 0;
  for (int y = 0; y <= 441; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (a.rgb[static_cast<std::size_t>(y * 640 + x)] !=
          b.rgb[static_cast<std::size_t>(y * 640 + x)]) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

std::string frame_name(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "norbix-%04d.png", n);
  return name;
}

// Shows a chart and waits until its picture file is written; no chart may
// show the notice of a chart without parameters.
void wait_for_picture(VtermSession& s, const fs::path& frames, int n) {
  // The notice row keeps the end of a path too long for it.
  WAIT_FOR(s, cp437::fit_end((frames / frame_name(n)).string(), 80));
  EXPECT_EQ(s.screen_text().find("There are no"), std::string::npos) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("There are not enough"), std::string::npos) << s.screen_text();
}

TEST(ToolE2eTest, DemoDataIsSoundAndShownOnEveryStatisticsWindowAndChart) {
  DataDir data("tool-e2e");
  ASSERT_FALSE(data.path().empty());
  DataDir work("tool-e2e-work");
  const fs::path frames = work.path() / "frames";
  const fs::path files = work.path() / "files";

  std::string screen;
  ASSERT_EQ(run_tool({"demo", data.path().string(), "--seed", "5", "--end", "12/15/24"}, &screen),
            0)
      << screen;
  ASSERT_EQ(run_tool({"--dir", data.path().string(), "check"}, &screen), 0) << screen;
  // (A long directory wraps the line: "are" may end a row.)
  EXPECT_NE(screen.find("sound."), std::string::npos) << screen;

  // The statistics windows of the newest month, the year and the records.
  {
    VtermSession s = start_norbix(data.path());
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "121524"));
    ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "1. AEROBICS"));
    ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "121524", "*** AEROBIC EXERCISE ***", true));
    WAIT_FOR(s, "001│RUNNING");
    WAIT_FOR(s, "005│WALKING - TREADMILL");
    s.send_key(keys::kF8);
    // First ever, month-to-date averages, 24-month totals.
    ASSERT_NO_FATAL_FAILURE(statistics_show_figures(s, {10, 15, 20}, "RUNNING"));
    s.send_key(keys::kEsc);
    ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));

    ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "2. BODYBUILDING", 1));
    ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "121524", "*** BODYBUILDING EXERCISE ***", true));
    WAIT_FOR(s, "008│STANDING CALF RAISE");
    s.send_key(keys::kF8);
    // First ever, month-to-date averages, 24-month totals.
    ASSERT_NO_FATAL_FAILURE(statistics_show_figures(s, {9, 14, 18}, "BENCH PRESS"));
    s.send_key(keys::kF10);
    ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));

    ASSERT_NO_FATAL_FAILURE(choose_menu(s, 0, "3. PHYSICAL MEASUREMENTS", 2));
    ASSERT_NO_FATAL_FAILURE(choose_entry_date(s, "121524", "*** PHYSICAL DATA ***", true));
    s.send_key(keys::kF8);
    // First ever, month-to-date and 24-month averages.
    ASSERT_NO_FATAL_FAILURE(statistics_show_figures(s, {10, 13, 14}, "Body Weight"));
    s.send_key(keys::kEsc);
    ASSERT_NO_FATAL_FAILURE(leave_entry_dates(s));
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, -1));
  }

  // Every chart of the demo, side by side over the months, and both pies,
  // as pictures in files.
  {
    VtermSession s = start_norbix(data.path(), {{"NORBIX_FRAMES_DIR", frames.string()}});
    ASSERT_NO_FATAL_FAILURE(to_main_menu(s, "121524"));
    ASSERT_NO_FATAL_FAILURE(choose_menu(s, 1, "1. DISPLAY CHARTS/GRAPHS"));
    WAIT_FOR(s, " SELECT DISPLAY MODE ");
    s.send_key(keys::kEnter);                     // GRAPHICS
    WAIT_FOR(s, "Depress -ENTER- to continue.");  // the last line of the screen
    EXPECT_TRUE(has_nonzero_number(s.row_text(7))) << s.screen_text();  // Latest Month
    EXPECT_TRUE(has_nonzero_number(s.row_text(9))) << s.screen_text();  // Past Year
    s.send_key(keys::kEnter);
    WAIT_FOR(s, " GRAPHIC DISPLAY SELECTION ");
    s.send_key(keys::kEnter);  // 1. Column/Line Plots
    WAIT_FOR(s, " COLUMN/LINE PLOTS ");
    s.send_key(keys::kEnter);  // 1. Side-by-Side
    WAIT_FOR(s, "Monthly Avg");
    s.send_key(keys::kEnter);  // Monthly Avg
    WAIT_FOR(s, "No. of Chart to be Plotted.");
    s.send_key(keys::kEnter);  // chart 1
    for (int n = 1; n <= kDemoCharts; ++n) {
      ASSERT_NO_FATAL_FAILURE(wait_for_picture(s, frames, n));
      if (n < kDemoCharts) s.send_key(keys::kUp);  // the next chart
    }
    s.send_key(keys::kF10);
    WAIT_FOR(s, " GRAPHIC DISPLAY SELECTION ");
    s.type("2");
    s.send_key(keys::kEnter);  // 2. Pie Charts
    WAIT_FOR(s, " PIE CHARTS ");
    s.send_key(keys::kEnter);  // calories
    WAIT_FOR(s, " COMPARISON of AVERAGES ");
    s.send_key(keys::kEnter);  // the last 30 days
    WAIT_FOR(s, "No. of variables you would like to chart.");
    s.send_key(keys::kEnter);  // 15
    ASSERT_NO_FATAL_FAILURE(wait_for_picture(s, frames, kDemoCharts + 1));
    s.send_key(keys::kF10);
    WAIT_FOR(s, " GRAPHIC DISPLAY SELECTION ");
    s.type("2");
    s.send_key(keys::kEnter);
    WAIT_FOR(s, " PIE CHARTS ");
    s.send_key(keys::kRight);
    s.send_key(keys::kEnter);  // weight x reps
    WAIT_FOR(s, " COMPARISON of AVERAGES ");
    s.send_key(keys::kRight);
    s.send_key(keys::kEnter);  // the last year
    WAIT_FOR(s, "No. of variables you would like to chart.");
    s.send_key(keys::kEnter);
    ASSERT_NO_FATAL_FAILURE(wait_for_picture(s, frames, kDemoCharts + 2));
    s.send_key(keys::kF10);
    WAIT_FOR(s, " GRAPHIC DISPLAY SELECTION ");
    s.send_key(keys::kF10);
    WAIT_FOR(s, "**** MAIN MENU. ****");
    ASSERT_NO_FATAL_FAILURE(exit_from_main_menu(s, 2));
  }

  // The same charts drawn by norbix-tool.
  fs::create_directories(files);
  struct Chart {
    std::vector<std::string> args;
    int frame;
  };
  std::vector<Chart> charts;
  for (int n = 1; n <= kDemoCharts; ++n) {
    charts.push_back({{"--chart", std::to_string(n), "--period", "monthly-avg"}, n});
  }
  charts.push_back({{"--pie", "calories", "--period", "30-days"}, kDemoCharts + 1});
  charts.push_back({{"--pie", "wxr", "--period", "last-year"}, kDemoCharts + 2});
  for (const Chart& c : charts) {
    const fs::path file = files / frame_name(c.frame);
    std::vector<std::string> args = {"--dir",    data.path().string(), "chart",      "--today",
                                     "12/15/24", "--output",           file.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(run_tool(args, &screen), 0) << screen;
    EXPECT_EQ(chart_rows_unlike(read_png(frames / frame_name(c.frame)), read_png(file)), 0)
        << c.args[0] << " " << c.args[1];
  }

  // norbix has saved the files on leaving each entry screen and at EXIT:
  // still sound.
  EXPECT_EQ(run_tool({"--dir", data.path().string(), "check"}, &screen), 0) << screen;
}

}  // namespace
}  // namespace norbix::e2e
