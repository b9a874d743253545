// Pixel pages turned into what a terminal shows: sixel, or PNG for the
// kitty graphics protocol (and for files).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/pixel_page.h"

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

// Where a page goes on a terminal of cols x rows cells of cell_width x
// cell_height pixels.  The picture covers every row but the last, which
// stays text: a sixel terminal may not show a picture's last text row
// (xterm draws one 6-pixel band into it and no more), and the key line
// under a chart must be readable everywhere.  Inside the picture the
// page's rows above its last text row keep the shape the monitor gave the
// whole page (4:3), so that circles stay round; the rest of the picture
// is black, the page centred in it.
struct FramePlacement {
  int width = 0;      // the picture in pixels: cols * cell_width
  int height = 0;     // (rows - 1) * cell_height
  int page_rows = 0;  // rows of the page shown: all above its last text row
  int x = 0;          // where they go inside the picture, and their size
  int y = 0;
  int w = 0;
  int h = 0;
};

// Cell sizes below 1 count as 1; the picture is limited to 8192 pixels a
// side, and to max_width x max_height when those are above 0 (the largest
// picture the terminal shows): it is then smaller than the cells, which
// stay black beyond it, and the page is fitted into it.  Rows below 2 are
// taken as 2.
FramePlacement place_frame(const PixelPage& page, int cell_width, int cell_height, int cols,
                           int rows, int max_width = 0, int max_height = 0);

// The picture of place_frame: the page's shown rows scaled (nearest pixel)
// into the box, black around them; a two-colour page gives a two-colour
// picture.
PixelPage frame_picture(const PixelPage& page, const FramePlacement& place);

// A frame's picture in more colours than a page has: the page's shown rows
// resampled into the box with an area filter, each pixel the average of
// the page pixels it covers, so that a one-pixel stroke of a letter shrunk
// to two thirds of a pixel shows as a paler stroke instead of vanishing (as
// it does when the nearest pixel is picked).  The palette holds the 16 EGA
// colours first, then the most common of the blends, as many as
// max_colours allows (16..256; a sixel terminal says how many colour
// registers it has); every other blend takes the nearest palette colour.
// At the page's own size it is the page itself.
struct SmoothPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;  // palette indexes, row-major
};
SmoothPicture smooth_frame_picture(const PixelPage& page, const FramePlacement& place,
                                   int max_colours = 256);

// A sixel image, and PNG bytes (8-bit palette), of a smooth picture; empty
// on failure.
std::string encode_sixel(const SmoothPicture& picture);
std::vector<std::uint8_t> encode_png(const SmoothPicture& picture);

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
