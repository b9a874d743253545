// The list forms of the exercise lists screen and their hooks.
//
// Two forms work on one work list of 100 list entries of the chosen kind
// (32-byte aerobic or 30-byte bodybuilding entries):
//  - maintenance: the first 15 (aerobic) or 50 (bodybuilding) entries, two
//    fields each, the personal number then the name;
//  - master selection: all 100 entries of a master list, one field each,
//    the personal number; the master number and the name are only shown.
// Entry e lies on row e / 2 of the form window, even entries on the left,
// odd ones on the right.
//
// The form edits the work list in place: the number and name fields are
// bound to its bytes.  The work list must stay where it is while the form
// runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "lists/list_menu.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "shell/program.h"
#include "store/images.h"

namespace norbix {

// The state one run of a list form shares with its hooks.
struct ListForm {
  ListForm(Program& p, int mode, int kind, std::span<std::uint8_t> work_list)
      : program(p), list_mode(mode), list_kind(kind), work(work_list) {}

  Program& program;
  int list_mode;  // kListMaintain or kListMaster (list_menu.h)
  int list_kind;  // kListAerobic or kListBodybuilding
  // 100 entries of entry_size() bytes (a shorter span gives empty entries).
  std::span<std::uint8_t> work;
  // A row move asked for by Up or Down, carried out by check_list_number.
  int list_jump_pending = 0;
  int list_jump_target = 0;

  bool master() const;
  std::size_t entry_size() const;  // 32 aerobic, 30 bodybuilding
  int limit() const;               // highest personal number: 15 or 50
  int entry_count() const;         // entries on the form: 15, 50 or 100
  int field_count() const;         // fields of the form: 30, 100 or 100
  int entry_of_field(int field) const;
  bool is_number_field(int field) const;
  // Entry e of the work list; empty view when e lies outside it.
  store::ListEntry entry(int e) const;
};

// The range text the error display shows when a number is refused:
// "Only 1 thru 15 allowed!" or "Only 1 thru 50 allowed!".
const char* list_range_text(int list_kind);

// The key source of the list forms.  Clears list_jump_pending at each key
// read.  Down asks to land one row lower in the same column: it sets
// list_jump_target to the current field + 3 (maintenance) or + 1 (master
// selection), at most the last field, sets list_jump_pending and hands over
// Down.  Up likewise with - 3 / - 1, at least field 1, handing over Up.
// Ctrl-Left hands over Up (previous field), Ctrl-Right Down (next field),
// without a jump.  Every other key is handed over as it is.
Key filter_list_key(ListForm& list, Form& form);

// The field check of the list forms, run when a field is left (its value is
// already in the work list).  Names are always accepted.  A personal number
// above the kind's limit is refused (0) with the range text in
// entry_message.  A number other than 0 that another entry already carries
// is put to the user with ask_duplicate_number, for each such entry:
// 1 refuses the number; 2 accepts it at once; 3 takes the number away from
// the other entry (in maintenance its name too) and goes on comparing; Esc
// goes on comparing.  Maintenance compares with the 15 or 50 entries of the
// personal list; master selection with all 100 master rows, so that a number
// already given to a later row is found as well.  A master row keeps its
// name when it loses its number: the master list is reference data, and the
// row can be numbered again.  On acceptance a pending row jump makes
// list_jump_target the current field (the engine then steps on from there).
int check_list_number(ListForm& list, Form& form);

// The "Verify the no. entered." pop-up.  Returns 1 "RETURN FOR
// CORRECTION.", 2 "A DUPLICATE NO. IS DESIRED.", 3 "REPLACE THE EXISTING
// NO.", 0 for Esc (negative when the kit cannot open it).
int ask_duplicate_number(Kit& kit);

// Clears the main window and writes the headings of the form for
// list.list_mode and list.list_kind.
void write_list_form_headings(Kit& kit, WindowId main, const ListForm& list);

// Builds the form in `window` (the 51-row form window), writes the master
// numbers and names of a master selection, installs the hooks and runs the
// form.  Returns how the run ended (FormEnd::kEscaped after "2. YES ABORT":
// every field is then back at its starting value).
FormEnd run_list_form(ListForm& list, WindowId window);

}  // namespace norbix
