/*
 * Turns a page of palette-indexed pixels into bytes a terminal or an image file can take: sixel
 * text, PNG data, or PNG data wrapped in kitty graphics escapes. Two paths lead there. The plain
 * one samples the nearest source pixel and keeps the 16 EGA indexes; the smooth one averages the
 * source pixels under each destination pixel and builds a palette of EGA colours and blends. For a
 * terminal, place_frame works out the box first, and frame_picture or smooth_frame_picture then
 * draws the page into it. The encoders report failure as an empty result, not as an error of their
 * own.
 */
#include "graphics/frame_encode.h"

#include <png.h>
#include <sixel.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace norbix {
namespace {

// Bounds both sides of a frame, so that width times height (at most 67,108,864) still fits an int.
constexpr int kMaxSide = 8192;

// Settles a requested size in place: a side below 1 means the page's own, and the limit is applied
// after that, so a large page is capped too. Running it twice changes nothing.
void frame_size(const PixelPage& page, int* width, int* height) {
  if (*width < 1) *width = page.width();
  if (*height < 1) *height = page.height();
  *width = std::min(*width, kMaxSide);
  *height = std::min(*height, kMaxSide);
}

// The write callback for libsixel, which may call it many times for one image. priv is the string
// given to sixel_output_new and must outlive the output object.
int append_sixel(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return size;
}

// Which source column each column of a frame width pixels wide shows.
std::vector<int> source_columns(const PixelPage& page, int width) {
  std::vector<int> src_x(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    // From 640 columns to 320, column 319 shows source column 638. As x stays below width, the
    // result stays below the page's width; the product is taken in 64 bits so it cannot overflow.
    src_x[static_cast<std::size_t>(x)] =
        static_cast<int>((static_cast<long long>(x) * page.width()) / width);
  }
  return src_x;
}

// The same mapping as for columns: with 350 rows shown on 700, frame rows 0 and 1 both give source
// row 0.
int source_row(const PixelPage& page, int y, int height) {
  return static_cast<int>((static_cast<long long>(y) * page.height()) / height);
}

// Row y of the page scaled to width x height.
void scaled_row(const PixelPage& page, const std::vector<int>& src_x, int y, int height,
                std::uint8_t* out) {
  const std::uint8_t* src =
      page.pixels().data() + static_cast<std::size_t>(source_row(page, y, height)) *
                                 static_cast<std::size_t>(page.width());
  // With equal widths the column map is the identity, so the row can be copied whole.
  if (static_cast<int>(src_x.size()) == page.width()) {
    std::copy_n(src, src_x.size(), out);
    return;
  }
  for (std::size_t x = 0; x < src_x.size(); ++x) out[x] = src[src_x[x]];
}

// Reaches append_png through libpng's untyped io pointer, so it has to live until the last write.
struct PngSink {
  std::vector<std::uint8_t>* out;
};

void append_png(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  bool kept = true;
  // A C++ exception must not unwind through libpng's C frames. It becomes a flag here and then a
  // libpng error, which jumps to the setjmp of the writing function.
  try {
    sink->out->insert(sink->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    kept = false;
  }
  // Outside the handler: png_error does not return.
  if (!kept) png_error(png, "out of memory");
}

// Memory needs no flushing, but the function must exist: given a null pointer, libpng falls back
// to its own flush, which treats the io pointer as a FILE.
void flush_png(png_structp) {}

// libpng reports errors by a long jump back here, so nothing between the
// setjmp and the end may need a destructor: the caller owns every buffer.
bool write_png(png_structp png, png_infop info, const PixelPage& page, int width, int height,
               const std::vector<int>& src_x, std::uint8_t* scaled, std::uint8_t* packed) {
  // Returns 0 when first called and nonzero after a libpng error, so any failure below ends up
  // here as false.
  if (setjmp(png_jmpbuf(png))) return false;
  // A two-colour page needs a bit a pixel; the 16 colours take four.
  const bool mono = page.colours() == 2;
  const int depth = mono ? 1 : 4;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  const int colours = mono ? 2 : 16;
  for (int i = 0; i < colours; ++i) {
    // On a two-colour page, index 1 takes EGA entry 15 and index 0 takes entry 0.
    const Rgb& c = kEgaColours[mono ? i * 15 : i];
    palette[i] = png_color{c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, palette, colours);
  // Charts are long runs of one colour, which a fast deflate level packs
  // nearly as tightly as the best one in a tenth of the time; a row filter
  // only adds work to such rows.
  png_set_compression_level(png, 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // Size, palette, compression and filter have to be set before this call and the rows written
  // after it.
  png_write_info(png, info);
  const int per_byte = 8 / depth;
  for (int y = 0; y < height; ++y) {
    scaled_row(page, src_x, y, height, scaled);
    for (int x = 0; x < width; x += per_byte) {
      unsigned byte = 0;
      // Packs the leftmost pixel into the highest bits, as PNG wants. At four bits, the pixels 1 2
      // 3 4 5 become 0x12 0x34 0x50: places past the right edge shift in as zeros.
      for (int i = 0; i < per_byte; ++i) {
        byte <<= depth;
        if (x + i < width) byte |= mono ? (scaled[x + i] != 0) : (scaled[x + i] & 15u);
      }
      packed[x / per_byte] = static_cast<std::uint8_t>(byte);
    }
    png_write_row(png, packed);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// The result holds one palette index a byte, row after row without padding, at the size frame_size
// settles on.
std::vector<std::uint8_t> scale_page(const PixelPage& page, int width, int height) {
  frame_size(page, &width, &height);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const std::vector<int> src_x = source_columns(page, width);
  for (int y = 0; y < height; ++y) {
    scaled_row(page, src_x, y, height, out.data() + static_cast<std::size_t>(y) * width);
  }
  return out;
}

std::string encode_sixel(const PixelPage& page, int width, int height) {
  // The size is settled here as well as in scale_page, because sixel_encode needs the final
  // numbers too.
  frame_size(page, &width, &height);
  std::vector<std::uint8_t> pixels = scale_page(page, width, height);
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, append_sixel, &out, nullptr))) return {};
  // From here on, each way out has to release what was created before it.
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  // Charts are mostly long runs of one colour; the smallest encoding keeps
  // a frame near 10..25 KB, which a terminal takes in at once.
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
  unsigned char palette[16 * 3];
  // The palette keeps the order of the EGA table, because the pixel bytes are indexes into it.
  for (int i = 0; i < 16; ++i) {
    palette[i * 3] = kEgaColours[i].r;
    palette[i * 3 + 1] = kEgaColours[i].g;
    palette[i * 3 + 2] = kEgaColours[i].b;
  }
  sixel_dither_set_palette(dither, palette);
  // Declares the pixels to be palette indexes already, so libsixel does not read them as RGB.
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  const SIXELSTATUS status = sixel_encode(pixels.data(), width, height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  // Part of an image may already be in out, so a failed encode returns an empty string instead.
  if (SIXEL_FAILED(status)) return {};
  return out;
}

std::vector<std::uint8_t> encode_png(const PixelPage& page, int width, int height) {
  frame_size(page, &width, &height);
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  const std::vector<int> src_x = source_columns(page, width);
  // The row buffers belong to this function and not to write_png, so a long jump out of libpng
  // skips no destructor.
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width));
  // Sized for two pixels a byte, which also covers the one-bit case: a width of 641 gives 321
  // bytes, where one bit a pixel needs 81.
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(width + 1) / 2);
  // A frame is about 10..20 KB.
  out.reserve(32 * 1024);
  PngSink sink{&out};
  png_set_write_fn(png, &sink, append_png, flush_png);
  const bool done = write_png(png, info, page, width, height, src_x, scaled.data(), packed.data());
  png_destroy_write_struct(&png, &info);
  // Drops a half-written file, so the caller gets a whole PNG or nothing.
  if (!done) out.clear();
  return out;
}

// Finds the largest centred box of the page's shape in the terminal area. A 640 x 350 page on 80 x
// 25 cells of 8 x 16 has 640 x 384 pixels to use; its aspect is 1.389, so the box is 533 x 384 at
// x = 53, y = 0.
FramePlacement place_frame(const PixelPage& page, int cell_width, int cell_height, int cols,
                           int rows, int max_width, int max_height) {
  // The monitor showed every page as 4:3, whatever its pixel count.
  constexpr double kPageAspect = 4.0 / 3.0;
  constexpr int kPageTextRows = 25;
  // One terminal row is left out of the picture's height below, so at least two are needed for any
  // height to remain.
  rows = std::max(rows, 2);
  FramePlacement p;
  p.width = std::clamp(std::max(cell_width, 1) * std::max(cols, 1), 1, kMaxSide);
  p.height = std::clamp(std::max(cell_height, 1) * (rows - 1), 1, kMaxSide);
  // A limit of 0 or less means no limit.
  if (max_width > 0) p.width = std::min(p.width, max_width);
  if (max_height > 0) p.height = std::min(p.height, max_height);
  const int text_row = page.height() / kPageTextRows;
  // The last of the page's 25 text rows is left out: 350 rows become 336, and 200 become 192.
  p.page_rows = std::max(1, page.height() - text_row);
  // The full page is 4:3, so with fewer rows at the same width the picture is a little wider: 4/3
  // * 350/336 = 1.389.
  const double aspect = kPageAspect * page.height() / p.page_rows;
  // When the area is wider than the picture, height is the limit and the spare room is at the
  // sides; otherwise it is above and below.
  if (p.width > p.height * aspect) {
    p.h = p.height;
    p.w = std::clamp(static_cast<int>(std::lround(p.height * aspect)), 1, p.width);
  } else {
    p.w = p.width;
    p.h = std::clamp(static_cast<int>(std::lround(p.width / aspect)), 1, p.height);
  }
  // Integer division puts an odd spare pixel on the right or at the bottom: 107 spare columns
  // split into 53 and 54.
  p.x = (p.width - p.w) / 2;
  p.y = (p.height - p.h) / 2;
  return p;
}

PixelPage frame_picture(const PixelPage& page, const FramePlacement& place) {
  PixelPage out(place.width, place.height, page.inks());
  // Must come before the vector below, where a negative width would turn into a huge size.
  if (place.w < 1 || place.h < 1 || place.page_rows < 1) return out;
  std::vector<int> src_x(static_cast<std::size_t>(place.w));
  for (int x = 0; x < place.w; ++x) {
    src_x[static_cast<std::size_t>(x)] =
        static_cast<int>((static_cast<long long>(x) * page.width()) / place.w);
  }
  for (int y = 0; y < place.h; ++y) {
    // Scales from page_rows and not from the page's height, so the text row place_frame left out
    // is never sampled. With 336 rows on 384, the last row reads source row 335.
    const int sy = static_cast<int>((static_cast<long long>(y) * place.page_rows) / place.h);
    for (int x = 0; x < place.w; ++x) {
      out.set(place.x + x, place.y + y, page.at(src_x[static_cast<std::size_t>(x)], sy));
    }
  }
  return out;
}

namespace {

// The source pixels a destination pixel covers along one axis, and how
// much of each: destination pixel d of n spans [d * src / n, (d + 1) * src
// / n) of the source's src pixels.
struct Tap {
  int from = 0;                 // first source pixel
  std::vector<double> weights;  // of it and the ones after it; they add up to 1
};

// Three source pixels on two destinations: the first spans 0 to 1.5 and gets weights 1 and 0.5,
// scaled to 2/3 and 1/3; the second starts at pixel 1 with 1/3 and 2/3. When enlarging, a
// destination pixel inside one source pixel gets a single weight of 1.
std::vector<Tap> area_taps(int src, int n) {
  std::vector<Tap> taps(static_cast<std::size_t>(n));
  const double scale = static_cast<double>(src) / n;
  for (int d = 0; d < n; ++d) {
    const double a = d * scale;
    const double b = (d + 1) * scale;
    Tap& t = taps[static_cast<std::size_t>(d)];
    // The bounds here and on last keep rounding in the doubles from naming a pixel past the end.
    t.from = std::min(static_cast<int>(a), src - 1);
    const int last = std::min(static_cast<int>(std::ceil(b)) - 1, src - 1);
    double sum = 0;
    for (int s = t.from; s <= std::max(last, t.from); ++s) {
      const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
      // An overlap that is not positive is still stored, as 0, because a weight's position tells
      // which pixel it belongs to.
      t.weights.push_back(w > 0 ? w : 0);
      sum += w > 0 ? w : 0;
    }
    if (sum <= 0) {
      t.weights.assign(1, 1.0);
    } else {
      for (double& w : t.weights) w /= sum;
    }
  }
  return taps;
}

// Five bits of each channel make a 15-bit key, so (170, 85, 0) gives 21, 10, 0 and the key 21824.
// Colours that differ only in the low three bits share a key.
int colour_key(Rgb c) {
  return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
}

// A squared distance, with green counting most and blue least. Its maximum, 9 * 255 * 255 =
// 585225, fits an int.
int distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

}  // namespace

// Resamples in two passes, counts the blended colours, gives palette entries to the commonest and
// maps the pixels to indexes. Pixels that come out as an exact EGA colour keep that colour's
// index.
SmoothPicture smooth_frame_picture(const PixelPage& page, const FramePlacement& place,
                                   int max_colours) {
  // Below 16 the EGA colours would not fit, and above 256 an index would not fit a byte.
  max_colours = std::clamp(max_colours, 16, 256);
  SmoothPicture out;
  out.width = std::max(place.width, 1);
  out.height = std::max(place.height, 1);
  out.palette.assign(kEgaColours.begin(), kEgaColours.end());
  // Whatever the box does not cover stays at index 0, the first EGA colour.
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  if (place.w < 1 || place.h < 1 || place.page_rows < 1) return out;
  const int rows = std::min(place.page_rows, page.height());
  // A source pixel's share is its column weight times its row weight, so the axes can be handled
  // separately, with one set of taps for each.
  const std::vector<Tap> tx = area_taps(page.width(), place.w);
  const std::vector<Tap> ty = area_taps(rows, place.h);
  // Across first: each source row resampled to the box's width.
  const std::size_t w = static_cast<std::size_t>(place.w);
  // Kept as floats so that colours are rounded once, after the second pass.
  std::vector<float> across(static_cast<std::size_t>(rows) * w * 3);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* src = page.pixels().data() + static_cast<std::size_t>(y) * page.width();
    float* row = across.data() + static_cast<std::size_t>(y) * w * 3;
    for (std::size_t x = 0; x < w; ++x) {
      const Tap& t = tx[x];
      float r = 0, g = 0, b = 0;
      for (std::size_t i = 0; i < t.weights.size(); ++i) {
        const Rgb& c = kEgaColours[src[t.from + static_cast<int>(i)] & 15];
        const float k = static_cast<float>(t.weights[i]);
        r += k * static_cast<float>(c.r);
        g += k * static_cast<float>(c.g);
        b += k * static_cast<float>(c.b);
      }
      row[x * 3] = r;
      row[x * 3 + 1] = g;
      row[x * 3 + 2] = b;
    }
  }
  // Then down, into colours.
  std::vector<Rgb> rgb(w * static_cast<std::size_t>(place.h));
  for (int y = 0; y < place.h; ++y) {
    const Tap& t = ty[static_cast<std::size_t>(y)];
    for (std::size_t x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0;
      for (std::size_t i = 0; i < t.weights.size(); ++i) {
        const float* px = across.data() + (static_cast<std::size_t>(t.from) + i) * w * 3 + x * 3;
        const float k = static_cast<float>(t.weights[i]);
        r += k * px[0];
        g += k * px[1];
        b += k * px[2];
      }
      // Rounding to nearest matters: float weights may sum to slightly under 1, and a flat area
      // must return to its exact EGA value for ega_index to find it.
      const auto u8 = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      };
      rgb[static_cast<std::size_t>(y) * w + x] = Rgb{u8(r), u8(g), u8(b)};
    }
  }
  // The palette: the EGA colours, then the commonest blends.
  constexpr int kKeys = 1 << 15;
  std::vector<int> slot(kKeys, -1);  // palette index of a blend's key
  // -2 marks a key an EGA colour already falls in, and -1 a free one. Blends with a marked key get
  // no entry of their own and go to the nearest colour later.
  for (int i = 0; i < 16; ++i) slot[static_cast<std::size_t>(colour_key(kEgaColours[i]))] = -2;
  const auto ega_index = [](Rgb c) {
    for (int i = 0; i < 16; ++i) {
      const Rgb& e = kEgaColours[i];
      if (e.r == c.r && e.g == c.g && e.b == c.b) return i;
    }
    return -1;
  };
  std::vector<int> count(kKeys, 0);
  for (const Rgb& c : rgb) {
    // Exact EGA colours are not counted, as they have their entries already.
    if (ega_index(c) < 0) ++count[static_cast<std::size_t>(colour_key(c))];
  }
  std::vector<int> keys;
  for (int k = 0; k < kKeys; ++k) {
    if (count[static_cast<std::size_t>(k)] > 0 && slot[static_cast<std::size_t>(k)] == -1)
      keys.push_back(k);
  }
  const std::size_t room = static_cast<std::size_t>(max_colours - 16);
  if (keys.size() > room) {
    // Only the commonest keys need to be in front, so the rest are left unsorted and cut off. With
    // max_colours at 256, 240 blends are kept.
    std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(room), keys.end(),
                      [&](int a, int b) {
                        return count[static_cast<std::size_t>(a)] >
                               count[static_cast<std::size_t>(b)];
                      });
    keys.resize(room);
  }
  for (const int k : keys) {
    slot[static_cast<std::size_t>(k)] = static_cast<int>(out.palette.size());
    // Each blend is shown by the middle of its key's range: a channel key of 21 covers 168 to 175
    // and becomes 172.
    out.palette.push_back(Rgb{static_cast<std::uint8_t>(((k >> 10) & 31) * 8 + 4),
                              static_cast<std::uint8_t>(((k >> 5) & 31) * 8 + 4),
                              static_cast<std::uint8_t>((k & 31) * 8 + 4)});
  }
  const auto nearest = [&](Rgb c) {
    int best = 0, best_d = distance(c, out.palette[0]);
    for (std::size_t i = 1; i < out.palette.size(); ++i) {
      const int d = distance(c, out.palette[i]);
      // On equal distance the earlier entry wins, so an EGA colour is preferred to a blend.
      if (d < best_d) {
        best_d = d;
        best = static_cast<int>(i);
      }
    }
    return best;
  };
  for (int y = 0; y < place.h; ++y) {
    for (int x = 0; x < place.w; ++x) {
      const Rgb c = rgb[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
      int index = ega_index(c);
      if (index < 0) {
        // A reference, so the nearest entry found is written back to the table. The first pixel
        // met with a key thus decides for the later ones, and the palette is searched at most once
        // a key.
        int& s = slot[static_cast<std::size_t>(colour_key(c))];
        if (s < 0) s = nearest(c);  // cached: the same key maps the same way
        index = s;
      }
      // The box has to lie within the picture, as it does when it comes from place_frame.
      out.pixels[static_cast<std::size_t>(place.y + y) * static_cast<std::size_t>(out.width) +
                 static_cast<std::size_t>(place.x + x)] = static_cast<std::uint8_t>(index);
    }
  }
  return out;
}

