// Pixel pages turned into what a terminal shows: sixel, or PNG for the
// kitty graphics protocol (and for files).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/pixel_page.h"

namespace norbix {

// The page's colour indexes resampled to width x height (nearest pixel),
// row-major.  A size below 1 means the page's own; sizes are limited to
// 8192.
std::vector<std::uint8_t> scale_page(const PixelPage& page, int width = 0, int height = 0);

// A sixel image of the page scaled to width x height, with a palette of the
// 16 EGA colours: ESC P ... q, the sixel data, ESC \.  Empty when the encoder
// fails.
std::string encode_sixel(const PixelPage& page, int width = 0, int height = 0);

// PNG bytes of the page scaled to width x height: an indexed image of the
// 16 EGA colours at 4 bits a pixel, or of black and white at 1 bit for a
// two-colour page.  Empty on failure.
std::vector<std::uint8_t> encode_png(const PixelPage& page, int width = 0, int height = 0);

// Standard base64 with '=' padding.
std::string base64_encode(std::span<const std::uint8_t> bytes);

struct KittyPlacement {
  unsigned image_id = 0;  // 0: none given; otherwise a later image of the same id replaces it
  int columns = 0;        // cells the image is scaled to; 0 leaves the image's own size
  int rows = 0;
  bool keep_cursor = true;  // the cursor stays where it was instead of moving past the image
};

// The kitty graphics protocol commands that transmit a PNG and show it at
// the cursor: base64 in chunks of 4096 characters, ESC _ G <keys>;<chunk>
// ESC \, the first carrying the keys and m=1 on all but the last.  Replies
// from the terminal are suppressed (q=2), so that none arrive as keys.
// Empty for empty PNG data.
std::string kitty_image(std::span<const std::uint8_t> png, const KittyPlacement& place);

}  // namespace norbix
