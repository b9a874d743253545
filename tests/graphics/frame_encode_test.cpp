/*
 * Checks how a pixel page becomes output for a terminal: sixel, PNG, base64 text and kitty
 * commands, then the fitting of a page into a grid of text cells. Binary output is decoded again
 * with libsixel or cairo and its colours compared with the page's, while text output is compared
 * as exact strings. The placement tests draw a pie or a line of letters, hand the result of
 * place_frame() to frame_picture() or smooth_frame_picture(), and measure the picture that comes
 * out. Each test builds its own pages, so they can run in any order.
 */
#include "graphics/frame_encode.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sixel.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/chart.h"
#include "graphics/chart_text.h"

namespace norbix {
namespace {

// A page with something at every edge: halves in red and light cyan, a
// yellow box, a white corner pixel.
PixelPage sample_page() {
  PixelPage page(640, 350);
  // Both corners of fill_rect() are inside the rectangle, so the halves meet at columns 319 and
  // 320 without a gap. The box and the corner pixel come after the halves, which would otherwise
  // paint over them.
  page.fill_rect(0, 0, 319, 349, 4);
  page.fill_rect(320, 0, 639, 349, 11);
  page.fill_rect(100, 100, 199, 149, 14);
  page.set(639, 349, 15);
  return page;
}

TEST(FrameEncode, SixelStartsWithDcsAndDecodesToItsSize) {
  const PixelPage page = sample_page();
  // 640 x 350 grows by different factors across (1.25) and down (10/7), so a mix-up of the two
  // shows in the probes below.
  std::string sixel = encode_sixel(page, 800, 500);
  ASSERT_GT(sixel.size(), 10u);
  EXPECT_EQ(sixel.substr(0, 2), "\x1bP");
  EXPECT_NE(sixel.find('q'), std::string::npos);
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");

  sixel_allocator_t* alloc = nullptr;
  // The decoder takes its two result buffers from this allocator, so they are given back through
  // it, and its own reference is dropped last.
  ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_allocator_new(&alloc, nullptr, nullptr, nullptr, nullptr)));
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int w = 0, h = 0, colours = 0;
  const SIXELSTATUS status =
      sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                       static_cast<int>(sixel.size()), &pixels, &w, &h, &palette, &colours, alloc);
  ASSERT_TRUE(SIXEL_SUCCEEDED(status));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 500);
  // Indexes are the EGA colours; the palette holds their RGB (sixel keeps
  // percentages, so within a step of rounding).
  struct Probe {
    int x, y, colour;
  };
  // Probes are in picture pixels. (190, 170) comes from page pixel (152, 119), inside the yellow
  // box, and (799, 499) from (639, 349), the single white corner pixel.
  for (const Probe p :
       {Probe{10, 10, 4}, Probe{790, 10, 11}, Probe{190, 170, 14}, Probe{799, 499, 15}}) {
    const int index = pixels[p.y * w + p.x];
    EXPECT_EQ(index, p.colour) << p.x << "," << p.y;
    // Stops the test before an index outside the decoded palette is used to read it; each palette
    // entry is three bytes.
    ASSERT_LT(index, colours);
    // A channel of 170 is stored as 67 percent and comes back as about 171, hence the tolerance.
    EXPECT_NEAR(palette[index * 3], kEgaColours[p.colour].r, 2);
    EXPECT_NEAR(palette[index * 3 + 1], kEgaColours[p.colour].g, 2);
    EXPECT_NEAR(palette[index * 3 + 2], kEgaColours[p.colour].b, 2);
  }
  sixel_allocator_free(alloc, pixels);
  sixel_allocator_free(alloc, palette);
  sixel_allocator_unref(alloc);
}

// A read position in a PNG held in memory. It only points at the bytes, so the vector must outlive
// the reader, and each decoding needs a fresh reader starting at 0.
struct PngReader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t pos = 0;
};

