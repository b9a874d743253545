// Video modes: the display the charts are drawn on.
//
// The window kit draws the menus in the text mode of the menus.  Setting a
// mode with set_video_mode gives the chart code a page of its own: an 80 x 25
// text page for the text modes (2, 3, 7), a pixel page for the graphics modes
// (640 x 350 or 640 x 200 or 320 x 200).  The page is what Display::key_get
// shows while it waits for a key; Kit::key_get always shows the kit's
// windows, redrawn in full after a page was shown.  So the chart code draws,
// reads its keys through the display, and the menus take the screen back as
// soon as they read a key through the kit.
//
// A graphics mode can be set only when its pixels can be shown: the terminal
// speaks sixel or the kitty graphics protocol, or frames are sent to image
// files.  Text modes: 3 needs a terminal with colours; 2 and 7 always work.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "screen/keys.h"
#include "screen/pixel_page.h"
#include "screen/screen.h"

namespace norbix {

struct VideoMode {
  int number = 0;
  bool graphics = false;
  int width = 0;  // pixels (text modes: 640 x 200, as the adapters had)
  int height = 0;
  int colours = 0;      // 16, 4, 2 (graphics); 16 or 2 (text)
  bool colour = false;  // false: monochrome / black and white
};

// The mode table; nullptr for a number that no adapter of the era had.
const VideoMode* find_video_mode(int number);

struct VideoConfig {
  int width = 0;  // pixels
  int height = 0;
  int text_cols = 80;
  int text_rows = 25;
  int colours = 16;
  int mode = 3;
};

class Display {
 public:
  virtual ~Display() = default;

  // Nonzero when the mode was set (its page cleared), 0 when it cannot be.
  virtual int set_video_mode(int mode) = 0;
  virtual VideoConfig get_video_config() const = 0;

  // Character output on the current page, in text and graphics modes alike
  // (graphics modes draw the characters into the pixels, 80 x 25).
  virtual void clear_screen() = 0;
  virtual void set_text_position(int row, int col) = 0;  // 0-based
  virtual void set_text_colour(int colour) = 0;          // 0..15
  virtual void out_text(std::string_view text) = 0;      // UTF-8 or CP437 bytes

  // The current page: pixels in a graphics mode (else nullptr), and the text
  // page of a text mode.
  virtual PixelPage* pixel_page() = 0;
  virtual const ScreenBuffer& text_page() const = 0;

  // Show the current page and wait for a key.
  virtual Key key_get() = 0;
};

}  // namespace norbix
