#include "graphics/chart_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "graphics/chart_svg.h"
#include "graphics/chart_text.h"
#include "text/cp437.h"

namespace norbix::chart_detail {
namespace {

// Files take a monospaced font drawn in the bitmap font's cells: 8 design
// pixels wide, capitals about 7 high.  Texts then measure what they do on a
// page, and the layout of a file (legend columns, blank-padded legend
// texts, axis titles) is the page's.
constexpr double kFontHeight = 10.0;    // design pixels: DejaVu Sans Mono's capitals are 0.73 of it
constexpr double kMonoAdvance = 0.602;  // DejaVu Sans Mono's advance, in ems
constexpr double kCellWidth = 8.0;
constexpr double kBaseline = 7.0;  // from the top of a character cell

std::uint32_t rgb_word(int c) {
  const Rgb& e = kEgaColours[c & 15];
  return (std::uint32_t{e.r} << 16) | (std::uint32_t{e.g} << 8) | e.b;
}

bool fill_bit(const FillMask& mask, int x, int y) {
  // Anchored to the page: the pattern's pixel (0, 0) is the page's.
  return (mask[static_cast<std::size_t>(y & 7)] >> (7 - (x & 7))) & 1;
}

// A whole pixel position, within a range where int arithmetic is safe.
bool whole(double v) {
  return std::fabs(v) < 1e7 && v == std::floor(v);
}

}  // namespace

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

Canvas::Canvas(PixelPage& page, double display_aspect)
    : page_(&page), width_(page.width()), height_(page.height()) {
  circle_ratio_ = display_aspect * height_ / width_;
  unclip();
}

Canvas::Canvas(FileTarget& file, double display_aspect)
    : cr_(file.cr), width_(file.width), height_(file.height) {
  circle_ratio_ = display_aspect * height_ / width_;
  cairo_save(cr_);
  cairo_set_line_width(cr_, 1.0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_select_font_face(cr_, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                         CAIRO_FONT_WEIGHT_NORMAL);
  // Widened so that one advance fills a cell.
  cairo_matrix_t font;
  cairo_matrix_init_scale(&font, kCellWidth / kMonoAdvance, kFontHeight);
  cairo_set_font_matrix(cr_, &font);
  svg_ = file.svg;
  if (svg_ != nullptr) {
    // The font found is the one the layout is made for when its advance
    // fills a cell; another one is written as the outlines drawn with it.
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, "M", &ext);
    svg_font_ok_ = std::fabs(ext.x_advance - kCellWidth) < 0.05;
  }
}

Canvas::~Canvas() {
  if (page_ == nullptr) {
    if (svg_ != nullptr) svg_->unclip();
    cairo_restore(cr_);
    return;
  }
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (mask_ != nullptr) cairo_surface_destroy(mask_);
}

void Canvas::use_colour(int c) {
  const Rgb& e = kEgaColours[colour(c)];
  cairo_set_source_rgb(cr_, e.r / 255.0, e.g / 255.0, e.b / 255.0);
}

void Canvas::use_fill(int c, const FillMask& mask, int background) {
  if (mask == kSolidFill) {
    use_colour(c);
    return;
  }
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  unsigned char* data = cairo_image_surface_get_data(tile);
  const int stride = cairo_image_surface_get_stride(tile);
  if (data == nullptr) {
    cairo_surface_destroy(tile);
    use_colour(c);
    return;
  }
  const std::uint32_t on = rgb_word(colour(c));
  const std::uint32_t off = rgb_word(colour(background));
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < 8; ++x) row[x] = fill_bit(mask, x, y) ? on : off;
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr_, pattern);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
}

void Canvas::fill_box(const Box& b, int c) {
  if (b.empty()) return;
  if (page_ != nullptr) {
    page_->fill_rect(std::max(b.x1, clip_.x1), std::max(b.y1, clip_.y1), std::min(b.x2, clip_.x2),
                     std::min(b.y2, clip_.y2), colour(c));
    return;
  }
  if (svg_ != nullptr) {
    svg_->rect(b.x1, b.y1, b.w(), b.h(), colour(c));
    return;
  }
  use_colour(c);
  cairo_rectangle(cr_, b.x1, b.y1, b.w(), b.h());
  cairo_fill(cr_);
}