// The callback cairo calls repeatedly for the next length bytes. It delivers all of them or
// reports an error, so a truncated PNG fails to load and is never read past its end.
cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  if (r->pos + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(r->bytes->begin() + static_cast<std::ptrdiff_t>(r->pos), length, data);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

TEST(FrameEncode, PngHoldsEveryPixelInItsEgaColour) {
  const PixelPage page = sample_page();
  const std::vector<std::uint8_t> png = encode_png(page);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1a\n");
  PngReader reader{&png};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png, &reader);
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(s), 640);
  ASSERT_EQ(cairo_image_surface_get_height(s), 350);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Counting the wrong pixels gives one failure with a total, where an expectation per pixel could
  // print 224000 of them.
  int wrong = 0;
  for (int y = 0; y < 350; ++y) {
    // The stride is in bytes and may be more than four times the width, so the row address is
    // worked out before the cast to 32-bit pixels. Red, green and blue sit in the low 24 bits; the
    // mask below removes the top byte, which holds alpha or nothing defined.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < 640; ++x) {
      const Rgb& c = kEgaColours[page.at(x, y)];
      const std::uint32_t want = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      if ((row[x] & 0xFFFFFF) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  cairo_surface_destroy(s);

  const std::vector<std::uint8_t> big = encode_png(page, 1280, 700);
  PngReader big_reader{&big};
  cairo_surface_t* b = cairo_image_surface_create_from_png_stream(read_png, &big_reader);
  EXPECT_EQ(cairo_image_surface_get_width(b), 1280);
  EXPECT_EQ(cairo_image_surface_get_height(b), 700);
  cairo_surface_destroy(b);
}

// The PNG is an indexed image, 4 bits a pixel for 16 colours and 1 for a
// two-colour page; rows whose width does not fill their last byte must
// still decode to the page's colours, pixel for pixel.
TEST(FrameEncode, IndexedPngDecodesToThePagesColours) {
  PixelPage mono(640, 200, 2);
  mono.fill_rect(0, 0, 319, 99, 9);  // shows as white
  mono.set(639, 199, 15);
  mono.set(1, 150, 15);
  struct Case {
    const char* what;
    const PixelPage* page;
    int width, height;
    int depth;
  };
  const PixelPage colour = sample_page();
  // A size of 0 x 0 asks for the page's own. The odd widths end inside a byte: 13 pixels of 4 bits
  // need 6.5 bytes, and 637 pixels of 1 bit need 79 bytes and 5 bits.
  const Case cases[] = {
      {"16 colours, own size", &colour, 0, 0, 4},
      {"16 colours, odd width", &colour, 13, 7, 4},
      {"16 colours, one pixel", &colour, 1, 1, 4},
      {"two colours, own size", &mono, 0, 0, 1},
      {"two colours, width not a multiple of 8", &mono, 637, 201, 1},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> png = encode_png(*c.page, c.width, c.height);
    // The signature (8) and the whole IHDR chunk (4 + 4 + 13 + 4) make 33 bytes, so the fixed
    // offsets read below exist. The bit depth is at 8 + 4 + 4 + 4 + 4 = 24.
    ASSERT_GT(png.size(), 33u) << c.what;
    // IHDR follows the 8-byte signature: length, type, width, height, bit
    // depth, colour type (3: palette).
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR") << c.what;
    EXPECT_EQ(png[24], c.depth) << c.what;
    EXPECT_EQ(png[25], 3) << c.what;
    PngReader reader{&png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png, &reader);
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << c.what;
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    // The expected indexes come from scale_page() with the same arguments, so this test ties the
    // PNG to that function; ScalingTakesTheNearestPixel checks the scaling itself.
    const std::vector<std::uint8_t> want = scale_page(*c.page, c.width, c.height);
    ASSERT_EQ(want.size(), static_cast<std::size_t>(w) * h) << c.what;
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < w; ++x) {
        const Rgb& e = kEgaColours[want[static_cast<std::size_t>(y) * w + x]];
        const std::uint32_t rgb = (std::uint32_t{e.r} << 16) | (std::uint32_t{e.g} << 8) | e.b;
        if ((row[x] & 0xFFFFFF) != rgb) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << c.what;
    cairo_surface_destroy(s);
  }
}

TEST(FrameEncode, ScalingTakesTheNearestPixel) {
  PixelPage page(2, 2);
  page.set(0, 0, 1);
  page.set(1, 0, 2);
  page.set(0, 1, 3);
  page.set(1, 1, 4);
  // Source positions are rounded down: output row 1 of 3 reads row 1 * 2 / 3 = 0, so the upper row
  // appears twice and the lower one once.
  const std::vector<std::uint8_t> up = scale_page(page, 4, 3);
  EXPECT_EQ(up, (std::vector<std::uint8_t>{1, 1, 2, 2,  //
                                           1, 1, 2, 2,  //
                                           3, 3, 4, 4}));
  PixelPage big(4, 4);
  big.fill_rect(2, 2, 3, 3, 9);
  EXPECT_EQ(scale_page(big, 2, 2), (std::vector<std::uint8_t>{0, 0, 0, 9}));
  EXPECT_EQ(scale_page(page).size(), 4u);  // no size: the page's own
}

TEST(FrameEncode, Base64) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The inputs cover each remainder of the length by 3: one byte left over gives two padding
  // signs, two bytes give one. The last input has bytes above 0x7F, which must not be treated as
  // negative.
  for (const Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                       Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="},
                       Case{"foobar", "Zm9vYmFy"}, Case{"\xff\xfe", "//4="}}) {
    const std::string s = c.in;
    const std::vector<std::uint8_t> bytes(s.begin(), s.end());
    EXPECT_EQ(base64_encode(bytes), c.out) << c.in;
  }
}

