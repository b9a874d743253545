/*
 * Runs the analysis screens as a state machine: each step function draws in the main window, takes
 * one decision and returns the next Step, until one returns kLeave. The answers collect in one
 * PictureState that lives for the whole visit, and the two show functions at the ends of the pie
 * and column paths turn them into chart data. Around each chart the display changes to the chart
 * mode and back. Steps further down a path draw below the earlier ones, so it is the way back that
 * clears the window.
 */
#include "charts/data_analysis.h"

#include <cstdio>

#include <array>
#include <memory>

#include "charts/analysis_menu.h"
#include "charts/chart_data.h"
#include "charts/chart_view.h"
#include "charts/cumulative_totals.h"
#include "screen/keys.h"
#include "shell/error_box.h"
#include "shell/key_legend.h"

namespace norbix {

namespace {

using charts::ChoiceMenu;
using charts::MenuItem;
using charts::MenuOutcome;
using charts::NumberOutcome;

constexpr int kWindowColour = 1;
constexpr int kBorderColour = 13;
constexpr int kTitleColour = 5;
constexpr int kKeyLineRefused = 70;
constexpr int kMainRefused = 71;
constexpr int kPieSlicesAsked = 15;

enum class Step {
  kTotals,
  kGraphicSelection,
  kPieMenu,
  kComparison,
  kSlices,
  kColumnMenu,
  kPeriodMenu,
  kChartNumber,
  kLeave,
};

constexpr std::array<MenuItem, 2> kDisplayKinds = {{
    {15, " 1. Column/Line Plots "},
    {47, " 2. Pie Charts        "},
}};
constexpr std::array<MenuItem, 2> kPieQuantities = {{
    {5, " 1. Distribution of Calories      "},
    {41, " 2. Distribution of Weight x Reps "},
}};
constexpr std::array<MenuItem, 2> kPiePeriods = {{
    {8, " 1. Last 30 Days   "},
    {41, " 2. Last Year      "},
}};
constexpr std::array<MenuItem, 3> kPlotStyles = {{
    {9, " 1. Side-by-Side    "},
    {29, " 2. Stacked         "},
    {49, " 3. Line Style      "},
}};
constexpr std::array<MenuItem, 4> kPeriods = {{
    {4, " 1. Monthly Avg "},
    {22, " 2. Monthly Tot "},
    {40, " 3. 30 Days     "},
    {58, " 4. 60 Days     "},
}};

// Any other mode, such as 3, sets graphics_charts to 0, which makes text_mode() true and leaves
// the user the character column chart alone, with no pie path.
bool is_graphics_mode(int mode) {
  // 13 too (320 x 200, 16 colours): a picture fitted to its 40 columns as
  // in modes 4 and 5, not the 80-column character chart.
  return mode == 4 || mode == 5 || mode == 6 || mode == 13 || mode == 14 || mode == 15 ||
         mode == 16;
}

struct Analysis {
  Analysis(Program& p, const ChartViewer& v) : program(p), viewer(v) {}

  Program& program;
  const ChartViewer& viewer;
  charts::PictureState state;
  WindowId key_line = -1;
  WindowId main = -1;

