// Inside the chart layer: a chart written as SVG by the layer itself.
// Not for use outside the chart files.
//
// Cairo's SVG surface writes every character as a glyph outline, which
// makes a file several times larger than its drawing and a text nobody can
// search or select.  The chart layer draws only boxes, lines, filled and
// stroked paths, 8 x 8 fill patterns and text in one monospaced font, so
// it writes those as SVG elements in its design pixels: texts as <text>
// in the font the layout is made for, each character at the place of its
// cell, and paths as Cairo built them.  Characters the font lacks, and all
// text when the font found is not that one, are written as outlines, as
// they look in the PNG.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/chart_palette.h"
#include "screen/pixel_page.h"

namespace norbix::chart_detail {

class SvgDocument {
 public:
  SvgDocument(int design_width, int design_height) : width_(design_width), height_(design_height) {}

  void rect(double x, double y, double w, double h, int colour);
  void pattern_rect(double x, double y, double w, double h, int colour, const FillMask& mask,
                    int background);
  // The current path of cr (in its user space), filled (nonzero rule) in a
  // colour or pattern, or stroked with cr's line width and dashes.
  void fill_path(cairo_t* cr, int colour, const FillMask& mask, int background);
  void stroke_path(cairo_t* cr, int colour);
  // Characters (UTF-8 each) at x positions along a baseline, in cr's font:
  // `transform` places the baseline's origin (an SVG transform list).
  struct Glyph {
    std::string utf8;
    double x = 0;
  };
  void text(cairo_t* cr, const std::string& transform, const std::vector<Glyph>& glyphs,
            int colour);
  // Drawing is limited to the box until the next clip or unclip.
  void clip(double x, double y, double w, double h);
  void unclip();

  // The whole file, width x height on paper.
  std::string finish(int width, int height);

 private:
  std::string fill_of(int colour, const FillMask& mask, int background);

  int width_;
  int height_;
  std::string defs_;
  std::string body_;
  int next_id_ = 1;
  bool clipped_ = false;
  std::vector<std::pair<std::string, std::string>> patterns_;  // key, id
};

// The colour as SVG writes it, "#rrggbb".
std::string svg_colour(int colour);

}  // namespace norbix::chart_detail
