/*
 * Carries an entry screen from its first date choice, through its windows and its round of dates,
 * to closing. open_entry_screen hands back the window ids that the show, hide and close functions
 * take, so it comes first, and a nullopt from it leaves nothing to close. The form settings it
 * writes stay in the kit, where filter_line_form_key later finds the finish key with which it ends
 * a form.
 */
#include "entry/entry_screen.h"

#include <algorithm>

#include "entry/preload.h"
#include "entry/record_notice.h"
#include "screen/screen.h"
#include "shell/error_box.h"
#include "shell/key_legend.h"
#include "shell/select_entry_date.h"
#include "store/layout.h"

namespace norbix {

namespace {

constexpr int kScreenColour = 1;
constexpr int kBorderColour = 13;

}  // namespace

void set_form_colours(Kit& kit, const std::array<int, 4>& colours) {
  std::copy(colours.begin(), colours.end(), kit.form_settings().colours);
}

void entry_memory_error(Program& program, int code, WindowId result) {
  fail_window(program, code, result);
}

std::optional<EntryWindows> open_entry_screen(Program& program, int active_months, int drive,
                                              const EntryWindowsOptions& options) {
  Kit& kit = program.kit;
  FormSettings& settings = kit.form_settings();
  settings.finish_keys[0] = keys::kF10;
  settings.finish_keys[1] = keys::kF10;
  settings.erase_key = keys::kF2;
  program.record_override = records::RecordOverride::kNone;

  // Asked before a window is opened, so leaving here has nothing to undo.
  if (select_entry_date(program, active_months, drive) == EntryDateChoice::kLeft) {
    return std::nullopt;
  }

  EntryWindows w;
  w.before = kit.current_window();
  const int legend_rows = static_cast<int>(options.legend_lines.size());
  w.legend = kit.window_open(legend_rows, 80, kScreenColour, 0);
  if (w.legend < 0) entry_memory_error(program, options.legend_error, w.legend);
  kit.window_move(w.legend, ScreenBuffer::kRows - legend_rows, 0);
  for (int i = 0; i < legend_rows; ++i) {
    show_key_legend(kit, w.legend, i, options.legend_lines[static_cast<std::size_t>(i)]);
  }
  w.main = kit.window_open(options.main_rows, 78, kScreenColour, 0);
  if (w.main < 0) entry_memory_error(program, options.main_error, w.main);
  kit.window_move(w.main, 1, 1);
  kit.window_set_border(w.main, kBorderColour, kDoubleBox);
  ask_preload(program);
  return w;
}

void show_date_windows(Program& program, const EntryWindows& windows) {
  show_entry_switches(program, windows.main, 0, 0, kPreloadSwitch);
  show_entry_switches(program, windows.main, 0, 60, kNoticeSwitch);
  program.kit.window_show(windows.legend, 1);
  program.kit.window_show(windows.main, 1);
}

void hide_date_windows(Kit& kit, const EntryWindows& windows) {
  kit.window_clear(windows.main);
  kit.window_show(windows.legend, 0);
  kit.window_show(windows.main, 0);
}

int entry_day_index(const Program& program) {
  // Days count from 1 and records from 0: day 31 gives 30, and a sel_day of 0 gives 0 instead of
  // -1.
  return std::clamp(program.sel_day - 1, 0, static_cast<int>(store::day_count) - 1);
}

void for_each_entry_date(Program& program, int active_months, int drive,
                         const std::function<void()>& enter_date) {
  // The body runs before the selection because open_entry_screen has already had the first date
  // chosen.
  do {
    enter_date();
  } while (select_entry_date(program, active_months, drive) == EntryDateChoice::kEnterData);
}

void close_entry_screen(Kit& kit, const EntryWindows& windows) {
  kit.window_close(windows.main, windows.before);
  kit.window_close(windows.legend, windows.before);
}

Key filter_line_form_key(Program& program, Form& form, const LineFormKeys& line, int& move,
                         int& resume_field) {
  Kit& kit = program.kit;
  const Key finish = kit.form_settings().finish_keys[0];
  // Cleared on each call, so a move left by an earlier key is not taken for this one; resume_field
  // changes only when a key ends the line.
  move = 0;
  for (;;) {
    const Key key = kit.key_get();
    switch (key) {
      case keys::kEnter:
        // With fields 0 to 2, Enter in field 0 goes on to the engine, while in field 2 it sets
        // move to 2 and resume_field to 0.
        if (form.current_field() != line.last_field) return key;
        resume_field = line.first_field;
        move = 2;
        return finish;
      case keys::kDown:
        move = 2;
        resume_field = form.current_field();
        return finish;
      case keys::kUp:
        move = 1;
        resume_field = form.current_field();
        return finish;
      case keys::kCtrlLeft:
        // Plain Up and Down are taken above to change lines, so the engine gets its own field
        // steps through the Ctrl keys.
        return keys::kUp;
      case keys::kCtrlRight:
        return keys::kDown;
      case keys::kF8:
        if (line.statistics) line.statistics();
        continue;
      default:
        if (handle_record_key(program, key, line.main_window)) continue;
        return key;
    }
  }
}

}  // namespace norbix