// Pixels are expected to be width times height bytes, each below the palette's size; only the
// dimensions and the number of colours are checked here.
std::string encode_sixel(const SmoothPicture& picture) {
  const int colours = static_cast<int>(picture.palette.size());
  if (picture.width < 1 || picture.height < 1 || colours < 1 || colours > 256) return {};
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, append_sixel, &out, nullptr))) return {};
  if (SIXEL_FAILED(sixel_dither_new(&dither, colours, nullptr))) {
    sixel_output_unref(output);
    return {};
  }
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
  std::vector<unsigned char> palette(static_cast<std::size_t>(colours) * 3);
  for (int i = 0; i < colours; ++i) {
    palette[static_cast<std::size_t>(i) * 3] = picture.palette[static_cast<std::size_t>(i)].r;
    palette[static_cast<std::size_t>(i) * 3 + 1] = picture.palette[static_cast<std::size_t>(i)].g;
    palette[static_cast<std::size_t>(i) * 3 + 2] = picture.palette[static_cast<std::size_t>(i)].b;
  }
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  // A copy, because sixel_encode takes a pointer it may write through and the picture is const.
  std::vector<std::uint8_t> pixels = picture.pixels;
  const SIXELSTATUS status =
      sixel_encode(pixels.data(), picture.width, picture.height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  if (SIXEL_FAILED(status)) return {};
  return out;
}