// The commands as the terminal reads them: split at each ESC \.
std::vector<std::string> commands(const std::string& s) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t end = s.find("\x1b\\", pos);
    if (end == std::string::npos) {
      // The label keeps a command without its ending from matching any expected string; the ending
      // itself is dropped from the commands that have one.
      out.push_back("unterminated: " + s.substr(pos));
      break;
    }
    out.push_back(s.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}

TEST(FrameEncode, KittyImageGoesInChunksOf4096) {
  std::vector<std::uint8_t> png(7000);
  for (std::size_t i = 0; i < png.size(); ++i) png[i] = static_cast<std::uint8_t>(i * 7);
  const std::string b64 = base64_encode(png);
  // 7000 bytes make 2334 groups of three, the last one padded, and 2334 * 4 = 9336 characters: two
  // full chunks of 4096 and one of 1144.
  ASSERT_EQ(b64.size(), 9336u);
  const auto cmds = commands(kitty_image(png, KittyPlacement{7, 80, 25, true}));
  ASSERT_EQ(cmds.size(), 3u);
  // Only the first command carries the image's settings. The later ones have just m, which is 1
  // while more data follows and 0 on the last.
  const std::string first = "\x1b_Ga=T,f=100,q=2,C=1,i=7,c=80,r=25,m=1;";
  EXPECT_EQ(cmds[0].substr(0, first.size()), first);
  EXPECT_EQ(cmds[0].substr(first.size()), b64.substr(0, 4096));
  EXPECT_EQ(cmds[1], "\x1b_Gm=1;" + b64.substr(4096, 4096));
  EXPECT_EQ(cmds[2], "\x1b_Gm=0;" + b64.substr(8192));
}

TEST(FrameEncode, SmallKittyImageIsOneCommand) {
  const std::vector<std::uint8_t> png = {1, 2, 3};
  // Zero or false placement fields leave their keys (C, i, c, r) out of the command altogether. An
  // image without bytes gives no command at all.
  EXPECT_EQ(kitty_image(png, KittyPlacement{0, 0, 0, false}), "\x1b_Ga=T,f=100,q=2,m=0;AQID\x1b\\");
  EXPECT_EQ(kitty_image({}, KittyPlacement{}), "");
}

}  // namespace
}  // namespace norbix

namespace norbix {
namespace {

// The bounding box of one colour on a page.
struct Extent {
  // The start values are an inside-out box that the first matching pixel replaces. If the colour
  // is absent, x2 stays -1, which is the test for "not found"; w() and h() mean nothing then.
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  int w() const { return x2 - x1 + 1; }
  int h() const { return y2 - y1 + 1; }
};

Extent extent_of(const PixelPage& page, int colour) {
  Extent e;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.at(x, y) != colour) continue;
      e.x1 = std::min(e.x1, x);
      e.y1 = std::min(e.y1, y);
      e.x2 = std::max(e.x2, x);
      e.y2 = std::max(e.y2, y);
    }
  }
  return e;
}

