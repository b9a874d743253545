// Charts written to PNG, PDF and SVG files.
#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "graphics/chart.h"
#include "graphics/chart_canvas.h"
#include "graphics/chart_svg.h"

namespace norbix {
namespace {

enum class FileKind { kNone, kPng, kPdf, kSvg };

FileKind kind_of(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return FileKind::kNone;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "png") return FileKind::kPng;
  if (ext == "pdf") return FileKind::kPdf;
  if (ext == "svg") return FileKind::kSvg;
  return FileKind::kNone;
}

// Far beyond any printed chart, small enough that a mistyped size cannot
// ask for gigabytes.
constexpr int kMaxSide = 16384;

// Text in files goes through fontconfig, whose caches live until the
// process ends and then show as leaks to the sanitizers of every program
// and test that wrote a chart file.  They are handed back at exit, after
// every chart object is gone.  fontconfig is reached through the symbol
// table because it is linked only as a dependency of Cairo.
void release_fonts() {
  cairo_debug_reset_static_data();
  using Fini = void (*)();
  if (auto fini = reinterpret_cast<Fini>(dlsym(RTLD_DEFAULT, "FcFini"))) fini();
}

}  // namespace

int chart_write_file(const std::string& path, int width, int height,
                     const std::function<void(ChartLayer&)>& draw) {
  const FileKind kind = kind_of(path);
  if (kind == FileKind::kNone || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    return 1;
  }
  static const bool release_at_exit = std::atexit(release_fonts) == 0;
  (void)release_at_exit;
  cairo_surface_t* surface = nullptr;
  switch (kind) {
    case FileKind::kPng:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
      break;
    case FileKind::kPdf:
      surface = cairo_pdf_surface_create(path.c_str(), width, height);
      break;
    case FileKind::kSvg:
      // The layer writes the SVG itself (chart_svg.h); Cairo only builds
      // its paths and measures its texts, on a surface that keeps nothing.
      surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
      break;
    case FileKind::kNone:
      break;
  }
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return 2;
  }
  cairo_t* cr = cairo_create(surface);
  chart_detail::FileTarget target{cr, 640, 350};
  chart_detail::SvgDocument svg(target.width, target.height);
  if (kind == FileKind::kSvg) {
    target.svg = &svg;
    // A cleared page is black; so is the file around the chart window.
    svg.rect(0, 0, target.width, target.height, 0);
  } else {
    cairo_scale(cr, width / static_cast<double>(target.width),
                height / static_cast<double>(target.height));
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }
  {
    ChartLayer layer(target);
    layer.set_display_aspect(width / static_cast<double>(height));
    if (draw) draw(layer);
  }
  cairo_destroy(cr);
  int result = 0;
  if (kind == FileKind::kPng) {
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) result = 2;
  } else if (kind == FileKind::kSvg) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << svg.finish(width, height);
    out.close();
    if (!out) result = 2;
  } else {
    cairo_surface_finish(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) result = 2;
  }
  cairo_surface_destroy(surface);
  return result;
}

}  // namespace norbix
