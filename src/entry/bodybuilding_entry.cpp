#include "entry/bodybuilding_entry.h"

#include <algorithm>

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "entry/bodybuilding_statistics.h"
#include "entry/entry_screen.h"
#include "entry/record_notice.h"
#include "entry/set_check.h"
#include "records/set_recording.h"
#include "records/tenths.h"
#include "shell/form_popups.h"
#include "shell/key_help.h"
#include "store/images.h"
#include "store/layout.h"

namespace norbix {

namespace {

constexpr int kHighlight = 13;
constexpr int kHeadingColour = 5;
constexpr int kBarColour = 9;
constexpr int kSetColour = 16;
constexpr int kSetBorderColour = 1;
constexpr int kFirstRow = 5;  // window row of list row 0
constexpr int kBarCols = 55;  // the highlight bar: columns 1..55
constexpr int kSetCols = 20;
constexpr int kSetScreenCol = 58;

// Key legend entries, four a line.
constexpr std::array<std::array<int, 4>, 3> kLegendLines = {{
    {6, 10, 11, 20},  // Esc, Enter To Open / Data Entry Area, F4
    {16, 17, 15, 1},  // Ctrl+arrows, Up/Down a line, Left/Right, F2
    {12, 13, 19, 3},  // F8 (two halves), blank, F10
}};
// The legend's three lines at the foot of the screen, the 20-row main
// window above them.
constexpr EntryWindowsOptions kWindows = {
    .legend_lines = kLegendLines, .main_rows = 20, .legend_error = 50, .main_error = 51};

constexpr const char* kListPrompt =
    "  Depress the -ENTER- key to open a Window Form which allows entering data. ";
constexpr const char* kSetPrompt =
    "         Depress -F10- when finished entering data for this exercise.       ";

// The set form's fields: prompt, prompt column, data column, picture.  The
// data columns lie over the values of the set's row.
struct SetFieldPlace {
  const char* prompt;
  int prompt_col;
  int value_col;
  const char* mask;
};
constexpr std::array<SetFieldPlace, kSetFieldCount> kSetFields = {{
    {"│ ", 3, 5, "999"},
    {"│", 8, 9, "9999"},
    {"│ ", 13, 15, "99.9"},
}};
constexpr int kSetClosingCol = 19;

constexpr std::array<const char*, 2 * kSetFieldCount> kSetHelp = {{
    "    Reps = no. of    ",
    "    repetitions.     ",
    "    Wgt = weight     ",
    "          in lbs.    ",
    " RTA = Rest time af- ",
    " ter set in (.1) min.",
}};
constexpr int kHelpCol = 56;
// The highest screen row of the set window's interior: its border then
// lies below the help lines (main window rows 3 and 4).
constexpr int kSetTopRow = 7;

std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

int count_used_entries(const store::MasterImage& pty) {
  int n = 0;
  for (std::size_t s = 0; s < store::bodybuilding_count; ++s) {
    if (store::bodybuilding_list(pty, s).personal_no() != 0) ++n;
  }
  return n;
}

bool preload_on(const Program& program) {
  return store::master_fields(program.pty).preload_flag() == 1;
}

void draw_date_screen(BodybuildingForm& state) {
  Program& program = state.program;
  Kit& kit = program.kit;
  const WindowId w = state.main_window;
  kit.print_at(w, 1, 68, program.sldatef);
  kit.print_at(w, 1, 1, store::master_fields(std::as_const(program.pty)).full_name());
  kit.print_at_attr(w, 0, 22, kHeadingColour, "  *** BODYBUILDING EXERCISE ***  ");
  kit.print_at_attr(w, 3, 1, kHeadingColour, std::string(28, ' '));
  kit.print_at_attr(w, 3, 29, kHeadingColour, "│      TOTALS       │ AVG.│");
  kit.print_at_attr(w, 4, 1, kHeadingColour, "No.│  Exercise Name         │ ");
  kit.print_at_attr(w, 4, 30, kHeadingColour, " SETS│ REPS│ W x R │  RTA│");
}

void draw_list(BodybuildingForm& state) {
  for (int line = 0; line < kListRows; ++line) {
    show_bodybuilding_row(state, line, state.bb_top + line);
  }
}

// Set k as the set window shows it.
void draw_set_row(BodybuildingForm& state, const records::ExerciseSets& shown, int k) {
  const records::SetValues& v = shown[at(k)];
  state.program.kit.printf_at(state.set_window, k + 1, 1, "%d │ %3d│%4d│ %2u.%1u│", k + 1,
                              static_cast<int>(v.reps), static_cast<int>(v.weight), v.rta / 10u,
                              v.rta % 10u);
}

// `shown`: the six sets the window shows.  A value the field check takes
// is the day's from then on, and the window shows it.
void build_set_form(BodybuildingForm& state, Form& form, records::ExerciseSets& shown) {
  Program& program = state.program;
  const int row = state.set_row + 1;
  for (int f = 0; f < kSetFieldCount; ++f) {
    const SetFieldPlace& place = kSetFields[at(f)];
    FieldDef def;
    def.row = row;
    def.prompt_col = place.prompt_col;
    def.prompt = place.prompt;
    def.value_col = place.value_col;
    def.mask = place.mask;
    // The field opens showing the set's value; the first digit typed
    // replaces it rather than mixing with it.
    def.options = kFieldShowBuffer | kFieldAutoClear;
    if (f == kRtaField) {
      def.kind = FieldKind::kDouble;
      def.binding = bind_double(state.rta_edit);
    } else {
      def.kind = FieldKind::kUInt16;
      def.binding = bind_uint16(f == kRepsField ? state.set_reps : state.set_weight);
    }
    form.field_define(std::move(def));
  }
  form.text_define(row, kSetClosingCol, "│", kSetColour);
  form.key_source = [&state](Form& f) { return filter_set_key(state, f); };
  form.field_entry = [&state](Form& f) { return show_set_help(state, f); };
  form.help = key_help(KeyHelpScreen::kBodybuildingSets);
  form.field_check = [&state, &shown](Form& f) {
    const int field = f.current_field();
    if (check_set_field(state, field) == 0) return 0;
    if (field >= 0 && field < kSetFieldCount) {
      const auto q = static_cast<records::SetQuantity>(field);
      shown[at(state.set_row)][q] =
          records::day_sets(set_entry_day(state), state.bb_current)[at(state.set_row)][q];
    }
    return 1;
  };
  form.error_display = [&program](Form&) { return show_entry_error(program); };
  form.esc = [](Form& f) { return request_leave(f); };
  // Esc leaves the set at once, without a verification box.
  form.leave_confirm = [](Form&) { return 1; };
}

// Set mode for the highlighted exercise: one set form per set, moving
// between the sets until a form ends without a set move.
//
// With preload on, the window opens on the exercise's last values, and the
// day gets them only as they are taken: one by one as their fields are
// left, or all six sets as the window shows them when it is finished with
// F10.  Esc keeps only what was taken, so a window opened and left at once
// leaves the day as it was.
void edit_sets(BodybuildingForm& state) {
  Program& program = state.program;
  Kit& kit = program.kit;
  const WindowId sw = state.set_window;
  // Filled once, when the window opens from the list, not on every set
  // move: a value the user has just erased must not come back while the
  // window is still open in front of them.
  records::ExerciseSets shown = preload_on(program)
                                    ? records::last_sets(program.pty, state.bb_current)
                                    : records::day_sets(set_entry_day(state), state.bb_current);
  for (;;) {
    kit.print_at_attr(state.main_window, 2, 1, kHeadingColour, kSetPrompt);
    set_form_colours(kit, {kHighlight, kHighlight, kHighlight, kHeadingColour});

    kit.print_at(sw, 0, 0, "SET│REPS│ WGT│ RTA │");
    for (int k = 0; k < kSetRows; ++k) draw_set_row(state, shown, k);

    kit.area_set_attr(sw, state.set_row + 1, 0, 3, kHighlight);
    // Beside the exercise's line, but never over the field's two help
    // lines above the list (its top border would hide the second).
    kit.window_move(sw, std::max(state.bb_line / 2 + 6, kSetTopRow), kSetScreenCol);
    kit.window_show(sw, 1);

    const records::SetValues& set = shown[at(state.set_row)];
    state.set_reps = set.reps;
    state.set_weight = set.weight;
    state.set_rta = set.rta;
    state.rta_edit = state.set_rta / 10.0;
    FormEnd end = FormEnd::kEscaped;
    {
      Form form(kit, sw);
      build_set_form(state, form, shown);
      kit.cursor_on();
      end = form.run();
    }
    state.set_rta = records::to_tenths(state.rta_edit);
    kit.cursor_off();
    kit.area_set_attr(sw, state.set_row + 1, 0, kSetCols, -1);

    if (state.set_move == kSetPrevious) {
      state.set_row = (state.set_row + kSetRows - 1) % kSetRows;
    } else if (state.set_move == kSetNext) {
      state.set_row = (state.set_row + 1) % kSetRows;
    } else {
      const records::EntryDay day = set_entry_day(state);
      if (end == FormEnd::kFinished && shown != records::day_sets(day, state.bb_current)) {
        records::set_day_sets(day, state.bb_current, shown);
        show_bodybuilding_row(state, state.bb_line, state.bb_current);
        show_highlight_bar(state);
      }
      return;
    }
  }
}

// List mode and set mode for one date, until F10 or Esc in list mode.
void enter_date(BodybuildingForm& state) {
  Program& program = state.program;
  Kit& kit = program.kit;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      kit.print_at_attr(state.main_window, 2, 1, kHeadingColour, kListPrompt);
      draw_list(state);
      state.set_row = 0;
      show_highlight_bar(state);
    }
    redraw = true;
    const Key key = kit.key_get();
    switch (key) {
      case keys::kUp:
        if (state.bb_line > 0) --state.bb_line;
        if (state.bb_current > 0) --state.bb_current;
        if (state.bb_current < state.bb_top) state.bb_top = state.bb_current;
        break;
      case keys::kDown:
        if (state.bb_current < state.bb_count - 1) {
          ++state.bb_current;
          if (state.bb_line < kListRows - 1) ++state.bb_line;
        }
        if (state.bb_current > state.bb_top + kListRows - 1) {
          state.bb_top = state.bb_current - (kListRows - 1);
        }
        break;
      case keys::kEnter:
        // An empty entry (the list is empty, or a damaged file left a gap)
        // has no exercise to enter sets for.
        if (store::bodybuilding_list(std::as_const(program.pty), at(state.bb_current))
                .personal_no() == 0) {
          break;
        }
        edit_sets(state);
        kit.window_show(state.set_window, 0);
        kit.print_at_attr(state.main_window, 2, 1, kHeadingColour, kListPrompt);
        set_form_colours(kit, kPlainFormColours);
        // The next key acts without the list being drawn again, so set_row
        // stays: Enter reopens the set window at the set just left.
        redraw = false;
        break;
      case keys::kF4:
        handle_record_key(program, key, state.main_window);
        break;
      case keys::kF8:
        show_bodybuilding_statistics(program, state.bb_current);
        break;
      case keys::kF1:
        show_key_help(kit, KeyHelpScreen::kBodybuildingList);
        break;
      case keys::kF10:
      case keys::kEsc:
        return;
      default:
        break;
    }
  }
}

