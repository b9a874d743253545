// A chart drawn to a file is the program's own chart: the PNG holds the
// pixels of the frame the analysis screens show for the same chart, PDF
// and SVG files are written at the size asked for, and what cannot be drawn
// is said.
#include "tool/chart_command.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

#include "charts/chart_draw.h"
#include "charts/data_analysis.h"
#include "screen/keys.h"
#include "kit/kit.h"
#include "screen/pixel_page.h"
#include "terminal/terminal_headless.h"
#include "terminal/video_display.h"
#include "records/file_system.h"
#include "tool/data_set.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

namespace fs = std::filesystem;
using namespace norbix::keys;

// The demo data of three months up to 03/20/91, made once.
class ChartFileTest : public ::testing::Test {
 protected:
  // Runs once before the tests of the suite, which then share the directory. They must leave it
  // unchanged: each writes its charts to its own out, and a test that needs other data works in a
  // copy.
  static void SetUpTestSuite() {
    programs = std::make_unique<ProgramsDir>();
    data = std::make_unique<TempDir>();
    ASSERT_EQ(
        run_tool({"demo", (data->path() / "d").string(), "--months", "3", "--end", "03/20/91"},
                 programs->path())
            .status,
        0);
  }
  // The directories are released when the suite ends, in the reverse order of their making,
  // instead of at the end of the whole process.
  static void TearDownTestSuite() {
    data.reset();
    programs.reset();
  }

  static fs::path dir() { return data->path() / "d"; }

  // Runs the chart command on the demo data. The date is fixed to the last day of that data, so
  // that periods such as 30-days cover the same days whenever the test is run.
  ToolRun chart(std::vector<std::string> args) {
    std::vector<std::string> all = {"--dir", dir().string(), "chart", "--today", "03/20/91"};
    all.insert(all.end(), args.begin(), args.end());
    return run_tool(all, programs->path());
  }

  // The frame the analysis screens put on a terminal that shows pixels,
  // reached with `keys` from the cumulative totals.
  PixelPage program_frame(std::initializer_list<Key> keys) {
    // Sets up a Program much as the application would have it, queues the keys, runs the analysis
    // screens to their end and returns the last picture the terminal received.
    HeadlessTerminal terminal;
    terminal.set_graphics(GraphicsProtocol::kKitty);
    Kit kit(terminal);
    PosixFileSystem files;
    auto program = std::make_unique<Program>(kit);
    program->files = &files;
    program->program_dir = dir();
    program->executable_dir = programs->path();
    program->pty = load_data_set(dir(), programs->path())->pty;
    // The date is held both as text and as three numbers. All have to name the day that chart()
    // passes as --today, or the two pictures would cover different days.
    program->today_text = "03/20/91";
    program->today_month = 3;
    program->today_day = 20;
    program->today_year = 91;
    VideoDisplay display(terminal, VideoDisplayOptions{settable_modes(true, true), 3, {}});
    // The program holds plain pointers to files and display, which are locals here, so it must not
    // be used once this function has returned.
    program->display = &display;
    // Mode 16 gives a page of 640 by 350, the size the comparison asks the tool for.
    program->chart_mode = 16;
    // All keys have to be queued before data_analysis starts, since nothing feeds the terminal
    // while it runs.
    terminal.push(keys);
    data_analysis(*program);
    // A key left over means that the screens ended earlier than the script assumes, so the frame
    // may be of another chart.
    EXPECT_EQ(terminal.keys_left(), 0u);
    EXPECT_TRUE(terminal.last_frame().has_value());
    // An ASSERT cannot be used in a function that returns a value. The one-pixel page stands in
    // when no frame came, so the failure is reported without reading an empty optional.
    return terminal.last_frame().value_or(PixelPage(1, 1));
  }

  static inline std::unique_ptr<ProgramsDir> programs;
  static inline std::unique_ptr<TempDir> data;
  // A member and not static: GoogleTest makes a new fixture object for each test, so files of one
  // test are not seen by another.
  TempDir out;
};

// A decoded picture. Width and height stay 0 and rgb stays empty when the file could not be read.
struct Png {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row-major
};

// Callers have to check the size before they index rgb, because an unreadable file comes back as
// an empty Png and not as an error.
Png read_png(const fs::path& path) {
  Png png;
  // Cairo returns a surface object even on failure and tells the error through its status, so the
  // surface can be destroyed below in either case.
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    png.width = cairo_image_surface_get_width(s);
    png.height = cairo_image_surface_get_height(s);
    // The stride is the length of a row in bytes and may exceed 4 * width, so rows are found by
    // bytes and only the pixels within a row by index.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* bytes = cairo_image_surface_get_data(s);
    for (int y = 0; y < png.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + y * stride);
      // Cairo keeps a pixel as a 32-bit number with the colour in its low 24 bits. The mask drops
      // the top byte, which holds alpha or is unused, so that equal colours compare equal.
      for (int x = 0; x < png.width; ++x) png.rgb.push_back(row[x] & 0xFFFFFF);
    }
  }
  // This must follow the copying, since the bytes belong to the surface.
  cairo_surface_destroy(s);
  return png;
}