void Canvas::fill_box(const Box& b, int c, const FillMask& mask, int background) {
  if (b.empty()) return;
  if (mask == kSolidFill) {
    fill_box(b, c);
    return;
  }
  if (page_ != nullptr) {
    const std::uint8_t on = colour(c);
    const std::uint8_t off = colour(background);
    const int y2 = std::min(b.y2, clip_.y2);
    const int x2 = std::min(b.x2, clip_.x2);
    for (int y = std::max(b.y1, clip_.y1); y <= y2; ++y) {
      for (int x = std::max(b.x1, clip_.x1); x <= x2; ++x) {
        page_->set(x, y, fill_bit(mask, x, y) ? on : off);
      }
    }
    return;
  }
  if (svg_ != nullptr) {
    svg_->pattern_rect(b.x1, b.y1, b.w(), b.h(), colour(c), mask, colour(background));
    return;
  }
  use_fill(c, mask, background);
  cairo_rectangle(cr_, b.x1, b.y1, b.w(), b.h());
  cairo_fill(cr_);
}

void Canvas::frame_box(const Box& b, int c, std::uint16_t style) {
  if (b.empty() || style == 0) return;
  if (b.w() < 2 || b.h() < 2) {
    fill_box(b, c);
    return;
  }
  // Clockwise from the top-left corner; each edge stops short of the next
  // corner, so that every corner pixel starts its edge's dash pattern.
  line(b.x1, b.y1, b.x2 - 1, b.y1, c, style);
  line(b.x2, b.y1, b.x2, b.y2 - 1, c, style);
  line(b.x2, b.y2, b.x1 + 1, b.y2, c, style);
  line(b.x1, b.y2, b.x1, b.y1 + 1, c, style);
}

// The 16 bits become Cairo dashes: alternating on and off lengths, starting
// with an on length (0 when the pattern starts with a gap) and of even count
// so that the pattern repeats every 16 pixels.
void Canvas::set_dash(cairo_t* cr, std::uint16_t style) {
  if (style == 0xFFFF) {
    cairo_set_dash(cr, nullptr, 0, 0.0);
    return;
  }
  std::vector<double> dashes;
  bool state = true;
  int run = 0;
  for (int bit = 15; bit >= 0; --bit) {
    const bool on = (style >> bit) & 1;
    if (on != state) {
      dashes.push_back(run);
      state = on;
      run = 0;
    }
    ++run;
  }
  dashes.push_back(run);
  if (dashes.size() % 2 != 0) dashes.push_back(0.0);
  cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0.0);
}

// Pixel i from the start takes bit 15 - i mod 16 of the style, as the dashes
// of a stroke through the pixel centres give it.  Only the pixels within the
// clip box are visited: a value far off the scale gives a line of millions.
void Canvas::straight_line(int x0, int y0, int x1, int y1, std::uint8_t index,
                           std::uint16_t style) {
  const int dx = (x1 > x0) - (x1 < x0);
  const int dy = (y1 > y0) - (y1 < y0);
  int first = 0;
  int last = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  const auto limit = [&](int start, int step, int lo, int hi) {
    if (step == 0) {
      if (start < lo || start > hi) last = -1;
      return;
    }
    first = std::max(first, step > 0 ? lo - start : start - hi);
    last = std::min(last, step > 0 ? hi - start : start - lo);
  };
  limit(x0, dx, clip_.x1, clip_.x2);
  limit(y0, dy, clip_.y1, clip_.y2);
  for (int i = first; i <= last; ++i) {
    if ((style >> (15 - (i & 15))) & 1) page_->set(x0 + i * dx, y0 + i * dy, index);
  }
}

