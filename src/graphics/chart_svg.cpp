/*
 * Turns drawing calls into SVG markup held in memory. Shapes and texts are appended to body_ in
 * call order, so later ones cover earlier ones, while fill patterns and clip rectangles collect in
 * defs_ and are referred to by ids from one shared counter. Paths, line widths, dashes and font
 * sizes are read from the Cairo context during the call, so they must be set on it beforehand. At
 * most one clip group is open at a time, and finish closes it before joining the pieces into a
 * document.
 */
#include "graphics/chart_svg.h"

#include <cstdio>

namespace norbix::chart_detail {
namespace {

// Coordinates with as many decimals as they need, at most three.
std::string num(double v) {
  char text[32];
  // The fixed three decimals guarantee a point, which stops the zero stripping: 100.000 becomes
  // 100, not 1, and 12.500 becomes 12.5.
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // Tiny negatives such as -0.0001 round to -0.000 and end up here.
  if (s == "-0") s = "0";
  return s;
}

void escape_into(std::string& out, std::string_view text) {
  // Going byte by byte is fine for UTF-8, as the bytes of its longer characters never equal these
  // four.
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// The path's data in SVG's notation, in the user space of `cr` as it is.
std::string path_data(cairo_t* cr) {
  cairo_path_t* path = cairo_copy_path(cr);
  std::string d;
  // A failed copy gives an empty string, which the callers take as nothing to draw.
  if (path == nullptr) return d;
  if (path->status == CAIRO_STATUS_SUCCESS) {
    // An element is a header followed by its points, and length counts both, so p[1] is the first
    // point and a curve spans four slots.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t* p = &path->data[i];
      switch (p->header.type) {
        case CAIRO_PATH_MOVE_TO:
          d += "M" + num(p[1].point.x) + " " + num(p[1].point.y);
          break;
        case CAIRO_PATH_LINE_TO:
          d += "L" + num(p[1].point.x) + " " + num(p[1].point.y);
          break;
        case CAIRO_PATH_CURVE_TO:
          d += "C" + num(p[1].point.x) + " " + num(p[1].point.y) + " " + num(p[2].point.x) + " " +
               num(p[2].point.y) + " " + num(p[3].point.x) + " " + num(p[3].point.y);
          break;
        case CAIRO_PATH_CLOSE_PATH:
          d += "Z";
          break;
      }
    }
  }
  cairo_path_destroy(path);
  return d;
}

// The path as the design's pixels have it, whatever transformation cr
// holds now (a text turned upwards).
std::string design_path_data(cairo_t* cr) {
  // Cairo's path stays put on the page when the matrix changes and is not part of the saved state,
  // so the identity matrix yields design pixels and the path is still there for the caller.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  std::string d = path_data(cr);
  cairo_restore(cr);
  return d;
}

}  // namespace

std::string svg_colour(int colour) {
  const norbix::Rgb& e = norbix::kEgaColours[colour & 15];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", e.r, e.g, e.b);
  return text;
}

// A solid mask needs no pattern and ignores the background. Other fills are defined once for each
// combination of colour, background and mask, then reused by id.
std::string SvgDocument::fill_of(int colour, const FillMask& mask, int background) {
  if (mask == kSolidFill) return svg_colour(colour);
  std::string key = svg_colour(colour) + svg_colour(background);
  // Each half of a row byte becomes a letter from a to p, so 0xF0 adds "pa".
  for (const std::uint8_t row : mask)
    key += static_cast<char>('a' + (row >> 4)), key += static_cast<char>('a' + (row & 15));
  for (const auto& [known, id] : patterns_) {
    if (known == key) return "url(#" + id + ")";
  }
  const std::string id = "f" + std::to_string(next_id_++);
  patterns_.emplace_back(key, id);
  // Anchored to the design's pixel (0, 0), as on a page.
  defs_ += "<pattern id=\"" + id +
           "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\"><rect width=\"8\" "
           "height=\"8\" fill=\"" +
           svg_colour(background) + "\"/><path fill=\"" + svg_colour(colour) + "\" d=\"";
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8;) {
      if (((mask[static_cast<std::size_t>(y)] >> (7 - x)) & 1) == 0) {
        ++x;
        continue;
      }
      // Set pixels next to each other become one rectangle: row 2 with mask 0x3C starts at x = 2,
      // ends at 6 and gives M2 2h4v1h-4Z.
      int end = x;
      while (end < 8 && ((mask[static_cast<std::size_t>(y)] >> (7 - end)) & 1) != 0) ++end;
      defs_ += "M" + std::to_string(x) + " " + std::to_string(y) + "h" + std::to_string(end - x) +
               "v1h-" + std::to_string(end - x) + "Z";
      x = end;
    }
  }
  defs_ += "\"/></pattern>\n";
  return "url(#" + id + ")";
}

