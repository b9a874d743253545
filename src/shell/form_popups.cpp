/*
 * Runs the shared pop-ups and turns each answer into the number a form hook returns, where 1 from
 * a leave hook means go and 0 means stay. The list boxes hand their layout to popup_menu_run,
 * while the save question draws its own window and also records the answer in
 * program.entry_outcome.
 */
#include "shell/form_popups.h"

#include "kit/menu.h"

namespace norbix {

int show_entry_error(Program& program) {
  if (!program.entry_message) return 0;
  PopupOptions o;
  o.row = 8;
  o.col = 20;
  o.colour = 8;
  o.highlight = 16;
  o.title = "Error in the no. entered!";
  o.items = {{"GO BACK", "And, enter another no."}};
  o.message = *program.entry_message;
  return popup_menu_run(program.kit, o);
}

int request_leave(Form& form) {
  form.request_leave();
  return 1;
}

int confirm_leave_save(Program& program) {
  Kit& kit = program.kit;
  const WindowId before = kit.window_select(-1);
  const WindowId box = kit.window_open(5, 54, 8, 0);
  // Returns before entry_outcome is assigned, so the field keeps its earlier value when no window
  // opens.
  if (box < 0) return box;
  kit.window_move(box, 10, 13);
  kit.window_set_border(box, 16, kDoubleBox);
  kit.print_at(box, 1, 3, "Press  ENTER  to Exit and Save the Data Entered!");
  kit.print_at(box, 2, 23, " -OR-");
  kit.print_at(box, 3, 8, "Press  ESC  to return to Entering Data.");
  kit.window_show(box, 1);
  // No field's cursor inside the box: it asks for a key, not for text.
  const bool cursor_was_on = kit.cursor_visible();
  kit.cursor_off();
  // Starting from kNone makes the loop read at least one key; keys other than Enter and Esc are
  // dropped.
  Key key = keys::kNone;
  while (key != keys::kEnter && key != keys::kEsc) key = kit.key_get();
  kit.window_clear(box);
  kit.window_close(box, before);
  if (cursor_was_on) kit.cursor_on();
  program.entry_outcome = key == keys::kEnter ? EntryOutcome::kLeaveAndSave : EntryOutcome::kStay;
  return program.entry_outcome == EntryOutcome::kLeaveAndSave ? 1 : 0;
}

int confirm_abort(Program& program) {
  PopupOptions o;
  o.row = 8;
  o.col = 15;
  o.colour = 8;
  o.highlight = 16;
  o.title = "Abort Verification.";
  o.items = {{"1. NO", "Go back where we were!"},
             {"2. YES ABORT", "And, DESTROY all entered data!"}};
  o.message = "ARE YOU SURE YOU WANT TO ABORT??";
  const int choice = popup_menu_run(program.kit, o);
  if (choice < 0) return choice;
  // Item numbers count from 1, so passing choice on unchanged would make "1. NO" (1) mean leave.
  return choice == 2 ? 1 : 0;
}

}  // namespace norbix