void Canvas::line(double x0, double y0, double x1, double y1, int c, std::uint16_t style) {
  if (style == 0) return;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  if (len < 1e-9) {
    fill_box(Box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                 static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0))},
             c);
    return;
  }
  if (page_ != nullptr && whole(x0) && whole(y0) && whole(x1) && whole(y1) &&
      (dx == 0.0 || dy == 0.0)) {
    straight_line(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                  static_cast<int>(y1), colour(c), style);
    return;
  }
  // Lengthened by half a pixel at both ends, so that the end pixels are
  // covered whole and a dash of n bits covers n pixels.
  const double ux = dx / len * 0.5;
  const double uy = dy / len * 0.5;
  cairo_t* cr = shape();
  set_dash(cr, style);
  cairo_move_to(cr, x0 + 0.5 - ux, y0 + 0.5 - uy);
  cairo_line_to(cr, x1 + 0.5 + ux, y1 + 0.5 + uy);
  stroke_shape(c);
  cairo_set_dash(cr, nullptr, 0, 0.0);
}

cairo_t* Canvas::shape() {
  if (page_ != nullptr && cr_ == nullptr) {
    mask_ = cairo_image_surface_create(CAIRO_FORMAT_A8, width_, height_);
    cr_ = cairo_create(mask_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1.0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    clip_mask();
  }
  cairo_new_path(cr_);
  return cr_;
}

// Cairo's rasteriser places a few edge pixels of a clipped shape otherwise
// than of the whole shape, so the mask is clipped as a drawing on the page
// would be, not only read within the clip box.
void Canvas::clip_mask() {
  cairo_reset_clip(cr_);
  cairo_rectangle(cr_, clip_.x1, clip_.y1, std::max(clip_.w(), 0), std::max(clip_.h(), 0));
  cairo_clip(cr_);
}

void Canvas::fill_shape(int c, const FillMask& mask, int background, bool keep_path) {
  if (page_ != nullptr) {
    paint_mask(false, keep_path, c, mask, background);
    return;
  }
  if (svg_ != nullptr) {
    svg_->fill_path(cr_, colour(c), mask, colour(background));
    if (!keep_path) cairo_new_path(cr_);
    return;
  }
  use_fill(c, mask, background);
  if (keep_path) {
    cairo_fill_preserve(cr_);
  } else {
    cairo_fill(cr_);
  }
}

void Canvas::stroke_shape(int c) {
  if (page_ != nullptr) {
    paint_mask(true, false, c, kSolidFill, 0);
    return;
  }
  if (svg_ != nullptr) {
    svg_->stroke_path(cr_, colour(c));
    cairo_new_path(cr_);
    return;
  }
  use_colour(c);
  cairo_stroke(cr_);
}

// Only the part of the mask the shape can reach is cleared and read: its
// extents, rounded out by a pixel, within the clip box.
void Canvas::paint_mask(bool stroke, bool keep_path, int c, const FillMask& mask, int background) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (stroke) {
    cairo_stroke_extents(cr_, &x1, &y1, &x2, &y2);
  } else {
    cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
  }
  Box r{};
  if (x1 <= x2 && y1 <= y2) {
    const auto edge = [](double v, int limit) {
      return static_cast<int>(std::clamp(v, -2.0, limit + 1.0));
    };
    r = Box{std::max(edge(std::floor(x1), width_) - 1, clip_.x1),
            std::max(edge(std::floor(y1), height_) - 1, clip_.y1),
            std::min(edge(std::ceil(x2), width_) + 1, clip_.x2),
            std::min(edge(std::ceil(y2), height_) + 1, clip_.y2)};
  }
  unsigned char* data = cairo_image_surface_get_data(mask_);
  const int stride = cairo_image_surface_get_stride(mask_);
  const bool readable = data != nullptr && !r.empty();
  if (readable) {
    cairo_surface_flush(mask_);
    for (int y = r.y1; y <= r.y2; ++y) {
      std::fill_n(data + static_cast<std::ptrdiff_t>(y) * stride + r.x1, r.w(), 0);
    }
    cairo_surface_mark_dirty_rectangle(mask_, r.x1, r.y1, r.w(), r.h());
  }
  cairo_set_source_rgba(cr_, 0, 0, 0, 1);
  if (stroke) {
    cairo_stroke(cr_);
  } else if (keep_path) {
    cairo_fill_preserve(cr_);
  } else {
    cairo_fill(cr_);
  }
  if (!readable) return;
  cairo_surface_flush(mask_);
  const bool solid = mask == kSolidFill;
  const std::uint8_t on = colour(c);
  const std::uint8_t off = colour(background);
  for (int y = r.y1; y <= r.y2; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = r.x1; x <= r.x2; ++x) {
      if (row[x] != 0) page_->set(x, y, solid || fill_bit(mask, x, y) ? on : off);
    }
  }
}

