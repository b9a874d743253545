// The state and the main window of the SELECT CHARTS/GRAPHS screen, shared
// by its steps (chart_setup.cpp: chart number, letter, leaving;
// chart_setup_panel.cpp: level, item, subcategory; scale_limits_panel.cpp:
// the range scale limits).
//
// Each step reads keys until the user decides and returns the step that
// follows.  Only Enter in the level, item, subcategory and scale steps
// changes the definition, one byte group at a time, in program.pty.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "kit/kit.h"
#include "shell/program.h"
#include "store/images.h"
#include "store/layout.h"

namespace norbix::charts {

enum class SetupStep {
  kChartNumber,  // 1
  kLetter,       // 2
  kLevel,        // 3
  kItem,         // 4
  kSubcategory,  // 5
  kScale,        // 6
  kLeave,        // 7
};

inline constexpr int kSetupPlain = 1;      // the windows' own colour
inline constexpr int kSetupHighlight = 9;  // the choice being made
inline constexpr int kSetupMark = 13;      // border, current slot, chart number
inline constexpr int kSetupTitle = 5;

inline constexpr int kChartCount = 50;
inline constexpr int kSlotCount = 4;

struct ChartSetupScreen {
  Program& program;
  WindowId main = -1;   // 23 x 78, framed, at screen row 1, column 1
  WindowId panel = -1;  // 13 x 78, no frame, over rows 10..22 of main
  int chart = 1;        // 1..50, the chart being edited
  int slot = 0;         // 0..3 for the letters A..D
  // The slot's bytes as they were before a level change that is not yet
  // completed (a level taken with Enter, its item not yet): backing out of
  // the change, or leaving before it is completed, puts them back.
  std::optional<std::array<std::uint8_t, store::chart_param_size>> before_level_change = {};

  Kit& kit() const { return program.kit; }
  // The slot being edited, in program.pty.
  store::ChartParam param() const {
    return store::chart_def(program.pty, static_cast<std::size_t>(chart))
        .param(static_cast<std::size_t>(slot));
  }
};

// A level change of the current slot begins: its bytes are kept (unless an
// earlier change of the same visit to the level step kept them already)
// and the slot takes `level` with an item and a subcategory that level can
// have (records::change_slot_level).  So the slot never names what its
// level has not, even while the change is under way.
void begin_level_change(ChartSetupScreen& screen, int level);
// The level change is completed (its item was taken): nothing to put back.
void complete_level_change(ChartSetupScreen& screen);
// The level change is backed out of, or the screen left before it was
// completed: the slot gets the bytes it had before.  Nothing happens when
// no change is under way.
void undo_level_change(ChartSetupScreen& screen);

// Clears the main window and draws its fixed texts, the key legend, the
// help text and the parameter lines of the current chart.
void draw_main_window(ChartSetupScreen& screen);

// Rows 3..6 from column 22: "A. <name, 24 wide>    <label, 8 wide>" for
// slots A..D of the current chart; the current slot in colour 13, the
// others in colour 1.  Unassigned slots show only their letter.
void draw_parameter_lines(ChartSetupScreen& screen);

// Row and length of a slot's line as the letter step highlights it: 27
// cells for a physical slot (it has no label), 39 otherwise.
int parameter_line_row(int slot);
int parameter_line_highlight(const ChartSetupScreen& screen, int slot);
inline constexpr int kParameterLineCol = 22;
inline constexpr int kParameterLineLength = 39;

// Clears the choice panel and shows it over the help text.
void open_panel(ChartSetupScreen& screen);
// Hides the choice panel; the main window is current again.
void hide_panel(ChartSetupScreen& screen);

}  // namespace norbix::charts