  Kit& kit() { return program.kit; }
  bool text_mode() const { return state.graphics_charts == 0; }
};

// Does not return, so open_windows can use the window ids as valid after its checks.
[[noreturn]] void window_refused(Program& program, int code, WindowId result) {
  fail_window(program, code, result);
}

[[noreturn]] void end_with_status_1(Program& program) {
  program.exit_code = 1;
  end_program(program);
}

void open_windows(Analysis& a) {
  Kit& kit = a.kit();
  a.key_line = kit.window_open(3, 80, kWindowColour, 0);
  if (a.key_line < 0) window_refused(a.program, kKeyLineRefused, a.key_line);
  kit.window_move(a.key_line, 22, 0);
  // Enter, Esc, F10 and a blank place.
  show_key_legend(kit, a.key_line, 1, {2, 6, 3, 19});
  kit.window_show(a.key_line, 1);

  a.main = kit.window_open(20, 78, kWindowColour, 1);
  if (a.main < 0) window_refused(a.program, kMainRefused, a.main);
  kit.window_move(a.main, 1, 1);
  kit.window_set_border(a.main, kBorderColour, kSingleBox);
  kit.window_show(a.main, 1);
}

void clear_main(Analysis& a) {
  a.kit().window_clear(a.main);
}

void help_lines(Analysis& a) {
  a.kit().print_at(a.main, 18, 15, "Use ←→ to highlight your choice, then press -ENTER-.");
  a.kit().print_at(a.main, 19, 15, "               Press -ESC- to go back.                    ");
}

// In each call choice is a field of a.state, so the pick lands straight in the state and is there
// when the menu comes up again.
MenuOutcome menu(Analysis& a, int row, std::span<const MenuItem> items, int highlight, int& choice,
                 bool colour_setup_key = false) {
  ChoiceMenu m;
  m.row = row;
  m.items = items;
  m.highlight_length = highlight;
  m.colour_setup_key = colour_setup_key;
  return charts::run_choice_menu(a.kit(), a.main, m, choice);
}

// ---- Around every chart: the chart display mode and back ----

// Says that the chart mode (one typed in the SELECT DISPLAY MODE box with
// Alt-F1) cannot be set here, and waits for a key.
void say_mode_cannot_be_set(Analysis& a) {
  Kit& kit = a.kit();
  const WindowId before = kit.current_window();
  const WindowId box = kit.window_open(5, 50, 1, 1);
  if (box < 0) return;
  kit.window_move(box, 9, 15);
  kit.window_set_border(box, 13, kSingleBox);
  kit.window_show(box, 1);
  // Big enough for the longest int: 13 + 11 + 22 characters and the terminator make 47.
  char line[48];
  std::snprintf(line, sizeof line, "Display mode %d cannot be set on this", a.program.chart_mode);
  kit.print_at(box, 1, 3, line);
  kit.print_at(box, 2, 3, "terminal.  Strike any key to continue.");
  kit.key_get();
  kit.window_close(box, before);
}

// Sets the chart mode; false, after saying so, when it cannot be set.
// `saved_mode` gets the mode to come back to.
bool enter_chart_mode(Analysis& a, int& saved_mode) {
  Display* display = a.program.display;
  // No message in this case, and saved_mode is left as it was, so callers must not use it after
  // false.
  if (display == nullptr) return false;
  // Read before the switch, or it would record the chart mode itself.
  saved_mode = display->get_video_config().mode;
  if (display->set_video_mode(a.program.chart_mode) != 0) return true;
  say_mode_cannot_be_set(a);
  return false;
}

// Back to the menus' mode, and the menus' windows on top again; false when
// the mode cannot be set again.
bool leave_chart_mode(Analysis& a, int saved_mode) {
  Display& display = *a.program.display;
  display.clear_screen();
  if (display.set_video_mode(saved_mode) == 0) return false;
  Kit& kit = a.kit();
  // The steps that follow a chart expect an empty window and do not clear it themselves.
  clear_main(a);
  kit.window_show(a.key_line, 1);
  kit.window_show(a.main, 1);
  return true;
}

// The daily values are read at most once a visit, when a chart over days first needs them.
void read_daily_once(Analysis& a) {
  if (a.state.daily_loaded) return;
  charts::read_daily_values(a.program, a.state);
  a.state.daily_loaded = true;
}

// ---- The steps ----

Step totals(Analysis& a) {
  if (charts::show_cumulative_totals(a.program, a.main) == charts::TotalsOutcome::kLeave) {
    return Step::kLeave;
  }
  // Coming back to the totals puts these two menus on their first entry; the periods, plot style
  // and chart number keep their last values.
  a.state.pie_quantity = 0;
  a.state.display_kind = 0;
  return Step::kGraphicSelection;
}

void draw_graphic_selection_title(Analysis& a) {
  a.kit().print_at_attr(a.main, 3, 26, kTitleColour, " GRAPHIC DISPLAY SELECTION ");
}

Step graphic_selection(Analysis& a) {
  draw_graphic_selection_title(a);
  // Text mode has column charts only. column_menu in turn goes straight to the period menu, which
  // is why going back from there shows that menu again.
  if (a.text_mode()) return Step::kColumnMenu;
  for (;;) {
    help_lines(a);
    switch (menu(a, 5, kDisplayKinds, 22, a.state.display_kind, true)) {
      // Only this menu passes true for colour_setup_key. The colour form uses the same window, so
      // title and help have to be drawn again, the help by the next pass of the loop.
      case MenuOutcome::kColourSetup:
        if (a.viewer.edit_colour_scheme) a.viewer.edit_colour_scheme(a.program);
        clear_main(a);
        draw_graphic_selection_title(a);
        continue;
      case MenuOutcome::kAccept:
        clear_main(a);
        // Set for both paths; column_menu replaces it with kSlots.
        a.state.series_count = kPieSlicesAsked;
        return a.state.display_kind == 1 ? Step::kPieMenu : Step::kColumnMenu;
      case MenuOutcome::kBack:
        clear_main(a);
        return Step::kTotals;
      case MenuOutcome::kLeave:
        return Step::kLeave;
    }
  }
}

Step pie_menu(Analysis& a) {
  a.kit().print_at_attr(a.main, 3, 34, kTitleColour, " PIE CHARTS ");
  help_lines(a);
  switch (menu(a, 5, kPieQuantities, 34, a.state.pie_quantity)) {
    case MenuOutcome::kAccept:
      // The window is not cleared: the comparison menu appears below this one, and the question
      // for the slices below that.
      return Step::kComparison;
    case MenuOutcome::kLeave:
      return Step::kLeave;
    default:
      clear_main(a);
      return Step::kGraphicSelection;
  }
}

Step comparison(Analysis& a) {
  a.kit().print_at(a.main, 9, 28, " COMPARISON of AVERAGES ");
  switch (menu(a, 11, kPiePeriods, 19, a.state.pie_period)) {
    case MenuOutcome::kAccept:
      return Step::kSlices;
    case MenuOutcome::kLeave:
      return Step::kLeave;
    default:
      clear_main(a);
      return Step::kGraphicSelection;
  }
}

Step show_pie(Analysis& a) {
  // The pie of the last year does without the daily values; for 30 days they must be in state
  // before the count and the slices are worked out.
  if (a.state.pie_period == 0) read_daily_once(a);
  a.state.period_count = records::pie_period_count(a.state);
  charts::prepare_pie(a.program, a.state);
  int saved_mode = 0;
  // A chart mode that cannot be set ends the program here, whereas show_column returns kLeave; on
  // the way back the two are reversed.
  if (!enter_chart_mode(a, saved_mode)) end_with_status_1(a.program);
  if (a.viewer.show_pie_chart) a.viewer.show_pie_chart(a.program, a.state);
  if (!leave_chart_mode(a, saved_mode)) return Step::kLeave;
  return Step::kGraphicSelection;
}

Step slices(Analysis& a) {
  Kit& kit = a.kit();
  kit.print_at(a.main, 12, 20, "No. of variables you would like to chart.");
  kit.print_at(a.main, 14, 30, "Max of 15 allowed");
  charts::NumberPrompt prompt;
  prompt.row = 13;
  prompt.col = 37;
  prompt.low = 1;
  prompt.high = records::kPieSlices;
  prompt.refusal = "Only 1 thru 15 allowed!";
  switch (charts::ask_number(a.program, a.main, prompt, a.state.series_count)) {
    case NumberOutcome::kAccepted:
      return show_pie(a);
    case NumberOutcome::kLeave:
      return Step::kLeave;
    case NumberOutcome::kBack:
      break;
  }
  clear_main(a);
  // Puts 15 back in the prompt's variable, so the question starts afresh next time whatever
  // ask_number left there.
  a.state.series_count = kPieSlicesAsked;
  return Step::kPieMenu;
}

Step column_menu(Analysis& a) {
  a.state.series_count = records::kSlots;
  if (a.text_mode()) {
    a.state.plot_style = kStacked;
    return Step::kPeriodMenu;
  }
  a.kit().print_at_attr(a.main, 3, 29, kTitleColour, " COLUMN/LINE PLOTS ");
  help_lines(a);
  switch (menu(a, 5, kPlotStyles, 18, a.state.plot_style)) {
    case MenuOutcome::kAccept:
      return Step::kPeriodMenu;
    case MenuOutcome::kLeave:
      return Step::kLeave;
    default:
      clear_main(a);
      return Step::kGraphicSelection;
  }
}

Step period_menu(Analysis& a) {
  // The text display mode comes here straight from the cleared window.
  if (a.text_mode()) draw_graphic_selection_title(a);
  help_lines(a);
  switch (menu(a, 8, kPeriods, 16, a.state.period_kind)) {
    case MenuOutcome::kAccept:
      return Step::kChartNumber;
    case MenuOutcome::kLeave:
      return Step::kLeave;
    default:
      clear_main(a);
      return Step::kColumnMenu;
  }
}

Step show_column(Analysis& a) {
  if (a.state.period_kind == records::k30Days || a.state.period_kind == records::k60Days)
    read_daily_once(a);
  a.state.period_count = records::chart_period_count(a.state);
  int saved_mode = 0;
  if (!enter_chart_mode(a, saved_mode)) return Step::kLeave;
  Program& program = a.program;
  charts::PictureState& state = a.state;
  charts::prepare_chart(program, state);
  if (a.viewer.show_column_chart) {
    // The viewer's keys move state.chart_index, and this callback then rebuilds the same state
    // object for the new chart. Capturing by reference is enough, as both objects outlive the
    // call.
    a.viewer.show_column_chart(program, state,
                               [&program, &state] { charts::prepare_chart(program, state); });
  }
  if (!leave_chart_mode(a, saved_mode)) end_with_status_1(program);
  // leave_chart_mode has cleared the window. In text mode the period menu draws the title itself,
  // so it can be entered directly.
  return a.text_mode() ? Step::kPeriodMenu : Step::kGraphicSelection;
}

Step chart_number(Analysis& a) {
  Kit& kit = a.kit();
  kit.print_at(a.main, 11, 26, "No. of Chart to be Plotted.");
  kit.print_at(a.main, 13, 30, "No.s 1-50 allowed");
  charts::NumberPrompt prompt;
  prompt.row = 12;
  prompt.col = 37;
  prompt.low = 1;
  prompt.high = records::kCharts;
  prompt.refusal = "Only 1 thru 50 allowed!";
  // The user counts from 1, state from 0: index 0 is offered as 1, and 50 is stored as 49. If the
  // viewer's keys moved to another chart, the number offered next is the chart shown last. Going
  // back drops this local copy and leaves chart_index alone.
  int number = a.state.chart_index + 1;
  switch (charts::ask_number(a.program, a.main, prompt, number)) {
    case NumberOutcome::kAccepted:
      a.state.chart_index = number - 1;
      return show_column(a);
    case NumberOutcome::kLeave:
      return Step::kLeave;
    case NumberOutcome::kBack:
      break;
  }
  clear_main(a);
  return Step::kColumnMenu;
}

Step run_step(Analysis& a, Step step) {
  switch (step) {
    case Step::kTotals:
      return totals(a);
    case Step::kGraphicSelection:
      return graphic_selection(a);
    case Step::kPieMenu:
      return pie_menu(a);
    case Step::kComparison:
      return comparison(a);
    case Step::kSlices:
      return slices(a);
    case Step::kColumnMenu:
      return column_menu(a);
    case Step::kPeriodMenu:
      return period_menu(a);
    case Step::kChartNumber:
      return chart_number(a);
    case Step::kLeave:
      break;
  }
  return Step::kLeave;
}

}  // namespace

int data_analysis(Program& program, const ChartViewer& viewer) {
  Kit& kit = program.kit;
  FormSettings& settings = kit.form_settings();
  // Both finish keys become F10 and are not put back here.
  settings.finish_keys[0] = keys::kF10;
  settings.finish_keys[1] = keys::kF10;
  kit.cursor_off();
  program.master_dirty = 1;

  // The state is large (the daily table); it lives on the heap.
  auto analysis = std::make_unique<Analysis>(program, viewer);
  Analysis& a = *analysis;
  a.state.graphics_charts = is_graphics_mode(program.chart_mode) ? 1 : 0;
  charts::compute_span(program, a.state);

  // Taken before the two windows open; the id goes back to the kit when main, the last one, is
  // closed.
  const WindowId previous = kit.window_select(-1);
  open_windows(a);
  Step step = Step::kTotals;
  while (step != Step::kLeave) step = run_step(a, step);
  kit.window_close(a.key_line);
  kit.window_close(a.main, previous);
  return 0;
}

// Supplies the real chart screens. The other overload also accepts a viewer with empty entries: it
// tests each one before the call and skips the drawing, while the display mode still changes and
// returns.
int data_analysis(Program& program) {
  ChartViewer viewer;
  viewer.show_column_chart = charts::show_column_chart;
  viewer.show_pie_chart = charts::show_pie_chart;
  viewer.edit_colour_scheme = charts::edit_colour_scheme;
  return data_analysis(program, viewer);
}

}  // namespace norbix