// Turns a colour index of a page into the form of Png::rgb; red 0xAA, green 0x55 and blue 0 give
// 0xAA5500. The mask keeps the index within 0 to 15.
std::uint32_t rgb_of(std::uint8_t index) {
  const Rgb c = kEgaColours[index & 15];
  return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Rows of the PNG that differ from the frame's, among rows 0..last.
int rows_unlike(const Png& png, const PixelPage& frame, int last) {
  // The picture must be at least as wide as the frame and have more than `last` rows, since
  // neither is checked here.
  int differing = 0;
  for (int y = 0; y <= last; ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (png.rgb[static_cast<std::size_t>(y * png.width + x)] != rgb_of(frame.at(x, y))) {
        ++differing;
        // One wrong pixel is enough, so a row counts once however many of its pixels differ.
        break;
      }
    }
  }
  return differing;
}

TEST_F(ChartFileTest, APngHoldsThePixelsOfTheProgramsFrame) {
  struct Case {
    const char* what;
    std::initializer_list<Key> keys;  // through the analysis menus
    std::vector<std::string> args;    // the same chart for the tool
  };
  // Keys and arguments of a case have to describe the same chart, and a change to the menus means
  // a change to the keys. In the second case '7' picks the chart, and F5 and F6 stand against
  // --scheme 1 and --pattern 1. Two F10 keys end each script.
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
  // The last pixel row of the chart window for a screen 350 pixels high with 25 rows of text. Rows
  // up to it are compared with the frame; those below are checked on their own.
  const int bottom = charts::chart_window_bottom(350, 25);
  for (const Case& c : cases) {
    const PixelPage frame = program_frame(c.keys);
    // The cases write to one file name, each over the last, so the status has to be asserted
    // before reading: after a failed run the picture of the case before would still be there.
    const fs::path file = out.path() / "chart.png";
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--size", "640x350", "--output", file.string()});
    const ToolRun r = chart(args);
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    const Png png = read_png(file);
    // The sizes are asserted because the index arithmetic below relies on 640 by 350.
    ASSERT_EQ(png.width, 640) << c.what;
    ASSERT_EQ(png.height, 350) << c.what;
    EXPECT_EQ(rows_unlike(png, frame, bottom), 0) << c.what;
    // Below the chart window the program writes its key line; the file
    // leaves the two rows black.
    for (int y = bottom + 1; y < 350; ++y) {
      // One pixel of each row is looked at, the one in column 100.
      EXPECT_EQ(png.rgb[static_cast<std::size_t>(y * 640 + 100)], 0u) << c.what << " row " << y;
    }
  }
}

TEST_F(ChartFileTest, TheSizeIsThatAskedForAndTheKindThatOfTheName) {
  // The ending in capitals shows that the kind of file is found without regard to case.
  const fs::path png = out.path() / "big.PNG";
  ASSERT_EQ(chart({"--chart", "1", "--period", "monthly-avg", "--size", "1280x700", "--output",
                   png.string()})
                .status,
            0);
  const Png big = read_png(png);
  EXPECT_EQ(big.width, 1280);
  EXPECT_EQ(big.height, 700);
  const fs::path small = out.path() / "small.png";
  ASSERT_EQ(chart({"--chart", "1", "--period", "monthly-avg", "--size", "640x350", "--output",
                   small.string()})
                .status,
            0);
  const Png one = read_png(small);
  // Twice the size: every pixel doubled.
  for (int y = 0; y < 350; y += 7) {
    // A sample of every 7th row and 5th column. Pixel (5, 7) of the small picture has index 7 *
    // 640 + 5 = 4485 and is compared with the top left pixel of its 2 by 2 block in the large one,
    // 14 * 1280 + 10 = 17930.
    for (int x = 0; x < 640; x += 5) {
      ASSERT_EQ(big.rgb[static_cast<std::size_t>(2 * y * 1280 + 2 * x)],
                one.rgb[static_cast<std::size_t>(y * 640 + x)])
          << x << "," << y;
    }
  }
  // The default is the shape of the screen, as the program's frame files.
  const fs::path standard = out.path() / "standard.png";
  ASSERT_EQ(
      chart({"--chart", "1", "--period", "monthly-avg", "--output", standard.string()}).status, 0);
  // Without --size the picture has 480 rows and not the 350 of the frame in mode 16.
  EXPECT_EQ(read_png(standard).height, 480);

  const fs::path svg = out.path() / "c.svg";
  const fs::path pdf = out.path() / "c.pdf";
  ASSERT_EQ(chart({"--pie", "wxr", "--period", "last-year", "--output", svg.string()}).status, 0);
  ASSERT_EQ(
      chart({"--chart", "9", "--period", "60-days", "--style", "stacked", "--output", pdf.string()})
          .status,
      0);
  // For the vector files the opening bytes tell the kind, and the SVG also names its default
  // width; what they draw is not compared.
  EXPECT_EQ(read_text(svg).substr(0, 5), "<?xml");
  EXPECT_NE(read_text(svg).find("width=\"640\""), std::string::npos);
  EXPECT_EQ(read_text(pdf).substr(0, 5), "%PDF-");
}

