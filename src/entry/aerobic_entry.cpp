#include "entry/aerobic_entry.h"

#include <array>
#include <optional>
#include <utility>

#include "entry/aerobic_check.h"
#include "entry/aerobic_statistics.h"
#include "entry/entry_screen.h"
#include "entry/record_notice.h"
#include "records/aerobic_columns.h"
#include "records/aerobic_recording.h"
#include "shell/form_popups.h"
#include "shell/key_help.h"
#include "store/layout.h"

namespace norbix {

namespace {

using namespace aerobic;

constexpr int kHighlight = 13;
constexpr int kHeadingColour = 5;
constexpr int kFirstRow = 5;  // window row of exercise 0
constexpr int kRowCount = static_cast<int>(store::aerobic_count);

// Key legend entries, four a line.
constexpr std::array<std::array<int, 4>, 3> kLegendLines = {{
    {6, 2, 14, 20},   // Esc, Enter, Up/Down fields, F4
    {16, 17, 15, 1},  // Ctrl+arrows, Up/Down a line, Left/Right, F2
    {12, 13, 19, 3},  // F8 (two halves), blank, F10
}};
// The legend's three lines at the foot of the screen, the 20-row main
// window above them.
constexpr EntryWindowsOptions kWindows = {
    .legend_lines = kLegendLines, .main_rows = 20, .legend_error = 40, .main_error = 41};

// The edit line's fields: prompt column, data column, picture.  The data
// columns lie over the values of the row written by draw_row.
struct LineField {
  int prompt_col;
  int value_col;
  const char* mask;
};
constexpr std::array<LineField, kColumnCount> kLineFields = {{
    {0, 2, "999"},
    {6, 8, "99.9"},
    {13, 15, "999"},
    {19, 21, "999"},
    {25, 27, "9999.9"},
    {34, 36, "99"},
    {39, 41, "9999"},
}};
constexpr int kLineCols = 49;
constexpr int kLineClosingCol = 46;
constexpr int kLineScreenCol = 30;  // over window columns 29..77 of the row

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// Exercise r as stored: number and name, then the day's seven values.
void draw_row(const AerobicForm& state, int r) {
  Program& program = state.program;
  Kit& kit = program.kit;
  const WindowId w = state.main_window;
  const int y = kFirstRow + r;
  const store::ConstListEntry exercise = store::aerobic_list(std::as_const(program.pty), at(r));
  const Values v =
      values(store::day_record(std::as_const(program.pte), at(state.day_index)).aerobic(at(r)));
  // Tenths are split by unsigned division, as everywhere.
  auto whole = [](std::uint16_t t) { return static_cast<int>(t / 10u); };
  auto tenth = [](std::uint16_t t) { return static_cast<int>(t % 10u); };
  kit.printf_at(w, y, 1, "%.3d│%s", static_cast<int>(exercise.personal_no()),
                exercise.name().c_str());
  kit.printf_at(w, y, 29, "│ %3d │ %2d.%1d │ %3d ", v[at(kThr)], whole(v[at(kDs)]),
                tenth(v[at(kDs)]), v[at(kNu)]);
  kit.printf_at(w, y, 48, "│ %3d │ %4d.%1d ", v[at(kTime)], whole(v[at(kInt)]), tenth(v[at(kInt)]));
  kit.printf_at(w, y, 63, "│ %2d │ %4d │", v[at(kEl)], v[at(kCal)]);
}

void draw_date_screen(const AerobicForm& state) {
  Program& program = state.program;
  Kit& kit = program.kit;
  const WindowId w = state.main_window;
  kit.print_at(w, 1, 68, program.sldatef);
  kit.print_at(w, 1, 1, store::master_fields(std::as_const(program.pty)).full_name());
  kit.print_at_attr(w, 0, 25, kHeadingColour, "  *** AEROBIC EXERCISE ***  ");
  kit.print_at_attr(w, 4, 1, kHeadingColour, "No.│  Exercise Name         │ ");
  kit.print_at_attr(w, 4, 30, kHeadingColour, " THR │  DS  │  NU │ TIME│   INT  │ EL │  CAL │ ");
  for (int r = 0; r < kRowCount; ++r) {
    if (store::aerobic_list(std::as_const(program.pty), at(r)).personal_no() != 0) {
      draw_row(state, r);
    }
  }
}

void build_row_form(AerobicForm& state, Form& form) {
  Program& program = state.program;
  for (int c = 0; c < kColumnCount; ++c) {
    const LineField& lf = kLineFields[at(c)];
    FieldDef def;
    def.row = 0;
    def.prompt_col = lf.prompt_col;
    def.prompt = "│";
    def.value_col = lf.value_col;
    def.mask = lf.mask;
    def.options = kFieldShowBuffer | kFieldAutoClear;
    if (c == kDs) {
      def.kind = FieldKind::kDouble;
      def.binding = bind_double(state.ds_buffer);
    } else if (c == kInt) {
      def.kind = FieldKind::kDouble;
      def.binding = bind_double(state.int_buffer);
    } else {
      def.kind = FieldKind::kUInt16;
      def.binding = bind_uint16(state.values[at(c)]);
    }
    form.field_define(std::move(def));
  }
  form.text_define(0, kLineClosingCol, "│", kHighlight);
  form.key_source = [&state](Form& f) { return filter_aerobic_key(state, f); };
  form.field_entry = [&state](Form& f) { return show_aerobic_help(state, f); };
  form.help = key_help(KeyHelpScreen::kAerobicEntry);
  form.field_check = [&state](Form& f) { return check_aerobic_field(state, f.current_field()); };
  form.error_display = [&program](Form&) { return show_entry_error(program); };
  form.esc = [](Form& f) { return request_leave(f); };
  // Esc leaves the row at once, without a verification box.
  form.leave_confirm = [](Form&) { return 1; };
}

// Edits row state.row in the edit line window `line` until the row form
// ends; state.row_move then says where to go.
void edit_row(AerobicForm& state, WindowId line) {
  Program& program = state.program;
  Kit& kit = program.kit;
  const int r = state.row;
  const auto row = at(r);

  load_aerobic_marks(state);
  const store::AerobicEntry day = store::day_record(program.pte, at(state.day_index)).aerobic(row);
  // The preloaded values are the row's from here, month figures included.
  if (store::master_fields(program.pty).preload_flag() == 1) {
    records::preload_aerobic_row(aerobic_entry_day(state), r);
  }
  state.values = values(day);

  kit.area_set_attr(state.main_window, kFirstRow + r, 0, 29, kHighlight);
  kit.window_move(line, kFirstRow + r + 1, kLineScreenCol);
  kit.window_show(line, 1);

  {
    Form form(kit, line);
    build_row_form(state, form);
    state.ds_buffer = state.values[at(kDs)] / 10.0;
    state.int_buffer = state.values[at(kInt)] / 10.0;
    kit.cursor_on();
    form.run();
  }
  kit.cursor_off();
  kit.window_show(line, 0);
  kit.window_clear(line);

  // The field check stored every accepted value in the day record as it
  // went.  Leaving by Esc sets the form's edit values back to where the row
  // started, so the day record, not the edit values, is what the row holds.
  state.values = values(day);
  draw_row(state, r);
}

// The date's rows, one after another, until a row form ends without a
// row move.
void visit_date(AerobicForm& state, const EntryWindows& windows) {
  Program& program = state.program;
  Kit& kit = program.kit;
  show_date_windows(program, windows);
  state.day_index = entry_day_index(program);
  draw_date_screen(state);

  set_form_colours(kit, {kHighlight, kHighlight, kHighlight, kHeadingColour});
  state.row = 0;
  state.resume_field = 0;
  state.row_move = kRowStay;
  const WindowId line = kit.window_open(1, kLineCols, kHighlight, 0);
  if (line < 0) entry_memory_error(program, 42, line);
  do {
    edit_row(state, line);
    state.row = next_aerobic_row(program.pty, state.row, state.row_move);
  } while (state.row_move != kRowStay);

  set_form_colours(kit, kPlainFormColours);
  kit.window_clear(line);
  hide_date_windows(kit, windows);
  kit.window_close(line, windows.main);
}

}  // namespace

int next_aerobic_row(const store::MasterImage& pty, int row, int move) {
  if (move != kRowPrevious && move != kRowNext) return row;
  const int step = move == kRowPrevious ? kRowCount - 1 : 1;
  int r = ((row % kRowCount) + kRowCount) % kRowCount;
  do {
    r = (r + step) % kRowCount;
  } while (r > 0 && store::aerobic_list(pty, at(r)).personal_no() == 0);
  return r;
}

Key filter_aerobic_key(AerobicForm& state, Form& form) {
  static_assert(kRowPrevious == 1 && kRowNext == 2);
  const LineFormKeys line{kCal, kThr, state.main_window, [&] { show_aerobic_statistics(state); }};
  return filter_line_form_key(state.program, form, line, state.row_move, state.resume_field);
}

void enter_aerobic_data(Program& program, int active_months, int drive) {
  const std::optional<EntryWindows> windows =
      open_entry_screen(program, active_months, drive, kWindows);
  if (!windows) return;
  AerobicForm state(program);
  state.main_window = windows->main;
  for_each_entry_date(program, active_months, drive, [&] { visit_date(state, *windows); });
  close_entry_screen(program.kit, *windows);
}

}  // namespace norbix
