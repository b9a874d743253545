/*
 * Runs two forms in turn in the kit's current window: one asks which scheme to start from, the
 * other edits a working copy of its eleven colours. program.colour_schemes is written only after
 * the second form has ended, and only at scheme 0, so the scheme picked as a start keeps its
 * values unless it is scheme 0 itself.
 */
#include "charts/colour_setup.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "chart_picture/chart_tables.h"
#include "charts/chart_view.h"
#include "kit/form.h"
#include "shell/key_help.h"

namespace norbix::charts {
namespace {

constexpr int kPromptCol = 20;
constexpr int kValueCol = 45;
constexpr int kChoiceRow = 3;
constexpr int kFirstFieldRow = 5;

// Order matters: entry i labels field i of a scheme and stands on row 5 + i, the last one on row
// 15.
constexpr std::array<const char*, records::kSchemeFieldCount> kPrompts = {
    "Chart  win backgrd", "Data   win backgrd", "Legend win backgrd", "        Plot  A   ",
    "        Plot  B   ", "        Plot  C   ", "        Plot  D   ", "Chart  win border ",
    "Data   win border ", "Legend win border ", "  Ver & Hor  Axis ",
};

// The field is bound to value by reference, so the variable has to outlive the form;
// edit_colour_scheme declares its variables outside the form's block for this.
FieldDef number_field(int row, const char* prompt, std::int16_t& value) {
  FieldDef def;
  def.row = row;
  def.prompt_col = kPromptCol;
  def.prompt = prompt;
  def.value_col = kValueCol;
  def.mask = "99";
  def.kind = FieldKind::kInt16;
  def.binding = bind_int16(value);
  // The first digit typed replaces the number shown, so "3" over " 1"
  // reads 3, not 31.
  def.options = kFieldShowBuffer | kFieldAutoClear;
  return def;
}

std::int16_t as_int16(int value) {
  // Stops at the limits instead of wrapping: 40000 becomes 32767.
  return static_cast<std::int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

int starting_scheme(int number) {
  if (number <= 0) return 0;
  // A typed 3 gives min(3, 5) - 1 = 2, and 7 gives 5 - 1 = 4.
  return std::min(number, records::kColourSchemeCount) - 1;
}

void edit_colour_scheme(Program& program) {
  Kit& kit = program.kit;
  kit.form_settings().finish_keys[0] = keys::kF10;
  kit.form_settings().finish_keys[1] = keys::kF10;
  const WindowId window = kit.current_window();
  const bool cursor_was_on = kit.cursor_visible();
  kit.cursor_on();
  kit.window_clear(window);

  std::int16_t number = 1;
  {
    Form form(kit, window);
    form.field_define(number_field(kChoiceRow, "Play with Color Combo?", number));
    form.help = key_help(KeyHelpScreen::kColourScheme);
    // Esc gives the number back its start, 1, and the editing goes on from
    // there like after any other ending.
    form.run();
  }

  std::array<std::int16_t, records::kSchemeFieldCount> working{};
  const auto& start = program.colour_schemes[static_cast<std::size_t>(starting_scheme(number))];
  for (std::size_t i = 0; i < working.size(); ++i) working[i] = as_int16(start[i]);

  kit.window_clear(window);
  {
    Form form(kit, window);
    for (std::size_t i = 0; i < working.size(); ++i) {
      form.field_define(
          number_field(kFirstFieldRow + static_cast<int>(i), kPrompts[i], working[i]));
    }
    form.help = key_help(KeyHelpScreen::kColourScheme);
    // Whichever key ends the form, its values become scheme 0 (after Esc:
    // the scheme it started from, unchanged).
    form.run();
  }
  auto& scheme = program.colour_schemes[0];
  for (std::size_t i = 0; i < working.size(); ++i) scheme[i] = working[i];

  kit.window_clear(window);
  // The cursor is hidden again only if it was hidden on entry.
  if (!cursor_was_on) kit.cursor_off();
}

}  // namespace norbix::charts
