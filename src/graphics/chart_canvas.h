// Inside the chart layer: one drawing pass, with the layer's rules for
// colours, fills, dashes and text.  Not for use outside the chart files.
//
// On a pixel page the pass writes the page's colour indexes itself: boxes,
// lines along the axes and the bitmap text pixel by pixel, and other shapes
// (sloping lines, pie slices) through a coverage mask that Cairo rasterises
// without antialiasing.  So only the EGA colours asked for are produced, and
// a pass costs what it draws, not a copy of the page.  On a file it draws
// smoothly on the file's Cairo context, already scaled to the design's
// pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/chart_palette.h"
#include "screen/pixel_page.h"

namespace norbix::chart_detail {

// Inclusive pixel corners.
struct Box {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;
  int w() const { return x2 - x1 + 1; }
  int h() const { return y2 - y1 + 1; }
  bool empty() const { return x2 < x1 || y2 < y1; }
};

class SvgDocument;

struct FileTarget {
  cairo_t* cr = nullptr;
  int width = 640;  // design pixels
  int height = 350;
  // For an SVG file, the document drawn into (cr then only builds paths
  // and measures text, in the design's pixels).
  SvgDocument* svg = nullptr;
};

// Height of a text line of the layer: 8 pixel rows of characters.
inline constexpr int kCharHeight = 8;

class Canvas {
 public:
  Canvas(PixelPage& page, double display_aspect);
  Canvas(FileTarget& file, double display_aspect);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // True on a pixel page (exact pixels, bitmap font).
  bool exact() const { return page_ != nullptr; }

  // How many pixels of height make one of width on screen (ry / rx of a
  // circle).
  double circle_ratio() const { return circle_ratio_; }

  // The colour a drawing in c gives on this target.
  int colour(int c) const { return page_ ? page_->fold(c) : (c & 15); }

  void fill_box(const Box& b, int c);
  void fill_box(const Box& b, int c, const FillMask& mask, int background);
  // The box's outline on its edge pixels, in a dash pattern.
  void frame_box(const Box& b, int c, std::uint16_t style);
  // A line through the centres of pixels (x0, y0) and (x1, y1).
  void line(double x0, double y0, double x1, double y1, int c, std::uint16_t style);

  // Text in cells 8 pixels high, top-left corner at (x, y).
  void text(int x, int y, std::string_view cp437, int c);
  // Text turned to read upwards; (x, y) is the top-left of its bounds,
  // kCharHeight wide and text_width(text) high.
  void text_up(int x, int y, std::string_view cp437, int c);
  int text_width(std::string_view cp437) const;
  // One character centred on the pixel (x, y), for plot marks.
  void mark(double x, double y, std::uint8_t ch, int c);

  // Shapes other than boxes, lines and text: the caller builds a path on
  // shape() (a fresh path, in target pixels, with no transformation left in
  // place when it is filled or stroked), then fills it and may stroke it.
  // stroke_shape uses the path up, and so does fill_shape unless keep_path.
  cairo_t* shape();
  void fill_shape(int c, const FillMask& mask, int background, bool keep_path);
  // A line 1 pixel wide along the path, without dashes.
  void stroke_shape(int c);

  // Drawing is limited to the box (within the target) until the next clip
  // or unclip.
  void clip(const Box& b);
  void unclip();

 private:
  // Cairo's source: a colour, or a fill of mask in colour over background.
  void use_colour(int c);
  void use_fill(int c, const FillMask& mask, int background);
  static void set_dash(cairo_t* cr, std::uint16_t style);
  void vector_text(double x, double baseline, std::string_view cp437, int c);
  // One character of a file's text, its left end at (x, baseline) of the
  // current transformation.
  void vector_char(double x, double baseline, const std::string& utf8, int c);

  // Pixels of a page, inside the clip box.
  bool inside(int x, int y) const {
    return x >= clip_.x1 && x <= clip_.x2 && y >= clip_.y1 && y <= clip_.y2;
  }
  void plot(int x, int y, std::uint8_t index) {
    if (inside(x, y)) page_->set(x, y, index);
  }
  void glyph_pixels(int x, int y, std::uint8_t ch, bool upwards, std::uint8_t index);
  void straight_line(int x0, int y0, int x1, int y1, std::uint8_t index, std::uint16_t style);
  void clip_mask();
  // Fills or strokes the mask's path and gives the pixels it covers the
  // colour (or the fill pattern).
  void paint_mask(bool stroke, bool keep_path, int c, const FillMask& mask, int background);

  PixelPage* page_ = nullptr;
  Box clip_;                         // on a page: the pixels drawing may change
  cairo_surface_t* mask_ = nullptr;  // on a page: A8, made when a shape needs it
  cairo_t* cr_ = nullptr;            // the file's context, or the mask's
  SvgDocument* svg_ = nullptr;       // an SVG file's document
  bool svg_font_ok_ = false;         // its texts can name the font
  int width_ = 0;
  int height_ = 0;
  double circle_ratio_ = 1.0;
};

// Text with the blanks at its end removed.
std::string_view trim_right(std::string_view s);
// Text with the blanks at both ends removed.
std::string_view trim(std::string_view s);

}  // namespace norbix::chart_detail