namespace {

// Uses eight bits a pixel whatever the palette's size, so a row of the picture is a PNG row as it
// stands and needs no packing buffer. As in write_png, no local here may need a destructor.
bool write_smooth_png(png_structp png, png_infop info, const SmoothPicture& picture) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  const int colours = static_cast<int>(picture.palette.size());
  // Relies on encode_png having refused more than 256 colours, the size of the array above.
  for (int i = 0; i < colours; ++i) {
    const Rgb& c = picture.palette[static_cast<std::size_t>(i)];
    palette[i] = png_color{c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, palette, colours);
  png_set_compression_level(png, 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(picture.pixels.data() +
                                             static_cast<std::size_t>(y) * picture.width));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const SmoothPicture& picture) {
  std::vector<std::uint8_t> out;
  const int colours = static_cast<int>(picture.palette.size());
  // Checked before any libpng object exists, so there is nothing to release on this way out.
  if (picture.width < 1 || picture.height < 1 || colours < 1 || colours > 256) return out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  out.reserve(64 * 1024);
  PngSink sink{&out};
  png_set_write_fn(png, &sink, append_png, flush_png);
  const bool done = write_smooth_png(png, info, picture);
  png_destroy_write_struct(&png, &info);
  if (!done) out.clear();
  return out;
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes, or a last group of fewer, give four characters: 4 bytes make 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  // One or two bytes left over are padded to a full group: 0x4D gives "TQ==", and 0x4D 0x61 gives
  // "TWE=".
  if (rest > 0) {
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Sends the PNG as a series of escape sequences, the form the kitty protocol asks for with large
// data. A 10,000-byte PNG makes 13,336 base64 characters and so four sequences, the first three
// with m=1 and the last with m=0.
std::string kitty_image(std::span<const std::uint8_t> png, const KittyPlacement& place) {
  if (png.empty()) return {};
  // A multiple of 4, so no group of base64 characters is split between two sequences.
  constexpr std::size_t kChunk = 4096;
  const std::string payload = base64_encode(png);
  std::string out;
  for (std::size_t pos = 0; pos < payload.size(); pos += kChunk) {
    const bool more = pos + kChunk < payload.size();
    out += "\x1b_G";
    // Only the first sequence describes the image; the later ones carry just m and more data.
    if (pos == 0) {
      char keys[128];
      // Transmit and display at once (a=T), PNG data (f=100), no replies from the terminal (q=2),
      // which would otherwise arrive as input; C=1 leaves the cursor where it is.
      std::snprintf(keys, sizeof keys, "a=T,f=100,q=2%s", place.keep_cursor ? ",C=1" : "");
      out += keys;
      if (place.image_id != 0) {
        std::snprintf(keys, sizeof keys, ",i=%u", place.image_id);
        out += keys;
      }
      // Both sizes are needed to scale the image to a block of cells; without them the terminal
      // shows it at its pixel size.
      if (place.columns > 0 && place.rows > 0) {
        std::snprintf(keys, sizeof keys, ",c=%d,r=%d", place.columns, place.rows);
        out += keys;
      }
      out += ',';
    }
    out += more ? "m=1;" : "m=0;";
    out.append(payload, pos, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace norbix