void SvgDocument::rect(double x, double y, double w, double h, int colour) {
  body_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
           num(h) + "\" fill=\"" + svg_colour(colour) + "\"/>\n";
}

void SvgDocument::pattern_rect(double x, double y, double w, double h, int colour,
                               const FillMask& mask, int background) {
  const std::string fill = fill_of(colour, mask, background);
  body_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
           num(h) + "\" fill=\"" + fill + "\"/>\n";
}

void SvgDocument::fill_path(cairo_t* cr, int colour, const FillMask& mask, int background) {
  const std::string d = design_path_data(cr);
  // Leaving before fill_of keeps an empty path from adding an unused pattern.
  if (d.empty()) return;
  const std::string fill = fill_of(colour, mask, background);
  body_ += "<path d=\"" + d + "\" fill=\"" + fill + "\"/>\n";
}

// The width and dashes are copied in cr's user units but the path in design pixels, so they agree
// only while cr is unscaled.
void SvgDocument::stroke_path(cairo_t* cr, int colour) {
  const std::string d = design_path_data(cr);
  if (d.empty()) return;
  body_ += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + svg_colour(colour) +
           "\" stroke-width=\"" + num(cairo_get_line_width(cr)) + "\"";
  const int count = cairo_get_dash_count(cr);
  // A count of zero is a solid line and gets no dash attribute.
  if (count > 0) {
    std::vector<double> dashes(static_cast<std::size_t>(count));
    double offset = 0;
    cairo_get_dash(cr, dashes.data(), &offset);
    std::string list;
    for (const double v : dashes) list += (list.empty() ? "" : " ") + num(v);
    body_ += " stroke-dasharray=\"" + list + "\"";
    if (offset != 0) body_ += " stroke-dashoffset=\"" + num(offset) + "\"";
  }
  body_ += "/>\n";
}

void SvgDocument::text(cairo_t* cr, const std::string& transform, const std::vector<Glyph>& glyphs,
                       int colour) {
  if (glyphs.empty()) return;
  // The font is widened so that one advance fills a cell: the text is
  // drawn in its size and stretched sideways by as much.
  cairo_matrix_t font;
  cairo_get_font_matrix(cr, &font);
  const double size = font.yy;
  // With font.xx 10 and font.yy 8 the stretch is 1.25: a glyph at x = 20 is written as 16, and the
  // scale in the transform brings it back to 20.
  const double stretch = size != 0 ? font.xx / size : 1.0;
  std::string xs;
  std::string chars;
  for (const Glyph& g : glyphs) {
    // Every glyph carries its own x, so the text keeps its cells even if the viewer's font has
    // another advance.
    xs += (xs.empty() ? "" : " ") + num(g.x / stretch);
    escape_into(chars, g.utf8);
  }
  // The scale stands last and so acts first, before the caller's transform places the text. Blanks
  // must be preserved, or the x list would no longer match the characters.
  body_ += "<text transform=\"" + transform + " scale(" + num(stretch) +
           " 1)\" xml:space=\"preserve\" font-family=\"DejaVu Sans Mono\" font-size=\"" +
           num(size) + "\" fill=\"" + svg_colour(colour) + "\" x=\"" + xs + "\" y=\"0\">" + chars +
           "</text>\n";
}

void SvgDocument::clip(double x, double y, double w, double h) {
  // A new clip replaces the old one rather than nesting in it; clipped_ can account for only one
  // open group.
  unclip();
  const std::string id = "c" + std::to_string(next_id_++);
  defs_ += "<clipPath id=\"" + id + "\"><rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" +
           num(w) + "\" height=\"" + num(h) + "\"/></clipPath>\n";
  body_ += "<g clip-path=\"url(#" + id + ")\">\n";
  clipped_ = true;
}

void SvgDocument::unclip() {
  // Without an open group nothing is written, so extra calls do no harm.
  if (!clipped_) return;
  body_ += "</g>\n";
  clipped_ = false;
}

// The size given here is the displayed one, while the viewBox keeps the design's own: a 640 x 350
// design finished at 1280 x 350 is stretched sideways to twice its width.
std::string SvgDocument::finish(int width, int height) {
  unclip();
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
      std::to_string(width_) + " " + std::to_string(height_) + "\" preserveAspectRatio=\"none\">\n";
  if (!defs_.empty()) out += "<defs>\n" + defs_ + "</defs>\n";
  out += body_;
  out += "</svg>\n";
  return out;
}

}  // namespace norbix::chart_detail