// One date: its screen, its list and set modes.
void visit_date(BodybuildingForm& state, const EntryWindows& windows) {
  Program& program = state.program;
  Kit& kit = program.kit;
  show_date_windows(program, windows);
  state.day_index = entry_day_index(program);
  draw_date_screen(state);

  state.bb_current = state.bb_top = state.bb_line = 0;
  state.set_row = 0;
  state.resume_field = kRepsField;
  state.set_move = kSetStay;
  // One set window per date, closed when the date is left, so that any
  // number of dates never runs the kit out of windows.
  const WindowId set = kit.window_open(8, kSetCols, kSetColour, 0);
  if (set < 0) entry_memory_error(program, 52, set);
  kit.window_set_border(set, kSetBorderColour, kSingleBox);
  state.set_window = set;

  enter_date(state);

  set_form_colours(kit, kPlainFormColours);
  kit.window_show(set, 0);
  kit.window_clear(set);
  hide_date_windows(kit, windows);
  kit.window_close(set, windows.main);
  state.set_window = -1;
}

}  // namespace

void show_bodybuilding_row(BodybuildingForm& state, int line, int slot) {
  Program& program = state.program;
  Kit& kit = program.kit;
  const WindowId w = state.main_window;
  const int y = kFirstRow + line;
  const store::ConstListEntry exercise =
      store::bodybuilding_list(std::as_const(program.pty), at(slot));
  if (exercise.personal_no() == 0) {
    kit.print_at(w, y, 1, std::string(kBarCols, ' '));
    return;
  }
  std::string name = exercise.name();
  name.resize(store::list_entry_layout::name_max, ' ');
  kit.printf_at(w, y, 1, "%.3d│%s", static_cast<int>(exercise.personal_no()), name.c_str());

  const store::ConstBodybuildingEntry e =
      store::day_record(std::as_const(program.pte), at(state.day_index)).bodybuilding(at(slot));
  const unsigned long wxr = e.wxr();
  const int rta_whole = e.rta_avg() / 10;
  const int rta_tenth = e.rta_avg() % 10;
  if (wxr > 999) {
    kit.printf_at(w, y, 29, "│ %3d │ %3d │ %2lu,%3.3lu│ %2d.%1d│", static_cast<int>(e.sets()),
                  static_cast<int>(e.reps_total()), wxr / 1000, wxr % 1000, rta_whole, rta_tenth);
  } else {
    kit.printf_at(w, y, 29, "│ %3d │ %3d │  %5lu│ %2d.%1d│", static_cast<int>(e.sets()),
                  static_cast<int>(e.reps_total()), wxr, rta_whole, rta_tenth);
  }
}

