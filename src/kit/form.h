// Data-entry forms of the window kit.
//
// A form lives in one window and binds each field to caller storage through
// a FieldBinding, so the engine reads the start values and writes accepted
// ones itself (the values usually live in the data images).
//
// Field edit rules:
//  - The mask gives one position per character: '9' takes a digit, '!' takes
//    any character and makes it upper case, every other character is fixed
//    (the "/" of "99/99/99", the "." of "99.9"): the cursor skips it and it
//    stays in the text.  Width 0 means the mask's length.
//  - Numbers are shown right-aligned in their digit positions, 0 as "0"
//    ("  0", " 0.0"); text left-aligned.  On leaving, a number is read from
//    its digits with blanks ignored: the whole part left of a fixed '.', the
//    fraction right of it ("5  ." is 5.0, "12.3" is 12.3).
//  - Overtype by default; Ins toggles insert.  Left/Right move by position,
//    Home/End to the ends, Backspace deletes left, Del at the cursor, the
//    erase-field key (settings, F2) blanks the field.
//  - kFieldAutoClear: the first character typed before any cursor move
//    blanks the field first, so typing "5" into " 12" gives "  5".
//  - Typing the next fixed character jumps past it ("5." in "999.9"); the
//    fixed character just passed is taken as typed, so a date may be typed
//    with its slashes.  A field without 0x400 opens blank, and leaving it
//    stores what it then holds (blank = 0 or "").
//  - Leaving a field that was taken shows its binding's value again in the
//    field's format ("5  " becomes "  5").
//
// Moments the hooks are called:
//  - key_source: for every key; returns the key the engine acts on
//    (default: Kit::key_get).
//  - field_entry: each time a field becomes current, the first one included.
//    If it changes the current field, that field becomes current and
//    field_entry runs again (until it leaves the field alone).
//  - field_check: when the current field is left (next, previous, finish
//    key), after its text was converted and written to its binding.  1
//    accepts.  0 refuses: the binding gets its old value back, the text is
//    shown again from it, error_display runs, and the field stays current.
//    If the check changed the current field, the move (next / previous)
//    is made from the field it set.  Without a field check, a field with a
//    `refusal` takes only the texts it finds nothing against and refuses
//    others the same way (the date fields of the program pass the
//    calendar's check, store::date_refusal: the kit knows no calendar).
//  - esc: on Esc or Ctrl-PgUp.  Without the hook Esc asks to leave; with it,
//    the hook's 1 (or request_leave()) asks to leave.  A leave then asks
//    leave_confirm (1 leave, 0 stay; no hook = leave).  Leaving by Esc drops
//    the typed text and restores every field's binding to its value at the
//    start of run().
//  - help: on F1.
//  - A field refused by its `refusal` (no field check) rings the bell and
//    shows why on the notice row (notice()) until the next key.
//  - A hook other than field_check / field_entry that sets the current field
//    makes the engine leave the edited field untaken (its typed text gives
//    way to its binding's value) and enter the field set.
//  - Esc stores what was typed into the current field, unchecked, before the
//    esc hook runs; staying keeps it in the field.
//  - A finish key (settings, both F10 by default) checks the current field
//    and, when accepted, ends the form keeping all values.
//  - Enter, Tab and Down go to the next field, Shift-Tab and Up to the
//    previous one, wrapping round.  In a form of a single field Enter acts
//    as a finish key (the one-field date and number prompts end on Enter).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"

namespace norbix {

enum class FieldKind : int {
  kInt16 = 1,
  kUInt16 = 5,
  kDouble = 7,
  kText = 11,
  kDate = 12,  // text "mm/dd/yy", mask "99/99/99"
};

constexpr int kFieldAutoClear = 0x0002;
constexpr int kFieldShowBuffer = 0x0400;  // open showing the bound value

// How a field reaches its storage.  Number kinds use get/set_number (the
// integer kinds take the value's integer part, saturated to their range);
// text and date kinds use get/set_text.  Texts pass through bindings as
// CP437 bytes, as they stand in the data images; a text field hands over its
// text without trailing blanks, a date all eight characters.
struct FieldBinding {
  std::function<double()> get_number;
  std::function<void(double)> set_number;
  std::function<std::string()> get_text;
  std::function<void(std::string_view)> set_text;
};

FieldBinding bind_int16(std::int16_t& value);
FieldBinding bind_uint16(std::uint16_t& value);
FieldBinding bind_double(double& value);
FieldBinding bind_string(std::string& value);

struct FieldDef {
  int row = 0;
  int prompt_col = 0;
  std::string prompt;  // UTF-8, "" = none
  int value_col = 0;
  int width = 0;  // 0 = the mask's length
  std::string mask;
  FieldBinding binding;
  FieldKind kind = FieldKind::kText;
  int options = kFieldShowBuffer;
  // When the form has no field check: why the field's text as typed (every
  // position, blanks included) is refused, as one line for the user; empty
  // takes it.  None takes every text.
  std::function<std::string(std::string_view)> refusal = {};
};

// How a form's run ended.
enum class FormEnd {
  kEscaped,   // left by Esc (all fields restored)
  kFinished,  // left by a finish key (all values kept)
};

class Form {
 public:
  Form(Kit& kit, WindowId window);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  int field_define(FieldDef def);  // returns the field's index
  // A fixed text; colour -1 = the form's fixed-text colour setting.
  void text_define(int row, int col, std::string text, int colour = -1);

  // Runs the form until a finish key or a confirmed Esc and says which.
  // On a window that is not open it returns FormEnd::kEscaped at once,
  // reading no key and changing nothing.  Starts in current_field() (0
  // unless set).
  FormEnd run();

  std::function<Key(Form&)> key_source;
  std::function<int(Form&)> field_entry;
  std::function<int(Form&)> field_check;
  std::function<int(Form&)> esc;
  std::function<int(Form&)> leave_confirm;
  std::function<int(Form&)> help;
  std::function<int(Form&)> error_display;

  // The row of the form's window where notice() shows its text; -1 (the
  // default) is the window's last inside row, the foot of the screen where
  // the key legends stand.
  int notice_row = -1;
  // Rings the bell and shows `text` on the notice row, over what the row
  // held, until the form has read its next key; then the row is as it was.
  // A second notice before that key replaces the first.
  void notice(std::string_view text);

  int current_field() const { return current_; }
  // Indexes wrap round the fields: -1 is the last field.
  void set_current_field(int index);
  int field_count() const;
  // The kit's leave flag: the Esc hook sets it to ask the form to end.
  void request_leave() { leave_ = true; }
  bool leave_requested() const { return leave_; }
  // Show field i again from its binding (after a hook changed the value).
  void reload_field(int index);
  // The text now in field i's edit buffer (UTF-8).
  std::string field_text(int index) const;

  Kit& kit() { return kit_; }
  WindowId window() const { return window_; }

 private:
  struct Impl;
  Kit& kit_;
  WindowId window_;
  int current_ = 0;
  bool leave_ = false;
  std::unique_ptr<Impl> impl_;
};

// For a form's field check: when `why` is not empty, shows it with
// form.notice() and returns true (refuse the field); false, with nothing
// shown, for an empty `why`.
bool refuse_with_notice(Form& form, std::string_view why);

}  // namespace norbix
