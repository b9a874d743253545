/*
 * Binds form fields to the entries of a work list and runs the form that edits them in place, with
 * one field for each entry in master selection and two in maintenance. A key first passes
 * filter_list_key, which may note a row jump in the shared ListForm. When a field is left,
 * check_list_number judges the number and, on acceptance, carries the jump out; on a range error
 * it leaves the text in program.entry_message for the error display. The index helpers of ListForm
 * depend on the order in which define_fields defines the fields.
 */
#include "lists/list_form.h"

#include <algorithm>
#include <string>

#include "kit/menu.h"
#include "shell/form_popups.h"
#include "shell/key_help.h"

namespace norbix {

namespace {

constexpr int kMasterEntries = static_cast<int>(store::master_list_count);
constexpr int kNameWidth = static_cast<int>(store::list_entry_layout::name_max);

// Columns of the left and right entry of a row.
struct EntryColumns {
  int number;
  int master_no;  // master selection only
  int name;
};
// The headings in write_list_form_headings use matching columns, and both windows start at the
// same screen column, so a column changed here needs its heading changed too. The -1 is a filler:
// the maintenance branch of define_fields does not read master_no.
constexpr EntryColumns kMaintainColumns[2] = {{6, -1, 12}, {44, -1, 50}};
constexpr EntryColumns kMasterColumns[2] = {{3, 8, 12}, {41, 46, 50}};

// The lambdas hold a ListEntry, which is a view of the work list's bytes. A set therefore writes
// into the list itself, and check_list_number finds the new value there.
FieldBinding bind_personal_no(store::ListEntry entry) {
  FieldBinding b;
  b.get_number = [entry] { return static_cast<double>(entry.personal_no()); };
  // The mask lets through two digits only, so the value always fits.
  b.set_number = [entry](double v) {
    // In C++ a double outside the range of uint16_t has no defined conversion, so the clamp comes
    // before the cast.
    entry.set_personal_no(static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0)));
  };
  return b;
}

FieldBinding bind_name(store::ListEntry entry) {
  FieldBinding b;
  b.get_text = [entry] { return entry.name(); };
  b.set_text = [entry](std::string_view text) { entry.set_name(text); };
  return b;
}

FieldDef number_field(int row, int col, store::ListEntry entry) {
  FieldDef d;
  d.row = row;
  d.prompt_col = col;
  d.value_col = col;
  d.width = 2;
  // Two digits still let 16 to 99 through for an aerobic list and 51 to 99 for a bodybuilding
  // list; check_list_number refuses those.
  d.mask = "99";
  d.binding = bind_personal_no(entry);
  d.kind = FieldKind::kUInt16;
  d.options = kFieldShowBuffer | kFieldAutoClear;
  return d;
}

FieldDef name_field(int row, int col, store::ListEntry entry) {
  FieldDef d;
  d.row = row;
  d.prompt_col = col;
  d.value_col = col;
  d.width = kNameWidth;
  // One mask character for each cell, so the mask grows and shrinks with kNameWidth.
  d.mask = std::string(static_cast<std::size_t>(kNameWidth), '!');
  d.binding = bind_name(entry);
  d.kind = FieldKind::kText;
  d.options = kFieldShowBuffer;
  return d;
}

// A name as it stands in the file: CP437 bytes, at most 24 of them, put into
// the cells one by one so that no byte is read as UTF-8 or as a format.
void put_name(Kit& kit, WindowId window, int row, int col, const std::string& name) {
  const Cell proto{' ', kit.attr_of(kit.window_colour(window))};
  const int room = kit.window_cols(window) - col;
  // The shortest of name, field width and space left in the window wins. If col lies beyond the
  // window, room is negative and the loop writes nothing.
  const int n = std::min({static_cast<int>(name.size()), kNameWidth, room});
  for (int i = 0; i < n; ++i) {
    Cell c = proto;
    c.ch = static_cast<std::uint8_t>(name[static_cast<std::size_t>(i)]);
    kit.set_cell(window, row, col + i, c);
  }
}

