// A chart drawn to a file: PNG, PDF and SVG files are written at the size
// asked for, and what cannot be drawn is said.  That the PNG holds the
// pixels of the program's own frame is checked beside the analysis screens
// (tests/charts/chart_file_frame_test.cpp), so that the tool's tests link
// only what norbix-tool links.
#include "tool/chart_command.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/png_file.h"
#include "tool/tool_fixture.h"

namespace norbix::tool::testing {
namespace {

namespace fs = std::filesystem;
using norbix::testing::Png;
using norbix::testing::read_png;

// The demo data of three months up to 03/20/91, made once.
class ChartFileTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so all its tests read one demo directory. A test
  // that needs other files works on a copy or on a directory of its own, since a change made here
  // would be seen by the tests that run after it.
  static void SetUpTestSuite() {
    programs = std::make_unique<ProgramsDir>();
    data = std::make_unique<TempDir>();
    ASSERT_EQ(
        run_tool({"demo", (data->path() / "d").string(), "--months", "3", "--end", "03/20/91"},
                 programs->path())
            .status,
        0);
  }
  // The pointers are static, so without this step the directories would stay until the static
  // objects of the program are destroyed.
  static void TearDownTestSuite() {
    data.reset();
    programs.reset();
  }

  static fs::path dir() { return data->path() / "d"; }

  // Puts the options shared by these runs first and those of the test after them. The --today
  // given is the last day of the demo data, so no result hangs on the day the tests are run.
  ToolRun chart(std::vector<std::string> args) {
    std::vector<std::string> all = {"--dir", dir().string(), "chart", "--today", "03/20/91"};
    all.insert(all.end(), args.begin(), args.end());
    return run_tool(all, programs->path());
  }

  static inline std::unique_ptr<ProgramsDir> programs;
  static inline std::unique_ptr<TempDir> data;
  // Not static, unlike the demo data: a new fixture object is built for each test, so output files
  // of one test cannot be taken for those of another.
  TempDir out;
};

TEST_F(ChartFileTest, TheSizeIsThatAskedForAndTheKindThatOfTheName) {
  // The ending is in capitals here and in small letters below; both have to give a PNG.
  const fs::path png = out.path() / "big.PNG";
  // Both sides are exactly twice the 640x350 of the second file, which lets the loop below compare
  // the two.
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
    for (int x = 0; x < 640; x += 5) {
      // The index counts whole pixels, row by row. For x = 5 and y = 7 the small picture gives 7 *
      // 640 + 5 = 4485, and the large one 14 * 1280 + 10 = 17930, the top left pixel of the
      // matching block of four. The steps of 7 and 5 take a sample of 50 rows by 128 columns, and
      // ASSERT stops at the first pixel that differs.
      ASSERT_EQ(big.rgb[static_cast<std::size_t>(2 * y * 1280 + 2 * x)],
                one.rgb[static_cast<std::size_t>(y * 640 + x)])
          << x << "," << y;
    }
  }
  // The default is the shape of the screen, as the program's frame files.
  const fs::path standard = out.path() / "standard.png";
  ASSERT_EQ(
      chart({"--chart", "1", "--period", "monthly-avg", "--output", standard.string()}).status, 0);
  // Without --size the height is 480, not the 350 used above.
  EXPECT_EQ(read_png(standard).height, 480);

  const fs::path svg = out.path() / "c.svg";
  const fs::path pdf = out.path() / "c.pdf";
  ASSERT_EQ(chart({"--pie", "wxr", "--period", "last-year", "--output", svg.string()}).status, 0);
  ASSERT_EQ(
      chart({"--chart", "9", "--period", "60-days", "--style", "stacked", "--output", pdf.string()})
          .status,
      0);
  // Only the opening bytes are compared, enough to tell that the ending of the name chose the
  // format.
  EXPECT_EQ(read_text(svg).substr(0, 5), "<?xml");
  EXPECT_NE(read_text(svg).find("width=\"640\""), std::string::npos);
  EXPECT_EQ(read_text(pdf).substr(0, 5), "%PDF-");
}

TEST_F(ChartFileTest, WhatCannotBeDrawnIsSaidAndNoFileWritten) {
  // The three runs below share this one name, so the single look for the file at the end covers
  // them all.
  const fs::path file = out.path() / "none.png";
  ToolRun r = chart({"--chart", "20", "--period", "monthly-avg", "--output", file.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "norbix-tool: chart: chart 20 has no parameters assigned.\n");
  // The definitions hold five calorie parameters: the one slice asked for
  // is what stands in the way, and the count told is the definitions'.
  r = chart(
      {"--pie", "calories", "--period", "30-days", "--slices", "1", "--output", file.string()});
  // One slice is within the 1 to 15 that the option accepts, so this is no usage error with status
  // 2; it fails with status 1 once the pie is to be drawn.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "norbix-tool: chart: a pie needs at least two slices, and --slices 1 asks for fewer "
            "(the chart definitions hold 5 aerobic CAL parameters).\n");
  // New files define no chart at all.
  TempDir fresh;
  DataFiles().write(fresh.path());
  r = run_tool({"--dir", fresh.path().string(), "chart", "--today", "03/20/91", "--pie", "wxr",
                "--period", "last-year", "--output", file.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "norbix-tool: chart: a pie needs at least two parameters (bodybuilding WxR) in the "
            "chart definitions; 0 found.\n");
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(ChartFileTest, DailyChartsNeedTheMonthlyFiles) {
  TempDir copy;
  // Of the four monthly files f3.dat is left out. The copy keeps the shared demo directory whole
  // for the other tests.
  for (const char* name : {"fty.dat", "f1.dat", "f2.dat", "f4.dat"}) {
    fs::copy_file(dir() / name, copy.path() / name);
  }
  const std::string file = (out.path() / "c.png").string();
  ToolRun r = run_tool({"--dir", copy.path().string(), "chart", "--chart", "1", "--period",
                        "60-days", "--output", file});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
  // Monthly charts need only the master file.
  r = run_tool({"--dir", copy.path().string(), "chart", "--chart", "1", "--period", "monthly-tot",
                "--today", "03/20/91", "--output", file});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ChartCommandTest, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    // A part of the error text, looked for anywhere in it, so the wording around it may change
    // freely.
    std::string message;
  };
  // Each row has one mistake and is otherwise a usable set of options, so the message found can
  // only belong to that mistake. Numbers lie just past their limit where there is one: chart 51 of
  // 50, 16 slices of 15, scheme 5 of 4.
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
    // Status 2 stands for a wrong command line, against the 1 of a chart that cannot be drawn. The
    // message is printed on failure because nothing else tells which row was running.
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace norbix::tool::testing