TEST_F(ChartFileTest, WhatCannotBeDrawnIsSaidAndNoFileWritten) {
  const fs::path file = out.path() / "none.png";
  // Status 1 is for a well-formed request that the data cannot meet. Wrong arguments give 2, as
  // UsageErrors checks.
  ToolRun r = chart({"--chart", "20", "--period", "monthly-avg", "--output", file.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "norbix-tool: chart: chart 20 has no parameters assigned.\n");
  // The definitions hold five calorie parameters: the one slice asked for
  // is what stands in the way, and the count told is the definitions'.
  r = chart(
      {"--pie", "calories", "--period", "30-days", "--slices", "1", "--output", file.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "norbix-tool: chart: a pie needs at least two slices, and --slices 1 asks for fewer "
            "(the chart definitions hold 5 aerobic CAL parameters).\n");
  // New files define no chart at all.
  TempDir fresh;
  DataFiles().write(fresh.path());
  // Called without chart(), which would put in the directory of the demo data.
  r = run_tool({"--dir", fresh.path().string(), "chart", "--today", "03/20/91", "--pie", "wxr",
                "--period", "last-year", "--output", file.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "norbix-tool: chart: a pie needs at least two parameters (bodybuilding WxR) in the "
            "chart definitions; 0 found.\n");
  // One check covers the three runs, since they all named the same file.
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(ChartFileTest, DailyChartsNeedTheMonthlyFiles) {
  TempDir copy;
  // The file f3.dat is left out; the master file and the other three monthly files are there.
  for (const char* name : {"fty.dat", "f1.dat", "f2.dat", "f4.dat"}) {
    fs::copy_file(dir() / name, copy.path() / name);
  }
  const std::string file = (out.path() / "c.png").string();
  ToolRun r = run_tool({"--dir", copy.path().string(), "chart", "--chart", "1", "--period",
                        "60-days", "--output", file});
  EXPECT_EQ(r.status, 1);
  // The same incomplete directory fails for daily values and succeeds below for monthly totals,
  // which shows that the monthly files are read when the period needs them.
  EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
  // Monthly charts need only the master file.
  r = run_tool({"--dir", copy.path().string(), "chart", "--chart", "1", "--period", "monthly-tot",
                "--today", "03/20/91", "--output", file});
  EXPECT_EQ(r.status, 0) << r.err;
}

// No data directory is given, so these arguments have to be refused before any data is needed.
TEST(ChartCommandTest, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case has one fault and is otherwise complete, so the message can come from that fault
  // alone. Several numbers lie just past their limit: chart 51 of 50, 16 slices of 15, scheme 5 of
  // 4.
  const Case cases[] = {
      {{"--chart", "1", "--period", "30-days"}, "chart needs --output FILE"},
      {{"--chart", "1", "--period", "30-days", "--output", "c.gif"},
       "must end in .png, .pdf or .svg"},
      {{"--period", "30-days", "--output", "c.png"}, "either --chart N or --pie"},
      {{"--chart", "1", "--pie", "wxr", "--period", "30-days", "--output", "c.png"},
       "either --chart N or --pie"},
      {{"--chart", "51", "--period", "30-days", "--output", "c.png"}, "chart number 1 to 50"},
      {{"--chart", "1", "--output", "c.png"}, "chart needs --period"},
      {{"--chart", "1", "--period", "weekly", "--output", "c.png"}, "--period is monthly-avg"},
      {{"--chart", "1", "--period", "30-days", "--style", "3d", "--output", "c.png"},
       "--style is side-by-side, stacked or line"},
      {{"--pie", "cal", "--period", "30-days", "--output", "c.png"}, "--pie is calories or wxr"},
      {{"--pie", "wxr", "--period", "60-days", "--output", "c.png"}, "30-days or last-year"},
      {{"--pie", "wxr", "--period", "30-days", "--slices", "16", "--output", "c.png"},
       "--slices is 1 to 15"},
      {{"--pie", "wxr", "--period", "30-days", "--style", "line", "--output", "c.png"},
       "--style is for column and line charts"},
      {{"--chart", "1", "--period", "30-days", "--size", "0x10", "--output", "c.png"},
       "--size is WIDTHxHEIGHT"},
      {{"--chart", "1", "--period", "30-days", "--scheme", "5", "--output", "c.png"},
       "--scheme is 0 to 4"},
      {{"--chart", "1", "--period", "30-days", "--today", "13/01/91", "--output", "c.png"},
       "--today is a date"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"chart"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 2) << c.message;
    // The message is a fragment of the error text, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace norbix::tool::testing
