/*
 * Resamples a page of colour indexes and encodes the result as a sixel string or PNG bytes, with a
 * further step that wraps PNG bytes in terminal escape commands. Both encoders settle the size
 * first, then take one index per pixel from scale_page and look the colours up in kEgaColours. The
 * libraries hand their output back piece by piece through the two append callbacks, which add to a
 * buffer owned by the calling function. kitty_image takes finished PNG bytes and passes them
 * through base64_encode before cutting them up. Failures come back as empty results.
 */
#include "platform/frame_encode.h"

#include <cairo.h>
#include <sixel.h>

#include <algorithm>
#include <cstdio>

namespace norbix {
namespace {

// Limits the index buffer, at one byte a pixel, to 8192 x 8192 = 67,108,864 bytes.
constexpr int kMaxSide = 8192;

// Width and height are settled separately, so giving only one of them stretches the picture.
// Running it again on its own result changes nothing, which lets the encoders call it before
// scale_page does.
void frame_size(const PixelPage& page, int* width, int* height) {
  if (*width < 1) *width = page.width();
  if (*height < 1) *height = page.height();
  *width = std::min(*width, kMaxSide);
  *height = std::min(*height, kMaxSide);
}

// `priv` is the string given to sixel_output_new; it must outlive the encoding.
int append_sixel(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return size;
}

cairo_status_t append_png(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Column sources are worked out once and reused for every row. Halving a 640-wide page to 320 maps
// x = 1 to 1 * 640 / 320 = 2; doubling it to 1280 maps x = 0 and 1 both to 0.
std::vector<std::uint8_t> scale_page(const PixelPage& page, int width, int height) {
  frame_size(page, &width, &height);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<int> src_x(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    // Multiplying before dividing keeps the precision, and the result stays below page.width()
    // because x < width.
    src_x[x] = static_cast<int>((static_cast<long long>(x) * page.width()) / width);
  }
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>((static_cast<long long>(y) * page.height()) / height);
    std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) row[x] = page.at(src_x[x], sy);
  }
  return out;
}

std::string encode_sixel(const PixelPage& page, int width, int height) {
  // The size is needed here too, since sixel_encode must be told the real dimensions of the
  // buffer.
  frame_size(page, &width, &height);
  std::vector<std::uint8_t> pixels = scale_page(page, width, height);
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&output, append_sixel, &out, nullptr))) return {};
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    // The output object already exists at this point, so it has to be released before leaving.
    sixel_output_unref(output);
    return {};
  }
  // Charts are mostly long runs of one colour; the smallest encoding keeps
  // a frame near 10..25 KB, which a terminal takes in at once.
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
  unsigned char palette[16 * 3];
  for (int i = 0; i < 16; ++i) {
    palette[i * 3] = kEgaColours[i].r;
    palette[i * 3 + 1] = kEgaColours[i].g;
    palette[i * 3 + 2] = kEgaColours[i].b;
  }
  sixel_dither_set_palette(dither, palette);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  const SIXELSTATUS status = sixel_encode(pixels.data(), width, height, 8, dither, output);
  sixel_dither_unref(dither);
  sixel_output_unref(output);
  // Pieces may already have been appended when encoding fails, so the partial string is dropped.
  if (SIXEL_FAILED(status)) return {};
  return out;
}

std::vector<std::uint8_t> encode_png(const PixelPage& page, int width, int height) {
  frame_size(page, &width, &height);
  const std::vector<std::uint8_t> pixels = scale_page(page, width, height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<std::uint8_t> out;
  if (data != nullptr) {
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
      // Rows are found by cairo's stride, in bytes, which may be larger than width * 4.
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        const Rgb& c = kEgaColours[pixels[static_cast<std::size_t>(y) * width + x] & 15];
        // An RGB24 pixel is a native-endian 32-bit word with red in bits 16-23, green in 8-15 and
        // blue in 0-7.
        row[x] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      }
    }
    // Cairo must be told that the pixels were changed behind its back before it reads them.
    cairo_surface_mark_dirty(surface);
    if (cairo_surface_write_to_png_stream(surface, append_png, &out) != CAIRO_STATUS_SUCCESS) {
      out.clear();
    }
  }
  cairo_surface_destroy(surface);
  return out;
}

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits. One left-over byte 0x4D gives the indexes 19 and 16,
    // so "TQ==".
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string kitty_image(std::span<const std::uint8_t> png, const KittyPlacement& place) {
  if (png.empty()) return {};
  // A multiple of 4, so each chunk but the last holds whole base64 groups. A payload of 10000
  // characters goes out as 4096, 4096 and 1808, flagged m=1, m=1, m=0.
  constexpr std::size_t kChunk = 4096;
  const std::string payload = base64_encode(png);
  std::string out;
  for (std::size_t pos = 0; pos < payload.size(); pos += kChunk) {
    const bool more = pos + kChunk < payload.size();
    out += "\x1b_G";
    if (pos == 0) {
      char keys[128];
      std::snprintf(keys, sizeof keys, "a=T,f=100,q=2%s", place.keep_cursor ? ",C=1" : "");
      out += keys;
      if (place.image_id != 0) {
        std::snprintf(keys, sizeof keys, ",i=%u", place.image_id);
        out += keys;
      }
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