// The order of the field_define calls fixes the field numbers that entry_of_field, is_number_field
// and the reload_field calls count on: number before name, entry after entry. Entry 5 stands on
// row 2 at the right; it has fields 10 and 11 in maintenance, but field 5 in master selection.
void define_fields(ListForm& list, Form& form) {
  Kit& kit = form.kit();
  for (int e = 0; e < list.entry_count(); ++e) {
    const int row = e / 2;
    const store::ListEntry entry = list.entry(e);
    if (list.master()) {
      const EntryColumns& c = kMasterColumns[e % 2];
      form.field_define(number_field(row, c.number, entry));
      // Written before the name, so that a damaged, overlong number cannot
      // hide the name.
      kit.printf_at(form.window(), row, c.master_no, "%2d", static_cast<int>(entry.master_no()));
      put_name(kit, form.window(), row, c.name, entry.name());
    } else {
      const EntryColumns& c = kMaintainColumns[e % 2];
      form.field_define(number_field(row, c.number, entry));
      form.field_define(name_field(row, c.name, entry));
    }
  }
}

}  // namespace

bool ListForm::master() const {
  return list_mode == kListMaster;
}

std::size_t ListForm::entry_size() const {
  return list_kind == kListBodybuilding ? store::bodybuilding_list_entry_size
                                        : store::aerobic_list_entry_size;
}

int ListForm::limit() const {
  return static_cast<int>(list_kind == kListBodybuilding ? store::bodybuilding_count
                                                         : store::aerobic_count);
}

int ListForm::entry_count() const {
  return master() ? kMasterEntries : limit();
}

int ListForm::field_count() const {
  return master() ? kMasterEntries : 2 * limit();
}

int ListForm::entry_of_field(int field) const {
  return master() ? field : field / 2;
}

bool ListForm::is_number_field(int field) const {
  return master() || field % 2 == 0;
}

// The index is checked against the entry count and the byte range against the span's real size.
// Entry 99 of a bodybuilding list starts at byte 2970 and needs the span to hold 3000 bytes.
store::ListEntry ListForm::entry(int e) const {
  const std::size_t size = entry_size();
  if (e < 0 || e >= kMasterEntries) return store::ListEntry();
  const std::size_t offset = static_cast<std::size_t>(e) * size;
  if (!store::fits(work.size(), offset, size)) return store::ListEntry();
  return store::ListEntry(work.subspan(offset, size));
}

// The limits are written out in the texts, so they must be kept in step with limit().
const char* list_range_text(int list_kind) {
  return list_kind == kListBodybuilding ? "Only 1 thru 50 allowed!" : "Only 1 thru 15 allowed!";
}

Key filter_list_key(ListForm& list, Form& form) {
  // A refused number leaves its jump pending; clearing it here keeps that jump from acting on a
  // later key.
  list.list_jump_pending = 0;
  const Key key = form.kit().key_get();
  // One less than the fields in a row (2 in master selection, 4 in maintenance), because the
  // engine adds a step of its own. Down from field 5 in maintenance sets target 8, and the engine
  // goes on to 9, the same column one row lower.
  const int row_step = list.master() ? 1 : 3;
  const int current = form.current_field();
  switch (key) {
    case keys::kDown:
      list.list_jump_target = std::min(current + row_step, list.field_count() - 1);
      list.list_jump_pending = 1;
      return keys::kDown;
    case keys::kUp:
      // The floor is 1, not 0, since the engine still steps back once. From field 2 in
      // maintenance, 2 - 3 = -1 is raised to 1, and Up ends on field 0.
      list.list_jump_target = std::max(current - row_step, 1);
      list.list_jump_pending = 1;
      return keys::kUp;
    case keys::kCtrlLeft:
      return keys::kUp;
    case keys::kCtrlRight:
      return keys::kDown;
    default:
      return key;
  }
}

