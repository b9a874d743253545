// What a terminal can show, worked out from its answers to a few queries.
//
// The terminal backend sends graphics_probe_request() once at start-up, in
// raw mode, and collects what comes back until parse_probe_answers() says
// the answers are complete; everything here is plain functions of those
// bytes, so the rules can be tested without a terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/terminal.h"

namespace norbix {

// The kitty graphics protocol's query: a 1 x 1 image that the terminal is
// asked to check but not to keep or show (image id 31).
inline constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// The queries sent in one write: the kitty query, the text area's size in
// pixels (CSI 14 t), the sixel graphics geometry (XTSMGRAPHICS, CSI ? 2 ; 1
// ; 0 S) and last the primary device attributes (CSI c).  Every terminal
// answers the last one, and terminals answer in order, so its answer marks
// the end of all the others.
std::string graphics_probe_request();

struct PixelSize {
  int width = 0;
  int height = 0;
  bool valid() const { return width > 0 && height > 0; }
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct ProbeAnswers {
  bool complete = false;                    // the device attributes have arrived
  bool kitty = false;                       // the kitty query was answered "OK"
  bool sixel = false;                       // a 4 among the device attributes
  std::optional<PixelSize> text_area;       // CSI 4 ; height ; width t
  std::optional<PixelSize> sixel_geometry;  // CSI ? 2 ; 0 ; width ; height S
  // Bytes that answer none of the queries (keys typed meanwhile), in the
  // order they came, with any unfinished sequence at the end.
  std::string other;
};

// Reads everything received so far.  Answers are recognised wherever they
// stand among other bytes; the first number of the device attributes names
// the terminal's class, the rest are its features (4: sixel graphics).
// Sizes of 0 or beyond 100000 pixels count as not given.
ProbeAnswers parse_probe_answers(std::string_view bytes);

// The graphics to use.  `forced` is the NORBIX_GRAPHICS setting: "sixel",
// "kitty" or "none" decide alone; anything else (or null) leaves it to the
// answers, kitty first, as a terminal that speaks both shows PNG better.
GraphicsProtocol choose_graphics(const ProbeAnswers& answers, const char* forced);

// The size of one text cell in pixels, for a terminal of rows x cols cells:
// the text area's size when the terminal told it, else the sixel geometry,
// else the window size the kernel keeps (TIOCGWINSZ, which may include a
// border of a few pixels), each divided by the cell count; without any of
// them a guess of 8 x 16.
PixelSize cell_pixels(const ProbeAnswers& answers, PixelSize kernel_window, int rows, int cols);

}  // namespace norbix
