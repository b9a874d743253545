/*
 * Puts a prepared chart on the display, or a notice when it has too few parameters, and ends with
 * the key line in either case. The program's switches are first turned into a bounded look, which
 * the picture code takes together with the state. The picture branch does not clear the screen, so
 * a caller that redraws must clear the old chart first.
 */
#include "charts/chart_draw.h"

#include <span>
#include <string>
#include <string_view>

namespace norbix::charts {
namespace {

constexpr int kNoticeColour = 6;
constexpr int kTitleColour = 14;
constexpr int kKeyLineColour = 4;
constexpr int kKeyLineRow = 24;

constexpr const char* kColumnKeys =
    "  F10=Finished   ↓↑=Next or Previous Chart   F5=Change Colors   F6=Pattern  ";
constexpr const char* kPieKeys =
    "        F10=Finished        F5=Change Colors        F6=Change Pattern       ";
// The same keys in the 40 columns of the 320-pixel modes.
constexpr const char* kNarrowColumnKeys = "F10=Finish ↓↑=Chart F5=Colors F6=Pattern";
constexpr const char* kNarrowPieKeys = "  F10=Finished  F5=Colors  F6=Pattern";

struct NoticeLine {
  int row;
  int col;
  const char* text;
};

constexpr NoticeLine kColumnNotice[] = {
    {8, 12, "There are no parameters assigned to this Chart No.!"},
    {9, 12, "Column and Line Charts require that at least one (1)"},
    {10, 12, "parameter be assigned."},
    {12, 12, "To assign parameters, return to the Main Menu and use the"},
    {13, 12, "DATA ANALYSIS-SELECT CHARTS/GRAPHS option."},
    {15, 14, "Use the directions below to exit or select another chart."},
};

constexpr NoticeLine kPieNotice[] = {
    {9, 12, "There are not enough parameters assigned to create this"},
    {10, 12, "Pie Chart.  Pie Charts require at least two (2) parameters."},
    {12, 12, "To assign parameters, return to the Main Menu and use the"},
    {13, 12, "DATA ANALYSIS-SELECT CHARTS/GRAPHS option."},
    {15, 23, "Use  F10  to Exit."},
};

// Only 1 means a pie; any other number is treated as a column or line chart.
bool is_pie(const PictureState& state) {
  return state.display_kind == 1;
}

void put(Display& display, int row, int col, int colour, std::string_view text) {
  display.set_text_position(row, col);
  display.set_text_colour(colour);
  display.out_text(text);
}

}  // namespace

ChartLook chart_look(const Program& program) {
  ChartLook look;
  look.sixteen_colours =
      program.chart_mode == 13 || program.chart_mode == 14 || program.chart_mode == 16;
  // Bounded before it is used, because the same number indexes the colour schemes just below.
  look.colour_scheme = records::scheme_index(program.colour_scheme);
  look.pattern_mode = program.pattern_mode;
  const auto& scheme = program.colour_schemes[static_cast<std::size_t>(look.colour_scheme)];
  for (int f = 0; f < records::kSchemeFieldCount; ++f) {
    // Wraps numbers beyond the palette: 99 becomes 3 and -1 becomes 15.
    look.colours[static_cast<std::size_t>(f)] = scheme_colour(scheme[static_cast<std::size_t>(f)]);
  }
  return look;
}

// Without a display nothing happens. With data but no pixel page the picture is skipped, yet the
// key line still appears, so the user can see how to leave.
void draw_chart(Program& program, const PictureState& state) {
  if (program.display == nullptr) return;
  Display& display = *program.display;
  const bool pie = is_pie(state);
  if (chart_has_data(state)) {
    if (PixelPage* page = display.pixel_page()) {
      const VideoConfig config = display.get_video_config();
      ChartLayer layer(*page);
      draw_chart_picture(layer, chart_look(program), state,
                         chart_window_bottom(config.height, config.text_rows));
    }
  } else {
    display.clear_screen();
    // Which chart it is, above the notice.
    std::string which = state.title;
    // An untitled column chart is named by its number counted from 1, so chart_index 0 reads
    // "Chart No. 1".
    if (which.empty()) {
      which = pie ? std::string("Pie Chart") : "Chart No. " + std::to_string(state.chart_index + 1);
    }
    const int cols = display.get_video_config().text_cols;
    const int len = static_cast<int>(which.size());
    // Centres the title: 11 characters in 80 columns start at column (80 - 11) / 2 = 34. One as
    // wide as the screen or wider starts at column 0, which avoids a negative position.
    put(display, 5, len < cols ? (cols - len) / 2 : 0, kTitleColour, which);
    // The two notices are arrays of different lengths, hence different types; wrapping both in a
    // span gives the conditional a single type to loop over.
    for (const NoticeLine& line : pie ? std::span<const NoticeLine>(kPieNotice)
                                      : std::span<const NoticeLine>(kColumnNotice)) {
      put(display, line.row, line.col, kNoticeColour, line.text);
    }
  }
  // The narrow column line fills exactly 40 cells, so lengthening any of its labels would overrun
  // the row.
  const bool narrow = display.get_video_config().text_cols < ScreenBuffer::kCols;
  const char* keys =
      narrow ? (pie ? kNarrowPieKeys : kNarrowColumnKeys) : (pie ? kPieKeys : kColumnKeys);
  put(display, kKeyLineRow, 0, kKeyLineColour, keys);
}

}  // namespace norbix::charts
