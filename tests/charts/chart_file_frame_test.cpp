// A chart that norbix-tool draws to a PNG file is the program's own chart:
// the file holds the pixels of the frame the analysis screens show for the
// same chart.  The tool is run as built (NORBIX_BUILD_DIR), so that the
// tool's own tests need not link the screens.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "charts/chart_draw.h"
#include "charts/data_analysis.h"
#include "common/png_file.h"
#include "common/temp_dir.h"
#include "kit/kit.h"
#include "records/file_system.h"
#include "screen/keys.h"
#include "screen/pixel_page.h"
#include "shell/program.h"
#include "terminal/terminal_headless.h"
#include "terminal/video_display.h"

namespace norbix::testing {
namespace {

namespace fs = std::filesystem;
using namespace norbix::keys;

fs::path build_dir() {
  const char* build = std::getenv("NORBIX_BUILD_DIR");
  return build == nullptr ? fs::path() : fs::path(build);
}

// Runs the built norbix-tool with `args` (each quoted); true on status 0.
bool run_built_tool(const std::vector<std::string>& args) {
  std::string command = (build_dir() / "norbix-tool").string();
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The demo data of three months up to 03/20/91, made once by the built
// tool beside the master lists the build makes.
class ChartFileFrameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data = std::make_unique<TempDir>();
    made = !build_dir().empty() &&
           run_built_tool({"demo", dir().string(), "--months", "3", "--end", "03/20/91"});
  }
  static void TearDownTestSuite() { data.reset(); }

  void SetUp() override {
    ASSERT_FALSE(build_dir().empty()) << "NORBIX_BUILD_DIR is not set: run this test through ctest";
    ASSERT_TRUE(made) << "norbix-tool demo failed";
  }

  static fs::path dir() { return data->path() / "d"; }

  // The frame the analysis screens put on a terminal that shows pixels,
  // reached with `keys` from the cumulative totals.
  PixelPage program_frame(std::initializer_list<Key> keys) {
    HeadlessTerminal terminal;
    terminal.set_graphics(GraphicsProtocol::kKitty);
    Kit kit(terminal);
    PosixFileSystem files;
    auto program = std::make_unique<Program>(kit);
    program->files = &files;
    program->program_dir = dir();
    program->executable_dir = build_dir();
    std::ifstream in(dir() / "fty.dat", std::ios::binary);
    const std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(bytes.size(), program->pty.bytes.size());
    std::copy_n(bytes.begin(), std::min(bytes.size(), program->pty.bytes.size()),
                program->pty.bytes.begin());
    program->today_text = "03/20/91";
    program->today_month = 3;
    program->today_day = 20;
    program->today_year = 91;
    VideoDisplay display(terminal, VideoDisplayOptions{settable_modes(true, true), 3, {}});
    program->display = &display;
    program->chart_mode = 16;
    terminal.push(keys);
    data_analysis(*program);
    EXPECT_EQ(terminal.keys_left(), 0u);
    EXPECT_TRUE(terminal.last_frame().has_value());
    return terminal.last_frame().value_or(PixelPage(1, 1));
  }

  static inline std::unique_ptr<TempDir> data;
  static inline bool made = false;
  TempDir out;
};

std::uint32_t rgb_of(std::uint8_t index) {
  const Rgb c = kEgaColours[index & 15];
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Rows of the PNG that differ from the frame's, among rows 0..last.
int rows_unlike(const Png& png, const PixelPage& frame, int last) {
  int differing = 0;
  for (int y = 0; y <= last; ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (png.rgb[static_cast<std::size_t>(y * png.width + x)] != rgb_of(frame.at(x, y))) {
        ++differing;
        break;
      }
    }
  }
  return differing;
}

TEST_F(ChartFileFrameTest, APngHoldsThePixelsOfTheProgramsFrame) {
  struct Case {
    const char* what;
    std::initializer_list<Key> keys;  // through the analysis menus
    std::vector<std::string> args;    // the same chart for the tool
  };
  const Case cases[] = {
      {"30-day lines of chart 2",
       {kEnter, kEnter, kRight, kRight, kEnter, '3', kEnter, '2', kEnter, kF10, kF10},
       {"--chart", "2", "--period", "30-days", "--style", "line"}},
      {"monthly columns of chart 7 in scheme 1 with patterns",
       {kEnter, kEnter, kEnter, kEnter, '7', kEnter, kF5, kF6, kF10, kF10},
       {"--chart", "7", "--period", "monthly-avg", "--scheme", "1", "--pattern", "1"}},
      {"a pie of the last 30 days' calories",
       {kEnter, '2', kEnter, kEnter, kEnter, kEnter, kF10, kF10},
       {"--pie", "calories", "--period", "30-days"}},
  };
  const int bottom = charts::chart_window_bottom(350, 25);
  for (const Case& c : cases) {
    const PixelPage frame = program_frame(c.keys);
    const fs::path file = out.path() / "chart.png";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--size", "640x350", "--output", file.string()});
    args.insert(args.begin(), {"--dir", dir().string(), "chart", "--today", "03/20/91"});
    ASSERT_TRUE(run_built_tool(args)) << c.what;
    const Png png = read_png(file);
    ASSERT_EQ(png.width, 640) << c.what;
    ASSERT_EQ(png.height, 350) << c.what;
    EXPECT_EQ(rows_unlike(png, frame, bottom), 0) << c.what;
    // Below the chart window the program writes its key line; the file
    // leaves the two rows black.
    for (int y = bottom + 1; y < 350; ++y) {
      EXPECT_EQ(png.rgb[static_cast<std::size_t>(y * 640 + 100)], 0u) << c.what << " row " << y;
    }
  }
}

}  // namespace
}  // namespace norbix::testing
