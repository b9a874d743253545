// What the three entry screens (aerobic, bodybuilding, physical) have in
// common: the form keys they set, the first date selection, the key legend
// and main windows they open, the Memory-Error end when the kit refuses a
// window, and the round of dates around select_entry_date.  What each
// screen shows and edits for a date stays with the screen.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>

#include "kit/form.h"
#include "kit/kit.h"
#include "screen/keys.h"
#include "shell/program.h"

namespace norbix {

// The form engine's colours as the kit starts with them; the entry screens
// put them back when a date's editing is done.
inline constexpr std::array<int, 4> kPlainFormColours = {1, 9, 7, 15};

// The form engine's four colours (form_settings().colours).
void set_form_colours(Kit& kit, const std::array<int, 4>& colours);

// Shows the console error box "Memory-Error!" / "Check CPU/Memory, Then
// REBOOT!" with `code`, and `result` (what the kit returned for a window it
// refused) as its special code, then ends the program (ProgramEnd).
[[noreturn]] void entry_memory_error(Program& program, int code, WindowId result);

// How an entry screen lays out its two windows.
struct EntryWindowsOptions {
  // The key legend, four entries a line: a window of that many lines, 80
  // wide, at the foot of the screen.
  std::span<const std::array<int, 4>> legend_lines;
  int main_rows = 20;  // the main window: main_rows x 78 inside at row 1, column 1
  // The Memory-Error codes for the legend and the main window.
  int legend_error = 0;
  int main_error = 0;
};

// An entry screen's windows; `before` was current when they were opened.
struct EntryWindows {
  WindowId before = -1;
  WindowId legend = -1;
  WindowId main = -1;
};

// The opening of an entry screen, in this order: the form engine's finish
// keys set to F10 and its erase-field key to F2 (and left so),
// record_override cleared, and the first select_entry_date.  When that
// selection was left, nothing more: nullopt.  Otherwise opens, hidden and
// in colour 1, the legend window with its legend lines written and the
// main window with a double border in colour 13, then asks PRELOAD DATA?
// (ask_preload).  Ends the program (entry_memory_error) when the kit
// refuses a window.
std::optional<EntryWindows> open_entry_screen(Program& program, int active_months, int drive,
                                              const EntryWindowsOptions& options);

// The switches line on row 0 of the main window (preload at column 0, the
// HI/LO notice at column 60), then the legend and the main window shown,
// the main window on top and current.
void show_date_windows(Program& program, const EntryWindows& windows);

// The main window cleared, both windows hidden.
void hide_date_windows(Kit& kit, const EntryWindows& windows);

// The day record of the entry date: sel_day - 1, bounded to 0..30.
int entry_day_index(const Program& program);

// Calls `enter_date` for the date chosen, then select_entry_date, again
// and again for as long as the selection gives a date (kEnterData).
void for_each_entry_date(Program& program, int active_months, int drive,
                         const std::function<void()>& enter_date);

// Closes both windows; `before` is current again.
void close_entry_screen(Kit& kit, const EntryWindows& windows);

// The key source of a one-line form that stands for one line of a list (an
// aerobic row, a bodybuilding set).  Enter in the last field, Down and Up end
// the form with the finish key and say where to go next: `move` 2 next, 1
// previous (0 when the key ends nothing), `resume_field` the field to start
// the next line in.  Ctrl+Left/Right become the form's Up/Down (previous and
// next field); F8 runs `statistics`; F4 and Alt+F/L/H act on the records.
struct LineFormKeys {
  int last_field = 0;
  int first_field = 0;
  WindowId main_window = -1;
  std::function<void()> statistics;
};
Key filter_line_form_key(Program& program, Form& form, const LineFormKeys& line, int& move,
                         int& resume_field);

}  // namespace norbix
