#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "graphics/chart.h"

namespace norbix {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so files written by one test are not found
// through the scratch member of another. The tests further down that use this fixture share its
// anonymous namespace, which is reopened there.
class ChartFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to write files
    // relative to an empty path.
    ASSERT_FALSE(scratch.path().empty());
    dir = scratch.path();
  }

  static std::string read(const fs::path& p) {
    // Binary mode keeps line ends as they are; the PNG signature contains both \r\n and \n, which
    // text mode may change on some platforms.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A small column chart in the design's pixels, filling the 640 x 350
  // design with a chart window of light green.
  static void draw(ChartLayer& layer) {
    ChartEnv env;
    layer.chart_default(env, ChartType::kColumn, ChartStyle::kSideBySide);
    // The window ends at row 321 of 0..349, which leaves 28 rows below it, two text rows of 14.
    // The scaled PNG test looks for black there.
    env.chart_window = ChartWindowSpec{0, 0, 639, 321, 10, 1, true, 0};
    env.main_title = ChartText{"Monthly Averages for Chart No. 1", 1, true};
    const std::vector<double> values = {3, 5, 2, 4, 1, 6};
    const std::vector<std::string> labels = {"A Body Weight", "B Running"};
    layer.chart_multi_series(env, {}, values, 2, 3, 3, labels);
  }

  testing::TempDir scratch{"chart"};
  fs::path dir;
};

TEST_F(ChartFile, EachFormatIsWrittenWithItsSignature) {
  struct Case {
    const char* name;
    const char* magic;
  };
  // The upper-case PDF extension is deliberate: the format has to be chosen without regard to
  // case.
  const Case cases[] = {
      {"chart.png", "\x89PNG\r\n\x1a\n"},
      {"chart.PDF", "%PDF-"},
      {"chart.svg", "<?xml"},
  };
  for (const Case& c : cases) {
    int design_w = 0;
    int design_h = 0;
    // The size is copied out from inside the callback, and the checks below see 640 x 350 although
    // the file is 800 x 600. If the callback were not run, both would still be 0.
    const int result = chart_write_file((dir / c.name).string(), 800, 600, [&](ChartLayer& layer) {
      design_w = layer.width();
      design_h = layer.height();
      draw(layer);
    });
    ASSERT_EQ(result, 0) << c.name;
    EXPECT_EQ(design_w, 640);
    EXPECT_EQ(design_h, 350);
    const std::string bytes = read(dir / c.name);
    // The signature is measured as a C string, which works because none of the three holds a zero
    // byte.
    EXPECT_EQ(bytes.substr(0, std::string(c.magic).size()), c.magic) << c.name;
    EXPECT_GT(bytes.size(), 500u) << c.name;
  }
  EXPECT_NE(read(dir / "chart.svg").find("<svg"), std::string::npos);
}

// An SVG file keeps its texts as text in the layout's font, each character
// at the place of its cell, with what XML must escape escaped; no glyph
// outlines.  Its drawing is in the design's pixels, stretched to the size.
TEST_F(ChartFile, SvgTextsAreText) {
  const fs::path path = dir / "texts.svg";
  ASSERT_EQ(chart_write_file(path.string(), 800, 600,
                             [](ChartLayer& layer) {
                               draw(layer);
                               ChartEnv env;
                               layer.chart_default(env, ChartType::kColumn,
                                                   ChartStyle::kSideBySide);
                               layer.chart_label(env, 10, 20, 15, "A&B <1>");
                             }),
            0);
  const std::string svg = read(path);
  EXPECT_NE(svg.find(">Monthly Averages for Chart No. 1</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">A Body Weight"), std::string::npos);
  EXPECT_NE(svg.find(">A&amp;B &lt;1&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find("font-family=\"DejaVu Sans Mono\""), std::string::npos);
  EXPECT_EQ(svg.find("<use"), std::string::npos);
  EXPECT_EQ(svg.find("<symbol"), std::string::npos);
  EXPECT_NE(svg.find("width=\"800\" height=\"600\" viewBox=\"0 0 640 350\""), std::string::npos);
}

// The design is scaled to fill the file: the chart window's colour reaches
// near its right edge, and the two rows left below it stay black.
TEST_F(ChartFile, PngIsTheDesignScaledToItsSize) {
  const fs::path path = dir / "big.png";
  // The two directions scale differently: 1280/640 is 2 across, 960/350 is about 2.74 down.
  ASSERT_EQ(chart_write_file(path.string(), 1280, 960, draw), 0);
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 1280);
  EXPECT_EQ(cairo_image_surface_get_height(s), 960);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const auto rgb = [&](int x, int y) {
    // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels. The
    // mask drops the top byte, which is alpha or unused in cairo's 32-bit formats.
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
  };
  const std::uint32_t green = 0x55FF55;
  EXPECT_EQ(rgb(8, 8), green);
  // 1268 / 2 = 634 and 870 * 350 / 960 = 317.2, just inside the window's corner at (639, 321).
  EXPECT_EQ(rgb(1268, 870), green);  // design (634, 317)
  EXPECT_EQ(rgb(640, 940), 0u);      // design y 343, below the chart window
  cairo_surface_destroy(s);
}

TEST_F(ChartFile, RefusedRequestsWriteNothing) {
  struct Case {
    const char* name;
    int width, height, result;
  };
  const Case cases[] = {
      {"chart.gif", 100, 100, 1}, {"chart", 100, 100, 1},       {"chart.png", 0, 100, 1},
      {"chart.pdf", 100, -1, 1},  {"chart.png", 100, 99999, 1},
  };
  for (const Case& c : cases) {
    // Result 1 covers an unknown extension, no extension, a zero or negative side and a side that
    // is too large. The file must not exist afterwards, not even empty.
    EXPECT_EQ(chart_write_file((dir / c.name).string(), c.width, c.height, draw), c.result)
        << c.name << " " << c.width << "x" << c.height;
    EXPECT_FALSE(fs::exists(dir / c.name)) << c.name;
  }
  for (const char* name : {"chart.png", "chart.pdf", "chart.svg"}) {
    // Here name and size are acceptable but the directory does not exist, so the failure comes
    // from the file itself and has its own code, 2.
    EXPECT_EQ(chart_write_file((dir / "missing" / name).string(), 100, 100, draw), 2) << name;
  }
}

}  // namespace
}  // namespace norbix

