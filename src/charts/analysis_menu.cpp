/*
 * Runs two modal prompts in a window that the caller has already opened. Each one loops on the
 * keyboard until a key or the form ends it, then tells the caller through an outcome value how it
 * ended. The menu changes the caller's choice as the keys come in, so a move made before Esc or
 * F10 stays. The number prompt edits a copy and hands it back only when it is accepted.
 */
#include "charts/analysis_menu.h"

#include <cstdint>

#include "kit/form.h"
#include "screen/keys.h"
#include "shell/form_popups.h"
#include "shell/key_help.h"

namespace norbix::charts {

namespace {

constexpr int kHighlightColour = 9;

// Printing all items first wipes the previous highlight, so the loop need not remember which item
// had it. The choice must already lie within the items, since it is used as an index unchecked.
void draw_menu(Kit& kit, WindowId window, const ChoiceMenu& menu, int choice) {
  for (const MenuItem& item : menu.items) kit.print_at(window, menu.row, item.col, item.text);
  const MenuItem& chosen = menu.items[static_cast<std::size_t>(choice)];
  kit.area_set_attr(window, menu.row, chosen.col, menu.highlight_length, kHighlightColour);
}

}  // namespace

MenuOutcome run_choice_menu(Kit& kit, WindowId window, const ChoiceMenu& menu, int& choice) {
  const int n = static_cast<int>(menu.items.size());
  if (n == 0) return MenuOutcome::kBack;
  if (choice < 0 || choice >= n) choice = 0;
  for (;;) {
    draw_menu(kit, window, menu, choice);
    const Key k = kit.key_get();
    if (k == keys::kLeft) {
      // Adding n - 1 instead of subtracting 1 keeps the dividend from going negative: with four
      // items, choice 0 gives (0 + 3) % 4 = 3, the last one.
      choice = (choice + n - 1) % n;
    } else if (k == keys::kRight) {
      choice = (choice + 1) % n;
    } else if (k >= '1' && k < '1' + n) {
      // A digit only moves the highlight; Enter is still needed to accept.
      choice = k - '1';
    } else if (k == keys::kEnter) {
      return MenuOutcome::kAccept;
    } else if (k == keys::kEsc) {
      return MenuOutcome::kBack;
    } else if (k == keys::kF10) {
      return MenuOutcome::kLeave;
    } else if (k == keys::kAltF1 && menu.colour_setup_key) {
      return MenuOutcome::kColourSetup;
    }
  }
}

NumberOutcome ask_number(Program& program, WindowId window, const NumberPrompt& prompt,
                         int& value) {
  Kit& kit = program.kit;
  std::int16_t number = static_cast<std::int16_t>(value);
  Form form(kit, window);
  FieldDef field;
  field.row = prompt.row;
  field.value_col = prompt.col;
  field.mask = "99";
  field.binding = bind_int16(number);
  field.kind = FieldKind::kInt16;
  field.options = kFieldShowBuffer | kFieldAutoClear;
  form.field_define(std::move(field));

  // F10 leaves the analysis from the form as from every menu: it must not
  // first pass the range check, so it is turned into Esc and remembered.
  bool leave = false;
  form.key_source = [&leave](Form& f) -> Key {
    const Key k = f.kit().key_get();
    if (k != keys::kF10) return k;
    leave = true;
    return keys::kEsc;
  };
  // Returning 1 lets the number through and 0 holds the field. The refusal is stored first because
  // the error display takes only the program.
  form.field_check = [&program, &number, &prompt](Form&) {
    if (number >= prompt.low && number <= prompt.high) return 1;
    program.entry_message = prompt.refusal;
    return 0;
  };
  form.error_display = [&program](Form&) { return show_entry_error(program); };
  form.help = key_help(KeyHelpScreen::kNumberPrompt);

  kit.cursor_on();
  const FormEnd end = form.run();
  kit.cursor_off();
  // Tested before the form's own result, because F10 reached the form as Esc and would otherwise
  // come back as kBack.
  if (leave) return NumberOutcome::kLeave;
  if (end != FormEnd::kFinished) return NumberOutcome::kBack;
  value = number;
  return NumberOutcome::kAccepted;
}

}  // namespace norbix::charts
