// The edit buffer of one form field: its mask, its characters and the cursor.
//
// A field has `width` positions.  Position i follows mask character i: '9'
// takes a digit (or a blank), '!' takes any printable character and makes it
// upper case, and any other mask character is fixed: it always stands in the
// text and the cursor never rests on it.  Positions beyond the mask take any
// printable character as typed.
//
// Characters are CP437 bytes, as they stand in the screen memory and in the
// data images.  The cursor is an editable position or `width` (just after
// the field, where typing has no effect).  Nothing here draws or knows keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norbix {

class FieldEdit {
 public:
  // width 0 = the mask's length; a negative width counts as 0.
  FieldEdit(std::string_view mask, int width);

  int width() const { return static_cast<int>(text_.size()); }
  const std::string& text() const { return text_; }
  int cursor() const { return cursor_; }
  bool insert_mode() const { return insert_; }
  bool editable(int pos) const;

  // --- loading -------------------------------------------------------------
  // A number right-aligned in the digit positions left of the first fixed
  // '.', its fraction (as many decimals as there are positions right of the
  // '.') after it: 12.3 in "99.9" is "12.3", 3.5 is " 3.5", 0 is " 0.0".
  // `integer` shows the whole part only, without rounding (fraction zeros).
  // A value too large for the positions shows as all nines.
  void show_number(double value, bool integer);
  // Text position by position: character i of `text` at position i (blank
  // past its end); fixed positions keep their mask character.
  void show_text(std::string_view text);
  // Blank every editable position.
  void clear();

  // --- reading -------------------------------------------------------------
  // The digits with blanks ignored: the whole part left of the first fixed
  // '.', the fraction right of it ("5  ." is 5, "12.3" is 12.3, "   " is 0).
  // The result is the nearest double to the typed decimal.  A '-' among the
  // whole part's positions makes the number negative.
  double number() const;
  // The whole buffer, fixed characters included; `trim` drops trailing
  // blanks.
  std::string value_text(bool trim) const;

  // --- editing -------------------------------------------------------------
  // Put the cursor on the first editable position; `auto_clear` arms the
  // field so that the first character typed before any cursor move blanks
  // it first.
  void begin(bool auto_clear);
  // Type one character at the cursor.  A character that the position does
  // not take but that equals the next fixed character of the mask moves the
  // cursor past that fixed character ("5." in "999.9" gives "5  ."); one
  // that equals the fixed character just passed is taken as typed, so
  // "03/05/90" typed with its slashes fills "99/99/99".  In insert mode a
  // character is refused when it would push a non-blank off the field's
  // end.  Returns whether the character was used.
  bool type(std::uint8_t ch);
  void left();
  void right();
  void home();
  // After the last non-blank editable character (or just after the field).
  void end();
  // Delete left of the cursor / at the cursor; the editable characters
  // after it close up and a blank enters at the end.
  void backspace();
  void del();
  // Blank the field (the erase-field key); cursor to the first position.
  void erase();
  void toggle_insert() { insert_ = !insert_; }
  void set_insert(bool on) { insert_ = on; }

 private:
  enum class Slot : std::uint8_t { kDigit, kUpper, kAny, kFixed };
  bool takes(int pos, std::uint8_t ch) const;
  std::uint8_t fitted(int pos, std::uint8_t ch) const;
  int next_editable(int pos) const;  // first editable > pos, or width
  int prev_editable(int pos) const;  // last editable < pos, or -1
  int first_editable() const;
  int index_of(int pos) const;  // index in editable_ of pos, or -1
  void close_up(int from_index);
  void disarm() { armed_ = false; }

  std::vector<Slot> slots_;
  std::string fixed_;          // the mask character of each position (fixed ones)
  std::vector<int> editable_;  // the editable positions in order
  std::string text_;
  int cursor_ = 0;
  bool insert_ = false;
  bool armed_ = false;
};

}  // namespace norbix
