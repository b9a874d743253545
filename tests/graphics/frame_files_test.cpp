// Pictures written as PNG files: their names, their shape, their pixels.
#include "graphics/frame_files.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace norbix {
namespace {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  // Pixels lie row after row, so (x, y) is at y * width + x; the cast makes the product a
  // std::size_t. There is no range check, so a test must assert the width and height before it
  // calls this.
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A picture that cannot be loaded gives width 0, height 0 and no pixels. Cairo then returns a
// surface holding the error, not null, so the destroy call below is right on both paths.
Decoded read_png(const std::filesystem::path& path) {
  Decoded out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < out.height; ++y) {
      // Rows are stride bytes apart, which may be more than width * 4. Each pixel is a 32-bit word
      // in the machine's own byte order with red in bits 16 to 23, hence shifts on the word
      // instead of byte offsets.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < out.width; ++x) {
        out.pixels.push_back(Rgb{static_cast<std::uint8_t>(row[x] >> 16),
                                 static_cast<std::uint8_t>(row[x] >> 8),
                                 static_cast<std::uint8_t>(row[x])});
      }
    }
  }
  cairo_surface_destroy(s);
  return out;
}

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    out.push_back(e.path().filename().string());
  }
  // The directory iterator gives names in no set order; sorting allows a comparison with a fixed
  // list.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(FrameFilesTest, NumbersGoOnAfterTheHighestFileThere) {
  testing::TempDir scratch;
  // Neither level exists yet, so the first write has to make both.
  const std::filesystem::path dir = scratch.path() / "new" / "frames";
  const FrameFiles files(dir);
  const PixelPage page(640, 350);
  ASSERT_TRUE(files.write(page).ok()) << "the directory is made on the first write";
  // Files of an earlier run, and names that are not ours.
  for (const char* name :
       {"norbix-0041.png", "norbix-x.png", "norbix-0099.txt", "other-0500.png"}) {
    // Only 0041 has both the prefix and a numbered .png ending, so the next number is 42, not 100
    // or 501. The temporary stream closes at the end of the statement, so the text is in the file
    // before the next write.
    std::ofstream(dir / name) << "old";
  }
  const FrameFileResult second = files.write(page);
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_EQ(second.path, dir / "norbix-0042.png");
  EXPECT_EQ(names_in(dir),
            (std::vector<std::string>{"norbix-0001.png", "norbix-0041.png", "norbix-0042.png",
                                      "norbix-0099.txt", "norbix-x.png", "other-0500.png"}));
  std::ifstream old(dir / "norbix-0041.png");
  std::string text;
  old >> text;
  EXPECT_EQ(text, "old") << "an earlier picture is never overwritten";
}

TEST(FrameFilesTest, PicturesHaveTheScreensShapeAndTheEgaColours) {
  testing::TempDir scratch;
  const FrameFiles files(scratch.path());
  struct Case {
    int width, height;
    int png_width, png_height;
  };
  for (const Case& c :
       {Case{640, 350, 640, 480}, Case{640, 200, 640, 480}, Case{320, 200, 640, 480}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    PixelPage page(c.width, c.height);
    // At 320 x 200 this fills columns 0 to 159, which become 0 to 319 in a picture 640 wide. The
    // checks below look at both sides of that edge, and being exact they fail if the two colours
    // are blended there.
    page.fill_rect(0, 0, c.width / 2 - 1, c.height - 1, 4);  // left half red
    page.set(c.width - 1, c.height - 1, 14);                 // bottom right yellow
    const FrameFileResult written = files.write(page);
    ASSERT_TRUE(written.ok()) << written.error;
    const Decoded png = read_png(written.path);
    ASSERT_EQ(png.width, c.png_width);
    ASSERT_EQ(png.height, c.png_height);
    EXPECT_EQ(png.at(0, 0), kEgaColours[4]);
    EXPECT_EQ(png.at(c.png_width / 2 - 1, c.png_height / 2), kEgaColours[4]);
    EXPECT_EQ(png.at(c.png_width / 2, c.png_height / 2), kEgaColours[0]);
    EXPECT_EQ(png.at(c.png_width - 1, c.png_height - 1), kEgaColours[14]);
  }
  // The finished pictures must be the only thing left behind, with no temporary name among them.
  for (const std::string& name : names_in(scratch.path())) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

TEST(FrameFilesTest, ADirectoryThatCannotBeMadeIsReported) {
  testing::TempDir scratch;
  // A plain file stands where a parent directory is needed, so creation fails whatever rights the
  // user running the test has.
  std::ofstream(scratch.path() / "file") << "x";
  const FrameFileResult r = FrameFiles(scratch.path() / "file" / "frames").write(PixelPage(8, 8));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.path.empty());
}

}  // namespace
}  // namespace norbix
