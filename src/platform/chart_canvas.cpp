/*
 * Draws chart shapes and text through Cairo, either on a page of EGA colour indexes or straight
 * into a file's Cairo context. For a page, the constructor copies the pixels into an RGB surface,
 * and the destructor turns them back into indexes, so the page must outlive the canvas and shows
 * nothing new until then. For a file, the context is borrowed, and its state is saved and restored
 * around the canvas's life. Text and marks ask exact() whether to build bitmap glyphs from unit
 * squares or to use a scalable font.
 */
#include "platform/chart_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/chart_text.h"
#include "platform/cp437.h"

namespace norbix::chart_detail {
namespace {

constexpr double kFontSize = 9.0;  // design pixels; caps about 7 high, like the bitmap font
constexpr double kBaseline = 7.0;  // from the top of a character cell

// Packs a colour as 0xRRGGBB, the layout of a CAIRO_FORMAT_RGB24 pixel, so that words can be
// stored and compared directly. The index wraps at 16.
std::uint32_t rgb_word(int c) {
  const Rgb& e = kEgaColours[c & 15];
  return (std::uint32_t{e.r} << 16) | (std::uint32_t{e.g} << 8) | e.b;
}

// The EGA index of a pixel.  Drawing without antialiasing gives only the
// colours drawn with, so the exact match is found; nearest is a safety net.
int index_of(std::uint32_t px) {
  // Cairo leaves the top byte of an RGB24 pixel unused, so it must not take part in the
  // comparison.
  px &= 0xFFFFFF;
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t w = rgb_word(i);
    if (w == px) return i;
    const long dr = static_cast<long>((px >> 16) & 0xFF) - static_cast<long>((w >> 16) & 0xFF);
    const long dg = static_cast<long>((px >> 8) & 0xFF) - static_cast<long>((w >> 8) & 0xFF);
    const long db = static_cast<long>(px & 0xFF) - static_cast<long>(w & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

std::string to_utf8(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) out += cp437::to_utf8(static_cast<std::uint8_t>(ch));
  return out;
}

}  // namespace

// Also drops trailing NUL bytes. The result is a view into the caller's characters, not a copy.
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
  // Width of a pixel divided by its height as displayed: 640 x 350 shown at 4:3 gives about 0.73.
  circle_ratio_ = display_aspect * height_ / width_;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  if (data != nullptr) {
    for (int y = 0; y < height_; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < width_; ++x) row[x] = rgb_word(page.at(x, y));
    }
  }
  // Cairo has to be told that the pixels were written behind its back before it draws on the
  // surface.
  cairo_surface_mark_dirty(surface_);
  cr_ = cairo_create(surface_);
  // Blended edge colours would not be in the palette and would come back as some nearby index.
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr_, 1.0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

Canvas::Canvas(FileTarget& file, double display_aspect)
    : cr_(file.cr), width_(file.width), height_(file.height) {
  circle_ratio_ = display_aspect * height_ / width_;
  cairo_save(cr_);
  cairo_set_line_width(cr_, 1.0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, kFontSize);
}

// Without a page the context belongs to the file, so only the cairo_save of the constructor is
// undone. With a page, the context goes first and the surface stays alive for the copy back; if
// the surface is in an error state, the page keeps its old pixels.
Canvas::~Canvas() {
  if (page_ == nullptr) {
    cairo_restore(cr_);
    return;
  }
  cairo_destroy(cr_);
  // Finishes pending drawing, so that the memory read below is up to date.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  if (data != nullptr && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS) {
    // Neighbouring pixels are often equal, so the last colour and its index are kept and the
    // palette search runs only on a change. Word and index start as a matching pair.
    std::uint32_t last_px = rgb_word(0);
    int last_index = 0;
    for (int y = 0; y < height_; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < width_; ++x) {
        if ((row[x] & 0xFFFFFF) != last_px) {
          last_px = row[x] & 0xFFFFFF;
          last_index = index_of(last_px);
        }
        page_->set(x, y, last_index);
      }
    }
  }
  cairo_surface_destroy(surface_);
}

void Canvas::use_colour(int c) {
  const Rgb& e = kEgaColours[colour(c)];
  cairo_set_source_rgb(cr_, e.r / 255.0, e.g / 255.0, e.b / 255.0);
}

// Makes an 8 x 8 tile from the mask and repeats it as the source. The high bit of each mask byte
// is the leftmost pixel: 0x88 sets x = 0 and x = 4. Clear bits are painted in the background
// colour, not left transparent. If the tile has no memory, the fill becomes solid.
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
    for (int x = 0; x < 8; ++x) row[x] = ((mask[y] >> (7 - x)) & 1) ? on : off;
  }
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr_, pattern);
  // The context holds its own reference to the pattern, and the pattern one to the tile, so both
  // can be released here.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
}

void Canvas::fill_box(const Box& b, int c) {
  if (b.empty()) return;
  use_colour(c);
  cairo_rectangle(cr_, b.x1, b.y1, b.w(), b.h());
  cairo_fill(cr_);
}

void Canvas::fill_box(const Box& b, int c, const FillMask& mask, int background) {
  if (b.empty()) return;
  use_fill(c, mask, background);
  cairo_rectangle(cr_, b.x1, b.y1, b.w(), b.h());
  cairo_fill(cr_);
}

