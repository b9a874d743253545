// A page of pixels in the 16 EGA colours, the picture of a graphics video
// mode (640 x 350 or 640 x 200).  Each pixel holds a colour index 0..15; the
// chart layer and the text of graphics modes draw into it, and the frame
// encoders turn it into sixel or PNG for the terminal.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace norbix {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The 16 EGA colours by index: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8 dark grey, 9..15 the bright ones, 15
// white.
extern const std::array<Rgb, 16> kEgaColours;

// The colours a page holds: all 16; the four of a 320-pixel colour mode
// (black, light cyan, light magenta, white); its four shades of grey
// (black, white, light grey, dark grey); or black and white.
enum class PageInks { kSixteen, kFourColours, kFourShades, kTwo };

class PixelPage {
 public:
  // colours is 16 or 2 (anything else is 16).  A two-colour page (the
  // monochrome modes) keeps only 0 and 15: every other colour is stored as
  // 15, so a drawing made for 16 colours stays visible.  A width or height
  // below 1 is taken as 1.
  PixelPage(int width, int height, int colours = 16);
  // A four-colour page stores every colour but black as the nearest of its
  // three others (by colour, or for the shades by brightness), so that a
  // drawing made for 16 colours stays visible in them.
  PixelPage(int width, int height, PageInks inks);

  int width() const { return width_; }
  int height() const { return height_; }
  int colours() const { return static_cast<int>(ink_colours().size()); }  // 16, 4 or 2
  PageInks inks() const { return inks_; }
  // The colours the page holds, black first, then in the order a chart
  // gives them to its series (brightest first for the shades).
  std::span<const std::uint8_t> ink_colours() const;

  // The colour a drawing in colour c leaves on this page: c folded into
  // 0..15 (c & 15), then into the page's own colours.
  std::uint8_t fold(int colour) const;

  // Pixels outside the page read as 0 and ignore writes.
  std::uint8_t at(int x, int y) const;
  void set(int x, int y, int colour);
  void clear(int colour = 0);
  // Inclusive corners, clipped to the page; nothing when x2 < x1 or y2 < y1.
  void fill_rect(int x1, int y1, int x2, int y2, int colour);

  // Row-major indexes, width() * height() of them.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  friend bool operator==(const PixelPage&, const PixelPage&) = default;

 private:
  int width_;
  int height_;
  PageInks inks_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace norbix