void show_highlight_bar(BodybuildingForm& state) {
  state.program.kit.area_set_attr(state.main_window, kFirstRow + state.bb_line, 1, kBarCols,
                                  kBarColour);
}

Key filter_set_key(BodybuildingForm& state, Form& form) {
  static_assert(kSetPrevious == 1 && kSetNext == 2);
  const LineFormKeys line{kRtaField, kRepsField, state.main_window,
                          [&] { show_bodybuilding_statistics(state.program, state.bb_current); }};
  return filter_line_form_key(state.program, form, line, state.set_move, state.resume_field);
}

int show_set_help(BodybuildingForm& state, Form& form) {
  if (state.set_move == kSetPrevious || state.set_move == kSetNext) {
    form.set_current_field(state.resume_field);
  }
  const int f = form.current_field();
  if (f < 0 || f >= kSetFieldCount) return 1;
  Kit& kit = state.program.kit;
  kit.print_at_attr(state.main_window, 3, kHelpCol, kHeadingColour, kSetHelp[at(2 * f)]);
  kit.print_at_attr(state.main_window, 4, kHelpCol, kHeadingColour, kSetHelp[at(2 * f + 1)]);
  return 1;
}

void enter_bodybuilding_data(Program& program, int active_months, int drive) {
  const std::optional<EntryWindows> windows =
      open_entry_screen(program, active_months, drive, kWindows);
  if (!windows) return;
  BodybuildingForm state(program);
  state.bb_count = count_used_entries(program.pty);
  state.main_window = windows->main;
  for_each_entry_date(program, active_months, drive, [&] { visit_date(state, *windows); });
  close_entry_screen(program.kit, *windows);
}

}  // namespace norbix