void Canvas::glyph_pixels(int x, int y, std::uint8_t ch, bool upwards, std::uint8_t index) {
  const Glyph& g = font_glyph(ch, kCharHeight);
  for (int r = 0; r < kCharHeight; ++r) {
    if (g.rows[static_cast<std::size_t>(r)] == 0) continue;
    for (int c = 0; c < 8; ++c) {
      if (!g.bit(r, c)) continue;
      if (upwards) {
        plot(x + r, y + 7 - c, index);
      } else {
        plot(x + c, y + r, index);
      }
    }
  }
}

void Canvas::vector_char(double x, double baseline, const std::string& utf8, int c) {
  cairo_move_to(cr_, x, baseline);
  if (svg_ == nullptr) {
    cairo_show_text(cr_, utf8.c_str());
    cairo_new_path(cr_);
    return;
  }
  // As text when the font has the character, else as its outline.
  bool as_text = svg_font_ok_ && static_cast<unsigned char>(utf8[0]) >= 0x20 && utf8 != "\x7f";
  if (as_text) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), 0, 0, utf8.c_str(), -1,
                                         &glyphs, &count, nullptr, nullptr,
                                         nullptr) != CAIRO_STATUS_SUCCESS ||
        count != 1 || glyphs[0].index == 0) {
      as_text = false;
    }
    cairo_glyph_free(glyphs);
  }
  if (as_text) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    char place[160];
    std::snprintf(place, sizeof place, "matrix(%g %g %g %g %g %g) translate(0 %g)", m.xx, m.yx,
                  m.xy, m.yy, m.x0, m.y0, baseline);
    svg_->text(cr_, place, {SvgDocument::Glyph{utf8, x}}, c);
  } else {
    cairo_text_path(cr_, utf8.c_str());
    svg_->fill_path(cr_, c, kSolidFill, 0);
  }
  cairo_new_path(cr_);
}

