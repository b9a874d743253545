#include "entry/physical_entry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "entry/entry_screen.h"
#include "entry/physical_check.h"
#include "entry/physical_statistics.h"
#include "entry/preload.h"
#include "entry/record_notice.h"
#include "shell/form_popups.h"
#include "shell/key_help.h"
#include "store/images.h"
#include "store/layout.h"

namespace norbix {

namespace {

// Key legend entries, four a line; the first line is left blank.
constexpr std::array<std::array<int, 4>, 4> kLegendLines = {{
    {19, 22, 23, 24},  // blanks
    {6, 2, 14, 20},    // Esc, Enter, Up/Down fields, F4
    {15, 16, 19, 1},   // Left/Right a char, Ctrl+arrows a field, blank, F2
    {12, 13, 19, 3},   // F8 (two halves), blank, F10
}};
// The legend's four lines at the foot of the screen, the 19-row main
// window above them.
constexpr EntryWindowsOptions kWindows = {
    .legend_lines = kLegendLines, .main_rows = 19, .legend_error = 30, .main_error = 31};

struct FixedText {
  int row, col, colour;
  const char* text;
};
constexpr std::array<FixedText, 7> kFixedTexts = {{
    {0, 27, 5, " *** PHYSICAL DATA *** "},
    {2, 7, 5, "    MEASUREMENTS    "},
    {2, 44, 5, "         VITAL DATA          "},
    {18, 5, 7, "  Note: __._ is in (.1) inches.  "},
    {5, 44, 1, "Recovery Heart Rate"},
    {12, 17, 1, "Left  Right"},
    {11, 44, 1, "Cholestrol Levels"},
}};

// Where each measurement sits.  A right-hand girth repeats its partner's
// label, either over the partner's label or under its own data, so each
// pair shows one label under the "Left  Right" heading.
struct FieldPlace {
  int row, label_col, data_col;
  const char* label;
  const char* mask;
};
constexpr std::array<FieldPlace, kPhysicalFieldCount> kFields = {{
    {3, 7, 20, "Weight(lbs)", "999"},
    {4, 7, 21, "Body Fat(%)", "99"},
    {5, 7, 19, "Neck", "99.9"},
    {6, 7, 19, "Shoudlers", "99.9"},
    {7, 7, 19, "Bust/Chest", "99.9"},
    {8, 9, 19, "Expanded", "99.9"},
    {9, 7, 19, "Waist/Ab", "99.9"},
    {10, 7, 19, "Hips", "99.9"},
    {11, 7, 19, "Height", "99.9"},
    {13, 7, 17, "Arms", "99.9"},
    {13, 23, 23, "Arms", "99.9"},
    {14, 7, 17, "Forearms", "99.9"},
    {14, 7, 23, "Forearms", "99.9"},
    {15, 7, 17, "Thighs", "99.9"},
    {15, 7, 23, "Thighs", "99.9"},
    {16, 7, 17, "Calves", "99.9"},
    {16, 7, 23, "Calves", "99.9"},
    {3, 44, 66, "Blood Press Sys", "999"},
    {3, 60, 69, "/Dia", "/999"},
    {4, 44, 70, "Resting Heart Rate", "999"},
    {6, 50, 70, "Immediate", "999"},
    {7, 50, 70, "After  1 min.", "999"},
    {8, 50, 70, "After  5 min.", "999"},
    {9, 50, 70, "After 10 min.", "999"},
    {10, 44, 71, "General Feeling(1-10)", "99"},
    {12, 55, 70, "Total", "999"},
    {13, 55, 70, "LDL", "999"},
    {14, 55, 70, "HDL", "999"},
    {15, 44, 70, "Triglycerides", "999"},
    {16, 44, 70, "Glucose", "999"},
    {17, 44, 69, "Miscellaneous", "9999"},
}};

// Ctrl+Right / Ctrl+Left move along the screen rows: {right, left}, -1
// where the row ends.
struct Neighbours {
  int right, left;
};
constexpr std::array<Neighbours, kPhysicalFieldCount> kNeighbours = {{
    {17, -1},  // 0 Weight
    {18, -1},  // 1 Body Fat
    {19, -1},  // 2 Neck
    {20, -1},  // 3 Shoulders
    {21, -1},  // 4 Bust/Chest
    {22, -1},  // 5 Expanded
    {23, -1},  // 6 Waist/Ab
    {24, -1},  // 7 Hips
    {25, -1},  // 8 Height
    {10, -1},  // 9 Left Arm
    {26, 9},   // 10 Right Arm
    {12, -1},  // 11 Lt Forearm
    {27, 11},  // 12 Rt Forearm
    {14, -1},  // 13 Lt Thigh
    {28, 13},  // 14 Rt Thigh
    {16, -1},  // 15 Left Calf
    {29, 15},  // 16 Right Calf
    {18, 0},   // 17 Blood Press Sys
    {-1, 17},  // 18 /Dia
    {-1, 1},   // 19 Resting Heart Rate
    {-1, 3},   // 20 Immediate
    {-1, 4},   // 21 After 1 min.
    {-1, 5},   // 22 After 5 min.
    {-1, 6},   // 23 After 10 min.
    {-1, 7},   // 24 General Feeling
    {-1, 8},   // 25 Total
    {-1, 10},  // 26 LDL
    {-1, 12},  // 27 HDL
    {-1, 14},  // 28 Triglycerides
    {-1, 16},  // 29 Glucose
    {-1, 16},  // 30 Miscellaneous
}};

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

// A field bound to value c of the form's edit values.
FieldBinding bind_edit_value(records::PhysicalDay& edit, int c) {
  FieldBinding b;
  b.get_number = [&edit, c] { return static_cast<double>(edit[at(c)]); };
  b.set_number = [&edit, c](double x) {
    const double v = std::isnan(x) ? 0.0 : std::clamp(std::trunc(x), 0.0, 65535.0);
    edit[at(c)] = static_cast<std::uint16_t>(v);
  };
  return b;
}

// Edits the date of program.sldatef until the form ends.
void edit_date(PhysicalForm& state, const EntryWindows& windows) {
  Program& program = state.program;
  Kit& kit = program.kit;
  const WindowId main = windows.main;

  // The main window is shown only once the form is built over it.
  kit.window_clear(main);
  kit.window_show(windows.legend, 1);
  show_entry_switches(program, main, 0, 0, kPreloadSwitch);
  show_entry_switches(program, main, 0, 60, kNoticeSwitch);
  state.day_index = entry_day_index(program);
  state.jump_pending = 0;

  const records::EntryDay day = entry_day(state);
  const records::PhysicalDay opened = records::physical_day(day);
  // The first, highest, lowest and last values as the date found them, for
  // an Esc to put back.
  const records::PhysicalMarks marks_opened = records::physical_marks_of(program.pty);
  // A preload fills only the form: the day gets the values when the form
  // is left with F10, or one by one as their fields are taken.
  state.edit = store::master_fields(program.pty).preload_flag() == 1
                   ? records::physical_last_values(program.pty)
                   : opened;

  kit.print_at(main, 1, 35, program.sldatef);
  FormEnd end = FormEnd::kEscaped;
  {
    Form form(kit, main);
    load_girth_edit(state);
    build_physical_form(state, form);
    kit.window_show(main, 1);
    kit.cursor_on();
    end = form.run();
  }
  store_girth_edit(state);
  // Esc is "go back": the visit leaves nothing behind, not even a preload
  // the user never accepted, nor the marks and last values of the fields
  // taken on the way (a lowest no day holds would otherwise stay the
  // lowest ever).  F10 keeps what the form shows.  Either way the month
  // averages are worked out again for the whole day.
  if (end == FormEnd::kEscaped) records::set_physical_marks(program.pty, marks_opened);
  records::set_physical_day(day, end == FormEnd::kEscaped ? opened : state.edit);

  kit.cursor_off();
  hide_date_windows(kit, windows);
}

}  // namespace

int physical_neighbour(int c, int direction) {
  if (c < 0 || c >= kPhysicalFieldCount) return -1;
  if (direction > 0) return kNeighbours[at(c)].right;
  if (direction < 0) return kNeighbours[at(c)].left;
  return -1;
}

void build_physical_form(PhysicalForm& state, Form& form) {
  for (const FixedText& t : kFixedTexts) form.text_define(t.row, t.col, t.text, t.colour);
  for (int c = 0; c < kPhysicalFieldCount; ++c) {
    const FieldPlace& place = kFields[at(c)];
    FieldDef def;
    def.row = place.row;
    def.prompt_col = place.label_col;
    def.prompt = place.label;
    def.value_col = place.data_col;
    def.mask = place.mask;
    def.options = kFieldShowBuffer | kFieldAutoClear;
    if (records::is_girth(c)) {
      def.kind = FieldKind::kDouble;
      def.binding = bind_double(state.girth_edit[at(c - records::kFirstGirth)]);
    } else {
      def.kind = FieldKind::kUInt16;
      def.binding = bind_edit_value(state.edit, c);
    }
    form.field_define(std::move(def));
  }
  form.key_source = [&state](Form& f) { return filter_physical_key(state, f); };
  form.field_check = [&state](Form& f) { return check_physical_field(state, f); };
  form.help = key_help(KeyHelpScreen::kPhysicalEntry);
  form.esc = [](Form& f) { return request_leave(f); };
  // Esc leaves at once, without a verification box.
  form.leave_confirm = [](Form&) { return 1; };
}

Key filter_physical_key(PhysicalForm& state, Form& form) {
  Program& program = state.program;
  Kit& kit = program.kit;
  for (;;) {
    state.jump_pending = 0;
    const Key key = kit.key_get();
    switch (key) {
      case keys::kF8:
        show_physical_statistics(program, form.current_field());
        continue;
      case keys::kCtrlRight:
      case keys::kCtrlLeft: {
        const int to = physical_neighbour(form.current_field(), key == keys::kCtrlRight ? 1 : -1);
        if (to < 0) continue;
        // The engine steps on to the next field after the check made the
        // one before the neighbour current.
        state.jump_target = to - 1;
        state.jump_pending = 1;
        return keys::kEnter;
      }
      default:
        if (handle_record_key(program, key, state.main_window)) continue;
        return key;
    }
  }
}

void enter_physical_data(Program& program, int active_months, int drive) {
  const std::optional<EntryWindows> windows =
      open_entry_screen(program, active_months, drive, kWindows);
  if (!windows) return;
  PhysicalForm state(program);
  state.main_window = windows->main;
  for_each_entry_date(program, active_months, drive, [&] { edit_date(state, *windows); });
  close_entry_screen(program.kit, *windows);
}

}  // namespace norbix
