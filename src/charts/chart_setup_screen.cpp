/*
 * Draws the main window, whose parameter lines are printed again after each change, and keeps the
 * undo copy of a slot whose level is being changed. begin_level_change takes the copy;
 * complete_level_change or undo_level_change drops it. Drawing reads the chart through a const
 * view of program.pty, while the level functions write into that same image through
 * screen.param(), so chart and slot must not move while a change is open.
 */
#include "charts/chart_setup_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "records/chart_slots.h"
#include "shell/key_legend.h"

namespace norbix::charts {

namespace {

// With the 3 cells of "A. " and the 4 blanks in between, 3 + 24 + 4 + 8 gives the 39 of
// kParameterLineLength, so these widths have to change together.
constexpr int kNameWidth = 24;
constexpr int kLabelWidth = 8;
constexpr int kPhysicalHighlight = 27;  // "A. " and the name

// `text` cut or padded with blanks to `width` bytes.  The bytes are CP437,
// one cell each.
std::string padded(std::string_view text, int width) {
  // substr takes what there is when the text is shorter, and resize then supplies the blanks, so a
  // short name fully covers a longer one printed there before.
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

struct HelpLine {
  int row;
  const char* text;
};

constexpr std::array<HelpLine, 10> kHelp = {{
    {10, "This form is used to assign and group together parameters for Charts/      "},
    {11, "Graphs (CG). Each CG will plot up to 4 parameters. There can be 50 CG's.   "},
    {13, "First, enter the CG no. (1-50) assignment. Next select the CG parameter    "},
    {14, "(A,B,C,D) assignment using ↑↓. Then -ENTER- to advance to the next        "},
    {15, "level."},
    {17, "Following levels will allow selecting from Physical Measurements, Aerobics,"},
    {18, "or Bodybuilding lists. Then, for Aerobics and Bodybuilding it will be      "},
    {19, "necessary to assign a subcategory, e.g., running requires identifying      "},
    {20, "Calories, Distance, etc. Lastly, Scale Factors are assigned."},
    {21, "It is only necessary to go through this procedure when changes are desired."},
}};

}  // namespace

void draw_main_window(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  kit.window_clear(screen.main);
  kit.print_at_attr(screen.main, 0, 29, kSetupTitle, " SELECT CHARTS/GRAPHS ");
  kit.print_at(screen.main, 2, 6, "Chart/Graph No.    Parameters               Subcategory");
  // A blank place, then the arrows, Enter and F10.
  show_key_legend(kit, screen.main, 8, {19, 9, 21, 3});
  for (const HelpLine& line : kHelp) kit.print_at(screen.main, line.row, 2, line.text);
  draw_parameter_lines(screen);
}

void draw_parameter_lines(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  const store::ConstChartDef def =
      store::chart_def(std::as_const(screen.program.pty), static_cast<std::size_t>(screen.chart));
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const store::ConstChartParam p = def.param(static_cast<std::size_t>(slot));
    std::string line(1, static_cast<char>('A' + slot));
    line += ". ";
    line += padded(records::slot_name(screen.program.pty, p), kNameWidth);
    line += "    ";
    line += padded(records::slot_short_label(p), kLabelWidth);
    const int colour = slot == screen.slot ? kSetupMark : kSetupPlain;
    kit.print_at_attr(screen.main, parameter_line_row(slot), kParameterLineCol, colour, line);
  }
}

int parameter_line_row(int slot) {
  return 3 + slot;
}

int parameter_line_highlight(const ChartSetupScreen& screen, int slot) {
  const store::ConstChartParam p =
      store::chart_def(std::as_const(screen.program.pty), static_cast<std::size_t>(screen.chart))
          .param(static_cast<std::size_t>(slot));
  return records::slot_level(p) == records::kLevelPhysical ? kPhysicalHighlight
                                                           : kParameterLineLength;
}

void begin_level_change(ChartSetupScreen& screen, int level) {
  const store::ChartParam p = screen.param();
  // Only the first change of a visit is saved. Going from physical to aerobic, back with Esc, then
  // on to bodybuilding keeps the physical bytes, so an undo gives physical again and not the
  // half-made aerobic slot.
  if (!screen.before_level_change) {
    std::array<std::uint8_t, store::chart_param_size> bytes{};
    std::copy(p.bytes().begin(), p.bytes().end(), bytes.begin());
    screen.before_level_change = bytes;
  }
  // Runs after the copy because p refers to the bytes in program.pty, which this call overwrites.
  records::change_slot_level(screen.program.pty, p, level);
}

void complete_level_change(ChartSetupScreen& screen) {
  screen.before_level_change.reset();
}

void undo_level_change(ChartSetupScreen& screen) {
  if (!screen.before_level_change) return;
  const store::ChartParam p = screen.param();
  std::copy(screen.before_level_change->begin(), screen.before_level_change->end(),
            p.bytes().begin());
  // With the copy dropped a second undo does nothing, so it cannot overwrite a later choice.
  screen.before_level_change.reset();
}

void open_panel(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  kit.window_clear(screen.panel);
  kit.window_show(screen.panel, 1);
}

void hide_panel(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  kit.window_show(screen.panel, 0);
  kit.window_select(screen.main);
}

}  // namespace norbix::charts