// A one-slice pie drawn as a chart of a monitor's page (4:3) in colour 12,
// and the page's last text row written in colour 14.
PixelPage pie_page(int height) {
  PixelPage page(640, height);
  ChartLayer layer(page);
  ChartEnv env;
  layer.chart_default(env, ChartType::kPie, ChartStyle::kPieNoPercent);
  env.legend.shown = false;
  // Leaves the last two text rows below the chart: for 350 rows y2 is 349 - 2 * 14 = 321, for 200
  // rows 199 - 2 * 8 = 183. The pie thus stays clear of the row that the picture cuts off.
  env.chart_window.y2 = height - 1 - 2 * (height / 25);
  ChartPalette palette = layer.get_palette();
  palette[1].colour = 12;
  layer.set_palette(palette);
  const std::vector<std::string> labels = {"All"};
  // A single value takes the full circle, so the extent of colour 12 is the pie's diameter both
  // ways.
  const std::vector<double> values = {1.0};
  const std::vector<std::int16_t> explode = {0};
  layer.chart_pie(env, labels, values, explode, 1);
  draw_text(page, 24, 0, "F10=Finished", 14);
  return page;
}

// Cell sizes of real terminals: xterm's default font and a 14-point one,
// kitty's, and a few shapes either side of the page's own.
TEST(FramePlacement, PiesStayRoundAndTheLastTextRowStaysOutOnEveryCellShape) {
  struct Case {
    int cell_w, cell_h;
  };
  const Case cases[] = {{6, 13}, {12, 23}, {12, 24}, {9, 20}, {10, 20}, {8, 16}, {8, 8}, {7, 30}};
  for (const int height : {350, 200}) {
    const PixelPage page = pie_page(height);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << height << " rows, cells " << c.cell_w << " x " << c.cell_h);
      const FramePlacement place = place_frame(page, c.cell_w, c.cell_h, 80, 25);
      EXPECT_EQ(place.width, 80 * c.cell_w);
      EXPECT_EQ(place.height, 24 * c.cell_h);
      // Of the 25 text rows 24 are kept, which is 336 of 350 pixel rows or 192 of 200.
      EXPECT_EQ(place.page_rows, height * 24 / 25);
      const PixelPage picture = frame_picture(page, place);
      ASSERT_EQ(picture.width(), place.width);
      ASSERT_EQ(picture.height(), place.height);
      const Extent pie = extent_of(picture, 12);
      // Guards the ratio below: a missing or tiny pie would make it meaningless or too coarse for
      // a tolerance of 0.02.
      ASSERT_GT(pie.h(), 20);
      EXPECT_NEAR(static_cast<double>(pie.w()) / pie.h(), 1.0, 0.02) << pie.w() << " x " << pie.h();
      // The key line is the terminal's text row, not part of the picture.
      EXPECT_EQ(extent_of(picture, 14).x2, -1);
      // The page fills the picture's width or its height, centred.
      EXPECT_TRUE(place.w == place.width || place.h == place.height);
      // The difference between the left and right margins. It may be 1, since an odd number of
      // spare pixels cannot be halved: 7 split into 3 and 4.
      EXPECT_LE(std::abs(2 * place.x + place.w - place.width), 1);
      EXPECT_LE(std::abs(2 * place.y + place.h - place.height), 1);
    }
  }
}

TEST(FramePlacement, TwoColourPagesGiveTwoColourPictures) {
  PixelPage page(640, 350, 2);
  page.fill_rect(0, 0, 639, 335, 15);
  const PixelPage picture = frame_picture(page, place_frame(page, 9, 20, 80, 25));
  // The colour count has to pass from the page through frame_picture() to the encoder, which picks
  // the PNG's bit depth by it.
  EXPECT_EQ(picture.colours(), 2);
  EXPECT_EQ(encode_png(picture)[24], 1) << "a PNG of one bit a pixel";
}

TEST(FramePlacement, APictureStaysWithinTheTerminalsLargest) {
  const PixelPage page = pie_page(350);
  // xterm with DejaVu Sans Mono 16: 13 x 27 cells, 1040 pixels across, and
  // a maxGraphicSize of 1000 x 1000 (the geometry now: 1000 x 675).
  const FramePlacement place = place_frame(page, 13, 27, 80, 25, 1000, 675);
  EXPECT_EQ(place.width, 1000);
  EXPECT_EQ(place.height, 24 * 27);
  EXPECT_LE(place.x + place.w, 1000);
  const FramePlacement tall = place_frame(page, 13, 27, 80, 25, 1000, 500);
  EXPECT_EQ(tall.height, 500);
  EXPECT_LE(tall.y + tall.h, 500);
  // No limit given: the cells.
  EXPECT_EQ(place_frame(page, 13, 27, 80, 25).width, 1040);
}