void Canvas::vector_text(double x, double baseline, std::string_view cp437, int c) {
  // Each character centred in its own cell, so that one the font lacks
  // (drawn from another font, of another width) moves nothing after it.
  if (svg_ != nullptr && svg_font_ok_) {
    // One <text> for the whole run, each character placed in its cell.
    std::vector<SvgDocument::Glyph> run;
    for (std::size_t i = 0; i < cp437.size(); ++i) {
      const std::string utf8 = cp437::to_utf8(static_cast<std::uint8_t>(cp437[i]));
      cairo_text_extents_t ext;
      cairo_text_extents(cr_, utf8.c_str(), &ext);
      const double at = x + kCellWidth * static_cast<double>(i) + (kCellWidth - ext.x_advance) / 2;
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      const bool known = static_cast<unsigned char>(utf8[0]) >= 0x20 && utf8 != "\x7f" &&
                         cairo_scaled_font_text_to_glyphs(
                             cairo_get_scaled_font(cr_), 0, 0, utf8.c_str(), -1, &glyphs, &count,
                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
                         count == 1 && glyphs[0].index != 0;
      cairo_glyph_free(glyphs);
      if (known) {
        run.push_back(SvgDocument::Glyph{utf8, at});
      } else {
        vector_char(at, baseline, utf8, colour(c));
      }
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    char place[160];
    std::snprintf(place, sizeof place, "matrix(%g %g %g %g %g %g) translate(0 %g)", m.xx, m.yx,
                  m.xy, m.yy, m.x0, m.y0, baseline);
    svg_->text(cr_, place, run, colour(c));
    cairo_new_path(cr_);
    return;
  }
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const std::string utf8 = cp437::to_utf8(static_cast<std::uint8_t>(cp437[i]));
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    vector_char(x + kCellWidth * static_cast<double>(i) + (kCellWidth - ext.x_advance) / 2,
                baseline, utf8, colour(c));
  }
  cairo_new_path(cr_);
}

void Canvas::text(int x, int y, std::string_view cp437, int c) {
  if (cp437.empty()) return;
  if (page_ != nullptr) {
    for (std::size_t i = 0; i < cp437.size(); ++i) {
      glyph_pixels(x + 8 * static_cast<int>(i), y, static_cast<std::uint8_t>(cp437[i]), false,
                   colour(c));
    }
    return;
  }
  use_colour(c);
  vector_text(x, y + kBaseline, cp437, c);
}

void Canvas::text_up(int x, int y, std::string_view cp437, int c) {
  if (cp437.empty()) return;
  const int h = text_width(cp437);
  if (page_ != nullptr) {
    for (std::size_t i = 0; i < cp437.size(); ++i) {
      glyph_pixels(x, y + h - 8 * static_cast<int>(i + 1), static_cast<std::uint8_t>(cp437[i]),
                   true, colour(c));
    }
    return;
  }
  use_colour(c);
  cairo_save(cr_);
  cairo_translate(cr_, x + kBaseline, y + h);
  cairo_rotate(cr_, -std::numbers::pi / 2);
  vector_text(0, 0, cp437, c);
  cairo_restore(cr_);
}

int Canvas::text_width(std::string_view cp437) const {
  return static_cast<int>(cp437.size()) * 8;
}

void Canvas::mark(double x, double y, std::uint8_t ch, int c) {
  // A plot character of a pixel or two (".", "·", "∙") is lost among the
  // bars and lines: such a mark is drawn as the round bullet instead (not
  // the square, which another series may have).
  {
    const Glyph& g = font_glyph(ch, kCharHeight);
    int ink = 0;
    for (int r = 0; r < g.height; ++r) {
      for (int col = 0; col < 8; ++col) ink += g.bit(r, col) ? 1 : 0;
    }
    if (ink < 6 && font_has_glyph(0x07)) ch = 0x07;  // •
  }
  if (page_ != nullptr) {
    // The glyphs' visual centre is their pixel (3, 3).
    glyph_pixels(static_cast<int>(std::lround(x)) - 3, static_cast<int>(std::lround(y)) - 3, ch,
                 false, colour(c));
    return;
  }
  use_colour(c);
  const std::string utf8 = cp437::to_utf8(ch);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, utf8.c_str(), &ext);
  vector_char(x + 0.5 - ext.x_bearing - ext.width / 2, y + 0.5 - ext.y_bearing - ext.height / 2,
              utf8, colour(c));
}

void Canvas::clip(const Box& b) {
  if (page_ != nullptr) {
    clip_ = Box{std::max(b.x1, 0), std::max(b.y1, 0), std::min(b.x2, width_ - 1),
                std::min(b.y2, height_ - 1)};
    if (cr_ != nullptr) clip_mask();
    return;
  }
  if (svg_ != nullptr) svg_->clip(b.x1, b.y1, std::max(b.w(), 0), std::max(b.h(), 0));
  cairo_reset_clip(cr_);
  cairo_rectangle(cr_, b.x1, b.y1, std::max(b.w(), 0), std::max(b.h(), 0));
  cairo_clip(cr_);
}

void Canvas::unclip() {
  if (page_ != nullptr) {
    clip_ = Box{0, 0, width_ - 1, height_ - 1};
    if (cr_ != nullptr) clip_mask();
    return;
  }
  if (svg_ != nullptr) svg_->unclip();
  cairo_reset_clip(cr_);
}

}  // namespace norbix::chart_detail