namespace norbix {
namespace {

// The windows a chart's drawing worked out (data window and legend), which
// say where everything went.
struct Layout {
  ChartWindowSpec data;
  ChartWindowSpec legend;
  friend bool operator==(const Layout& a, const Layout& b) {
    const auto corners = [](const ChartWindowSpec& w) {
      return std::vector<int>{w.x1, w.y1, w.x2, w.y2};
    };
    // Only the corners count; colours and borders of the two windows may differ without making the
    // layouts unequal.
    return corners(a.data) == corners(b.data) && corners(a.legend) == corners(b.legend);
  }
};

// GoogleTest uses this operator to print both layouts when EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& os, const Layout& l) {
  return os << "data (" << l.data.x1 << "," << l.data.y1 << ")-(" << l.data.x2 << "," << l.data.y2
            << "), legend (" << l.legend.x1 << "," << l.legend.y1 << ")-(" << l.legend.x2 << ","
            << l.legend.y2 << ")";
}

// A chart as norbix draws one: legends padded with blanks into columns,
// the x axis title, a pie with its slice names at the right.
Layout draw_like_norbix(ChartLayer& layer, bool pie) {
  ChartEnv env;
  if (pie) {
    layer.chart_default(env, ChartType::kPie, ChartStyle::kPiePercent);
    env.chart_window = ChartWindowSpec{0, 0, 639, 321, 10, 1, true, 0};
    const std::vector<std::string> labels = {"RUNNING", "CYCLING - ROAD", "SWIMMING - FREESTYLE"};
    const std::vector<double> values = {3, 5, 2};
    const std::vector<std::int16_t> explode = {0, 0, 0};
    layer.chart_pie(env, labels, values, explode, 3);
  } else {
    layer.chart_default(env, ChartType::kColumn, ChartStyle::kSideBySide);
    env.chart_window = ChartWindowSpec{0, 0, 639, 321, 10, 1, true, 0};
    env.main_title = ChartText{"30 Day Plot for Chart No. 1", 1, true};
    env.x_axis.title = ChartText{"<  Most Recent                              Oldest  >", 15, true};
    env.y_axis.title = ChartText{"RANGE is Below", 15, true};
    env.legend.place = LegendPlace::kBelow;
    const std::vector<double> values = {3, 5, 2, 4, 1, 6};
    const std::vector<std::string> labels = {"A Body Weight         (NO. 21)      Range 2 to 259",
                                             "B % Body Fat          (NO. 22)      Range 2 to 25"};
    layer.chart_multi_series(env, {}, values, 2, 3, 3, labels);
  }
  // The windows are read after drawing, since the chart call stores in env what it worked out.
  return Layout{env.data_window, env.legend.window};
}

// PDF and SVG files are the page's drawing: the same layout, legend in one
// column as on the page.
TEST_F(ChartFile, PdfAndSvgAreLaidOutLikeThePage) {
  for (const bool pie : {false, true}) {
    // The page has the design's own size, so its windows can be compared with those of the files
    // without scaling.
    PixelPage page(640, 350);
    ChartLayer on_page(page);
    const Layout expected = draw_like_norbix(on_page, pie);
    for (const char* name : {"chart.pdf", "chart.svg", "chart.png"}) {
      SCOPED_TRACE(::testing::Message() << name << (pie ? " pie" : " columns"));
      Layout got;
      ASSERT_EQ(chart_write_file((dir / name).string(), 640, 350,
                                 [&](ChartLayer& layer) { got = draw_like_norbix(layer, pie); }),
                0);
      EXPECT_EQ(got, expected);
    }
  }
}

}  // namespace
}  // namespace norbix