// The picture pixels that cover page pixel (x, y), any of them.
template <class Shows>
bool any_covering(const FramePlacement& place, const PixelPage& page, int x, int y, Shows shows) {
  const int W = page.width(), H = place.page_rows;
  // The low end is rounded down and the high end up, less one, so pixels covered only in part
  // count too. With 480 columns for 640, page column 1 spans 0.75 to 1.5 and gives picture columns
  // 0 and 1. Rows use page_rows, not the page's height, because the last text row is not in the
  // picture.
  const int x_lo = x * place.w / W, x_hi = ((x + 1) * place.w + W - 1) / W - 1;
  const int y_lo = y * place.h / H, y_hi = ((y + 1) * place.h + H - 1) / H - 1;
  for (int py = y_lo; py <= y_hi; ++py) {
    for (int px = x_lo; px <= x_hi; ++px) {
      if (shows(place.x + px, place.y + py)) return true;
    }
  }
  return false;
}

// Every pixel of every letter of a legend on the full-size page shows in
// the picture shrunk to xterm's default 6 x 13 cells: a picture pixel that
// covers it is not the background (it may be paler than the letter).
TEST(FramePlacement, ASmoothPictureLosesNoStrokeOfALetterAtSmallCells) {
  PixelPage page(640, 350);
  page.clear(0);
  const std::string legend = "(NO. 01)  SWIMMING - BREASTSTROKE  Range 0 to 50";
  for (std::size_t i = 0; i < legend.size(); ++i) {
    // The letters take rows 300 to 313, above row 336 where the picture ends, so every stroke
    // should be found in it.
    draw_glyph(page, 16 + static_cast<int>(i) * 8, 300, static_cast<std::uint8_t>(legend[i]), 14,
               15, -1);
  }
  struct Case {
    int cell_w, cell_h;
  };
  for (const Case c : {Case{6, 13}, Case{7, 14}, Case{9, 20}, Case{5, 10}}) {
    SCOPED_TRACE(testing::Message() << "cells " << c.cell_w << " x " << c.cell_h);
    const FramePlacement place = place_frame(page, c.cell_w, c.cell_h, 80, 25);
    const SmoothPicture picture = smooth_frame_picture(page, place);
    ASSERT_EQ(picture.width, place.width);
    ASSERT_EQ(picture.height, place.height);
    ASSERT_LE(picture.palette.size(), 256u);
    const PixelPage nearest = frame_picture(page, place);
    int lost = 0, dropped = 0;
    for (int y = 0; y < place.page_rows; ++y) {
      for (int x = 0; x < page.width(); ++x) {
        if (page.at(x, y) == 0) continue;
        const bool shows = any_covering(place, page, x, y, [&](int px, int py) {
          const Rgb v =
              picture.palette[picture.pixels[static_cast<std::size_t>(py) * picture.width + px]];
          // White adds up to 765, so a blend with about an eighth of the letter's brightness still
          // counts as shown.
          return v.r + v.g + v.b >= 3 * 30;
        });
        if (!shows) ++lost;
        if (!any_covering(place, page, x, y,
                          [&](int px, int py) { return nearest.at(px, py) != 0; })) {
          ++dropped;
        }
      }
    }
    EXPECT_EQ(lost, 0) << "letter pixels that show as background";
    // The nearest pixel loses strokes when the picture is smaller.
    if (c.cell_w * 80 < page.width()) {
      EXPECT_GT(dropped, 0);
    }
  }
}

TEST(FramePlacement, ASmoothPictureAtThePagesOwnSizeIsThePage) {
  const PixelPage page = pie_page(350);
  // Filled by hand so that one page pixel is one picture pixel. The comparison below uses the same
  // x and y on both sides, so it also relies on the offsets being 0.
  FramePlacement place;
  place.width = place.w = 640;
  place.page_rows = 336;
  place.height = place.h = 336;
  const SmoothPicture picture = smooth_frame_picture(page, place);
  ASSERT_EQ(picture.palette.size(), 16u) << "no blends";
  for (int y = 0; y < 336; ++y) {
    for (int x = 0; x < 640; ++x) {
      // With no blends added, the picture's indexes must be the EGA colour numbers themselves, not
      // merely lead to the same RGB.
      ASSERT_EQ(picture.pixels[static_cast<std::size_t>(y) * 640 + x], page.at(x, y));
    }
  }
  EXPECT_FALSE(encode_sixel(picture).empty());
  const std::vector<std::uint8_t> png = encode_png(picture);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
}

}  // namespace
}  // namespace norbix
