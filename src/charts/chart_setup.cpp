#include "charts/chart_setup.h"

#include <cstdint>
#include <utility>

#include "charts/chart_setup_panel.h"
#include "charts/chart_setup_screen.h"
#include "charts/scale_limits_panel.h"
#include "kit/form.h"
#include "screen/keys.h"
#include "shell/error_box.h"
#include "shell/file_access.h"
#include "shell/form_popups.h"
#include "shell/key_help.h"
#include "shell/unsaved_month.h"
#include "store/data_file_names.h"

namespace norbix {

namespace {

using charts::ChartSetupScreen;
using charts::SetupStep;

// The kit refused a window: the console form of the error box with the
// kit's result, and the end of the program.
[[noreturn]] void window_refused(Program& program, int code, WindowId result) {
  fail_window(program, code, result);
}

void open_windows(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  screen.main = kit.window_open(23, 78, charts::kSetupPlain, 1);
  if (screen.main < 0) window_refused(screen.program, 60, screen.main);
  kit.window_move(screen.main, 1, 1);
  kit.window_set_border(screen.main, charts::kSetupMark, kSingleBox);
  kit.window_show(screen.main, 1);

  screen.panel = kit.window_open(13, 78, charts::kSetupPlain, 0);
  if (screen.panel < 0) window_refused(screen.program, 61, screen.panel);
  kit.window_move(screen.panel, 11, 1);
  kit.window_select(screen.main);
}

// Step 1: the chart number, in a one-field form at (4, 9).
SetupStep enter_chart_number(ChartSetupScreen& screen) {
  Program& program = screen.program;
  Kit& kit = screen.kit();
  charts::hide_panel(screen);
  charts::draw_main_window(screen);

  std::int16_t number = static_cast<std::int16_t>(screen.chart);
  Form form(kit, screen.main);
  FieldDef field;
  field.row = 4;
  field.value_col = 9;
  field.mask = "99";
  field.binding = bind_int16(number);
  field.kind = FieldKind::kInt16;
  field.options = kFieldShowBuffer | kFieldAutoClear;
  form.field_define(std::move(field));

  // F10 leaves the screen as Esc does.  The number is only where the
  // screen stands, so a half-typed one need not pass the check first.
  bool finished = false;
  form.key_source = [&finished](Form& f) -> Key {
    const Key k = f.kit().key_get();
    if (k != keys::kF10) return k;
    finished = true;
    return keys::kEsc;
  };
  form.field_check = [&program, &number](Form&) {
    if (number >= 1 && number <= charts::kChartCount) return 1;
    program.entry_message = "Only 1 thru 50 allowed!";
    return 0;
  };
  form.error_display = [&program](Form&) { return show_entry_error(program); };
  form.help = key_help(KeyHelpScreen::kChartNumber);

  kit.cursor_on();
  const FormEnd end = form.run();
  kit.cursor_off();
  if (finished || end != FormEnd::kFinished) return SetupStep::kLeave;

  screen.chart = number;
  screen.slot = 0;
  kit.printf_at_attr(screen.main, 4, 8, charts::kSetupMark, " %3d ", number);
  charts::draw_parameter_lines(screen);
  return SetupStep::kLetter;
}

// Step 2: the slot letter, chosen with Up and Down on the parameter lines.
SetupStep choose_letter(ChartSetupScreen& screen) {
  Kit& kit = screen.kit();
  for (;;) {
    const int row = charts::parameter_line_row(screen.slot);
    kit.area_set_attr(screen.main, row, charts::kParameterLineCol,
                      charts::parameter_line_highlight(screen, screen.slot),
                      charts::kSetupHighlight);
    const Key k = kit.key_get();
    if (k == keys::kUp || k == keys::kDown) {
      kit.area_set_attr(screen.main, row, charts::kParameterLineCol, charts::kParameterLineLength,
                        charts::kSetupPlain);
      const int step = k == keys::kUp ? charts::kSlotCount - 1 : 1;
      screen.slot = (screen.slot + step) % charts::kSlotCount;
    } else if (k == keys::kEnter) {
      return SetupStep::kLevel;
    } else if (k == keys::kEsc) {
      return SetupStep::kChartNumber;
    } else if (k == keys::kF10) {
      return SetupStep::kLeave;
    }
  }
}

SetupStep run_step(ChartSetupScreen& screen, SetupStep step) {
  switch (step) {
    case SetupStep::kChartNumber:
      return enter_chart_number(screen);
    case SetupStep::kLetter:
      return choose_letter(screen);
    case SetupStep::kLevel:
      return charts::choose_level(screen);
    case SetupStep::kItem:
      return charts::choose_item(screen);
    case SetupStep::kSubcategory:
      return charts::choose_subcategory(screen);
    case SetupStep::kScale:
      return charts::choose_scale_limits(screen);
    case SetupStep::kLeave:
      break;
  }
  return SetupStep::kLeave;
}

}  // namespace

int select_charts(Program& program, int /*code*/, int drive) {
  Kit& kit = program.kit;
  program.master_dirty = 1;
  FormSettings& settings = kit.form_settings();
  settings.finish_keys[0] = keys::kF10;
  settings.finish_keys[1] = keys::kF10;

  ChartSetupScreen screen{program};
  const WindowId previous = kit.window_select(-1);
  open_windows(screen);

  SetupStep step = SetupStep::kChartNumber;
  while (step != SetupStep::kLeave) step = run_step(screen, step);

  // Step 7: what was stored in the earlier steps goes to the disk, however
  // the user left.
  kit.window_close(screen.panel);
  kit.window_close(screen.main, previous);
  // While a month is only in memory, fty.dat waits for it (its figures
  // count the month's days); master_dirty keeps the setup for then.
  if (!save_month_before_master(program)) return 0;
  if (write_data_file(program, store::kMasterFileName, program.pty.bytes, drive,
                      "Problem is with the Master Data File.") == FileAnswer::kGaveUp) {
    error_box(program, "Error-Writing Disk Files!", "Check Disk and Drive, Then REBOOT!", 62,
              kErrorBoxWindow);
    end_program(program);
  }
  return 0;
}

}  // namespace norbix