int check_list_number(ListForm& list, Form& form) {
  const int field = form.current_field();
  if (list.is_number_field(field)) {
    const int e = list.entry_of_field(field);
    const int v = list.entry(e).personal_no();
    if (v > list.limit()) {
      list.program.entry_message = list_range_text(list.list_kind);
      return 0;
    }
    // 0 stands for "no personal number", so any number of entries may share it.
    if (v != 0) {
      for (int i = 0; i < list.entry_count(); ++i) {
        if (i == e || list.entry(i).personal_no() != v) continue;
        const int answer = ask_duplicate_number(form.kit());
        if (answer == 1) {
          list.program.entry_message = list_range_text(list.list_kind);
          return 0;
        }
        if (answer == 2) break;
        if (answer == 3) {
          const store::ListEntry other = list.entry(i);
          other.set_personal_no(0);
          if (list.master()) {
            // The entry was changed behind the form's back, so the fields that show it are loaded
            // again: field i in master selection, fields 2i and 2i + 1 in maintenance.
            form.reload_field(i);
          } else {
            other.set_name("");
            form.reload_field(2 * i);
            form.reload_field(2 * i + 1);
          }
        }
        // Esc (or a pop-up that could not open) leaves this one as it is.
      }
    }
  }
  if (list.list_jump_pending == 1) {
    form.set_current_field(list.list_jump_target);
    list.list_jump_pending = 0;
  }
  return 1;
}

int ask_duplicate_number(Kit& kit) {
  PopupOptions o;
  o.row = 15;
  o.col = 15;
  o.colour = 8;
  o.highlight = 16;
  o.title = "Verify the no. entered.";
  // popup_menu_run returns the chosen position counted from 1, so the order of these lines gives
  // the answers 1, 2 and 3 their meaning in check_list_number.
  o.items = {{"RETURN FOR CORRECTION.", ""},
             {"A DUPLICATE NO. IS DESIRED.", ""},
             {"REPLACE THE EXISTING NO.", ""}};
  o.message = "This no. is already used.";
  return popup_menu_run(kit, o);
}

void write_list_form_headings(Kit& kit, WindowId main, const ListForm& list) {
  constexpr int kTitle = 16, kSubtitle = 5, kColumnHeads = 3;
  const bool bodybuilding = list.list_kind == kListBodybuilding;
  kit.window_clear(main);
  if (list.master()) {
    kit.print_at_attr(
        main, 0, 2, kTitle,
        bodybuilding ? "                MASTER LIST OF BODYBUILDING EXERCISES.                  "
                     : "                   MASTER LIST OF AEROBIC EXERCISES.                    ");
    kit.print_at_attr(main, 1, 2, kSubtitle,
                      "      FORM FOR SELECTING INDIVIDUAL EXERCISES FROM THE MASTER LIST.     ");
    for (int col : {2, 40}) kit.print_at_attr(main, 2, col, kColumnHeads, "PERS");
    for (int col : {7, 45}) kit.print_at_attr(main, 2, col, kColumnHeads, "MSTR");
    for (int col : {2, 7, 40, 45}) kit.print_at_attr(main, 3, col, kColumnHeads, " NO.");
  } else {
    kit.print_at_attr(main, 0, 5, kTitle,
                      bodybuilding
                          ? "            PERSONAL LIST OF BODYBUILDING EXERCISES.               "
                          : "               PERSONAL LIST OF AEROBIC EXERCISES.                 ");
    kit.print_at_attr(main, 1, 5, kSubtitle,
                      "          FORM FOR MAINTAINING PERSONAL EXERCISES LIST.            ");
    for (int col : {5, 43}) kit.print_at_attr(main, 2, col, kColumnHeads, "PERS");
    for (int col : {5, 43}) kit.print_at_attr(main, 3, col, kColumnHeads, " NO.");
  }
  // Names start at columns 12 and 50 in both forms, so one loop serves both.
  for (int col : {12, 50})
    kit.print_at_attr(main, 3, col, kColumnHeads, "  EXERCISE              ");
}

FormEnd run_list_form(ListForm& list, WindowId window) {
  Form form(list.program.kit, window);
  define_fields(list, form);
  // The hooks keep a reference to list, not a copy, because filter_list_key and check_list_number
  // pass the pending jump to each other through it.
  form.key_source = [&list](Form& f) { return filter_list_key(list, f); };
  form.field_check = [&list](Form& f) { return check_list_number(list, f); };
  form.error_display = [&list](Form&) { return show_entry_error(list.program); };
  form.esc = [](Form& f) { return request_leave(f); };
  form.leave_confirm = [&list](Form&) { return confirm_abort(list.program); };
  form.help = key_help(list.master() ? KeyHelpScreen::kMasterList : KeyHelpScreen::kPersonalList);
  return form.run();
}

}  // namespace norbix