void Canvas::frame_box(const Box& b, int c, std::uint16_t style) {
  if (b.empty() || style == 0) return;
  // In a box one pixel wide or high, the shortened edges would run backwards past the corners, so
  // it is filled solid, whatever the style.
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
void Canvas::set_dash(std::uint16_t style) {
  if (style == 0xFFFF) {
    cairo_set_dash(cr_, nullptr, 0, 0.0);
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
  // An odd count would make Cairo swap on and off at each repeat. 0xF00F gives 4, 8, 4 and gets a
  // closing 0; 0x0FFF gives 0, 4, 12 and then 0. Both add up to 16.
  if (dashes.size() % 2 != 0) dashes.push_back(0.0);
  cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0.0);
}

// Coordinates name pixels, and both end pixels are drawn. Adding 0.5 moves the stroke to pixel
// centres: a horizontal line from 0 to 9 is stroked from 0 to 10 and covers ten pixels.
void Canvas::line(double x0, double y0, double x1, double y1, int c, std::uint16_t style) {
  if (style == 0) return;
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  // A line without length has no direction to divide by, so it becomes a single pixel.
  if (len < 1e-9) {
    fill_box(Box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                 static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0))},
             c);
    return;
  }
  // Lengthened by half a pixel at both ends, so that the end pixels are
  // covered whole and a dash of n bits covers n pixels.
  const double ux = dx / len * 0.5;
  const double uy = dy / len * 0.5;
  use_colour(c);
  set_dash(style);
  cairo_move_to(cr_, x0 + 0.5 - ux, y0 + 0.5 - uy);
  cairo_line_to(cr_, x1 + 0.5 + ux, y1 + 0.5 + uy);
  cairo_stroke(cr_);
  cairo_set_dash(cr_, nullptr, 0, 0.0);
}

// Only adds unit squares to the current path; the caller sets the colour and fills once for the
// whole text. With upwards, the glyph is turned a quarter counter-clockwise: its rows become
// columns from left to right, and its column 0 lands at the bottom.
void Canvas::glyph_rects(double x, double y, std::uint8_t ch, bool upwards) {
  const Glyph& g = font_glyph(ch, kCharHeight);
  for (int r = 0; r < kCharHeight; ++r) {
    for (int c = 0; c < 8; ++c) {
      if (!g.bit(r, c)) continue;
      if (upwards) {
        cairo_rectangle(cr_, x + r, y + 7 - c, 1, 1);
      } else {
        cairo_rectangle(cr_, x + c, y + r, 1, 1);
      }
    }
  }
}

void Canvas::vector_text(double x, double baseline, std::string_view cp437) {
  const std::string utf8 = to_utf8(cp437);
  cairo_move_to(cr_, x, baseline);
  cairo_show_text(cr_, utf8.c_str());
  // Showing text leaves a current point behind, which must not leak into the next path.
  cairo_new_path(cr_);
}

void Canvas::text(int x, int y, std::string_view cp437, int c) {
  if (cp437.empty()) return;
  use_colour(c);
  if (exact()) {
    for (std::size_t i = 0; i < cp437.size(); ++i) {
      glyph_rects(x + 8.0 * static_cast<double>(i), y, static_cast<std::uint8_t>(cp437[i]), false);
    }
    cairo_fill(cr_);
    return;
  }
  vector_text(x, y + kBaseline, cp437);
}

// The point (x, y) is the top left of the turned text, which reads from the bottom up. For "AB" in
// bitmap glyphs h is 16, so A starts at y + 8 and B at y.
void Canvas::text_up(int x, int y, std::string_view cp437, int c) {
  if (cp437.empty()) return;
  use_colour(c);
  const int h = text_width(cp437);
  if (exact()) {
    for (std::size_t i = 0; i < cp437.size(); ++i) {
      glyph_rects(x, y + h - 8.0 * static_cast<double>(i + 1), static_cast<std::uint8_t>(cp437[i]),
                  true);
    }
    cairo_fill(cr_);
    return;
  }
  cairo_save(cr_);
  // Puts the origin at the lower end of the baseline; after the rotation, text drawn at (0, 0)
  // runs upwards.
  cairo_translate(cr_, x + kBaseline, y + h);
  cairo_rotate(cr_, -std::numbers::pi / 2);
  vector_text(0, 0, cp437);
  cairo_restore(cr_);
}

int Canvas::text_width(std::string_view cp437) const {
  if (exact()) return static_cast<int>(cp437.size()) * 8;
  if (cp437.empty()) return 0;
  const std::string utf8 = to_utf8(cp437);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, utf8.c_str(), &ext);
  // Rounded up so that the whole advance fits. The advance, unlike the ink width, counts trailing
  // spaces.
  return static_cast<int>(std::ceil(ext.x_advance));
}

void Canvas::mark(double x, double y, std::uint8_t ch, int c) {
  use_colour(c);
  if (exact()) {
    // The glyphs' visual centre is their pixel (3, 3).
    glyph_rects(std::lround(x) - 3, std::lround(y) - 3, ch, false);
    cairo_fill(cr_);
    return;
  }
  const std::string utf8 = cp437::to_utf8(ch);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, utf8.c_str(), &ext);
  // Centres the inked area, not the advance box, on the middle of the pixel: the bearings lead
  // from the text origin to the ink's top-left corner.
  cairo_move_to(cr_, x + 0.5 - ext.x_bearing - ext.width / 2,
                y + 0.5 - ext.y_bearing - ext.height / 2);
  cairo_show_text(cr_, utf8.c_str());
  cairo_new_path(cr_);
}

// Replaces the former clip; without the reset, cairo_clip would intersect the two. A negative size
// becomes 0, which hides all drawing until the clip is changed.
void Canvas::clip(const Box& b) {
  cairo_reset_clip(cr_);
  cairo_rectangle(cr_, b.x1, b.y1, std::max(b.w(), 0), std::max(b.h(), 0));
  cairo_clip(cr_);
}

void Canvas::unclip() {
  cairo_reset_clip(cr_);
}

}  // namespace norbix::chart_detail
