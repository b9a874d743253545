// What a terminal can show, worked out from its answers to a few queries.
//
// The terminal backend sends graphics_probe_request() at start-up, in raw
// mode, without waiting: the answers come in among the keys, whenever the
// terminal sends them (a slow link may bring them seconds later), and an
// AnswerFilter in the key reader takes them out so that none is ever read
// as keys.  Only when the answers are needed (the charts) does the backend
// wait for them, until the device attributes, the last query's answer,
// have arrived or a second since the queries has passed.  After a resize
// (a font change) graphics_size_request() asks for the sizes again.
// Everything here is plain functions of the bytes, so the rules can be
// tested without a terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/key_map.h"
#include "screen/terminal.h"

namespace norbix {

// The kitty graphics protocol's query: a 1 x 1 image that the terminal is
// asked to check but not to keep or show (image id 31).
inline constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// The queries sent in one write: the kitty query, the text area's size in
// pixels (CSI 14 t), the number of sixel colour registers (XTSMGRAPHICS
// item 1, CSI ? 1 ; 1 ; 0 S), the sixel graphics geometry now and the largest the
// terminal shows (XTSMGRAPHICS, CSI ? 2 ; 1 ; 0 S and CSI ? 2 ; 4 ; 0 S) and
// last the primary device attributes (CSI c).  Every terminal answers the
// last one, and terminals answer in order, so its answer marks the end of
// all the others.
std::string graphics_probe_request();
// The same without the kitty query: the sizes again, after a resize.
std::string graphics_size_request();

struct PixelSize {
  int width = 0;
  int height = 0;
  bool valid() const { return width > 0 && height > 0; }
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct ProbeAnswers {
  bool complete = false;               // the device attributes have arrived
  int rounds = 0;                      // how many times they have
  bool kitty = false;                  // the kitty query was answered "OK"
  bool sixel = false;                  // a 4 among the device attributes
  std::optional<PixelSize> text_area;  // CSI 4 ; height ; width t
  // CSI ? 2 ; 0 ; width ; height S: the first such answer of a round (up to
  // the device attributes) is the geometry now, the second the largest.
  std::optional<PixelSize> sixel_geometry;
  std::optional<PixelSize> sixel_max;
  int sixel_answers = 0;                // XTSMGRAPHICS graphics-geometry answers this round
  std::optional<int> colour_registers;  // CSI ? 1 ; 0 ; count S
  // Bytes that answer none of the queries (keys typed meanwhile), in the
  // order they came, with any unfinished sequence at the end.
  std::string other;
};

// Reads everything received so far.  Answers are recognised wherever they
// stand among other bytes; the first number of the device attributes names
// the terminal's class, the rest are its features (4: sixel graphics).
// Sizes of 0 or beyond 100000 pixels count as not given.  Every answer a
// terminal gives to such queries is taken out of the keys, whatever it
// says: any CSI ? ... S (XTSMGRAPHICS, of any item and status: mlterm
// answers CSI ? 1 ; 3 ; 0 S), the device attributes CSI ? ... c and
// CSI > ... c, any CSI ... t and any APC string (ESC _ ... ESC \).
ProbeAnswers parse_probe_answers(std::string_view bytes);

// How far bytes that begin with ESC go towards one such answer.
enum class AnswerMatch {
  kNo,      // they are no answer (a key, or the Esc key and what follows)
  kMaybe,   // a beginning: more may make one
  kAnswer,  // exactly one whole answer
};
AnswerMatch match_answer(std::string_view bytes);

// Takes the terminal's answers out of its input, one input at a time, as
// the key reader gets them from curses (which hands on every sequence it
// does not know as ESC and single characters).  What begins like an answer
// is held back until it is one (taken into answers()) or cannot be one
// (passed on, in order).
class AnswerFilter {
 public:
  // One input: what is to be read as keys now is appended to `out`.
  void feed(TermInput input, std::vector<TermInput>& out);
  // Nothing more came within hold_ms(): what was held goes on.
  void flush(std::vector<TermInput>& out);
  bool holding() const { return !held_.empty(); }
  // How long to wait for the rest of what is held: `esc_wait_ms` while it
  // could still be the Esc key or an Alt+key (ESC, ESC [, ESC _), longer
  // once only an answer begins so (ESC [ ?, ESC _ G, ESC [ 4 ;).
  int hold_ms(int esc_wait_ms) const;
  const ProbeAnswers& answers() const { return answers_; }

 private:
  void pass_on(std::string_view bytes, std::vector<TermInput>& out) const;
  std::string held_;
  ProbeAnswers answers_;
};

// The largest picture the terminal says it shows as sixel graphics: the
// smaller of its geometry now and its largest (xterm drops an image beyond
// its maxGraphicSize); not given when it told neither.
std::optional<PixelSize> sixel_limit(const ProbeAnswers& answers);

// The graphics to use.  `forced` is the NORBIX_GRAPHICS setting: "sixel",
// "kitty" or "none" decide alone; anything else (or null) leaves it to the
// answers, kitty first, as a terminal that speaks both shows PNG better.
GraphicsProtocol choose_graphics(const ProbeAnswers& answers, const char* forced);

// The size of one text cell in pixels, for a terminal of rows x cols cells:
// the text area's size when the terminal told it, else the window size the
// kernel keeps (TIOCGWINSZ, which may include a border of a few pixels),
// else the sixel geometry (last: xterm clips it to its maxGraphicSize),
// each divided by the cell count; without any of them a guess of 8 x 16.
PixelSize cell_pixels(const ProbeAnswers& answers, PixelSize kernel_window, int rows, int cols);

}  // namespace norbix
