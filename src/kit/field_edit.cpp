/*
 * Keeps the characters of one masked field and applies typing, deletion and cursor moves to them.
 * The constructor sorts the mask into slots and collects the non-fixed positions, in ascending
 * order, in a list that the loading and editing methods walk, so fixed characters are never
 * overwritten. Loading writes the buffer directly, while typed or shifted characters pass through
 * takes() and then fitted(). begin() should follow loading, since it homes the cursor and sets the
 * armed flag that the first usable character or cursor move drops.
 */
#include "kit/field_edit.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace norbix {
namespace {

// Upper case of a CP437 character: ASCII letters and the accented letters
// that CP437 has in both cases.  Done by table rather than toupper() so
// that the result never depends on the locale.
std::uint8_t upper_cp437(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    case 0x81:
      return 0x9A;  // ü Ü
    case 0x82:
      return 0x90;  // é É
    case 0x84:
      return 0x8E;  // ä Ä
    case 0x86:
      return 0x8F;  // å Å
    case 0x87:
      return 0x80;  // ç Ç
    case 0x91:
      return 0x92;  // æ Æ
    case 0x94:
      return 0x99;  // ö Ö
    case 0xA4:
      return 0xA5;  // ñ Ñ
    default:
      return ch;
  }
}

// Bytes from 0x80 up count as printable, because CP437 has letters and graphics there; the
// parameter is unsigned so that they compare as large values, not negative ones.
bool printable(std::uint8_t ch) {
  return ch >= 0x20 && ch != 0x7F;
}
bool digit(std::uint8_t ch) {
  return ch >= '0' && ch <= '9';
}

}  // namespace

// After this the slots, the fixed characters and the text all have `width` entries and never
// change length, which the unchecked indexing elsewhere relies on. "99/99/99" gives the editable
// positions 0, 1, 3, 4, 6 and 7. A width shorter than the mask cuts the mask off.
FieldEdit::FieldEdit(std::string_view mask, int width) {
  if (width <= 0) width = static_cast<int>(mask.size());
  slots_.resize(static_cast<std::size_t>(width));
  fixed_.assign(static_cast<std::size_t>(width), ' ');
  text_.assign(static_cast<std::size_t>(width), ' ');
  for (int i = 0; i < width; ++i) {
    const auto u = static_cast<std::size_t>(i);
    Slot slot = Slot::kAny;
    if (u < mask.size()) {
      const char m = mask[u];
      if (m == '9') {
        slot = Slot::kDigit;
      } else if (m == '!') {
        slot = Slot::kUpper;
      } else {
        slot = Slot::kFixed;
        fixed_[u] = m;
        text_[u] = m;
      }
    }
    slots_[u] = slot;
    if (slot != Slot::kFixed) editable_.push_back(i);
  }
  // With no editable position the cursor starts at width(), where type() refuses everything.
  cursor_ = first_editable();
}

bool FieldEdit::editable(int pos) const {
  return pos >= 0 && pos < width() && slots_[static_cast<std::size_t>(pos)] != Slot::kFixed;
}

// A digit slot takes a blank too, so the space bar can blank a digit, but it takes no '-'; a sign
// gets there only through the loading methods.
bool FieldEdit::takes(int pos, std::uint8_t ch) const {
  if (!editable(pos)) return false;
  switch (slots_[static_cast<std::size_t>(pos)]) {
    case Slot::kDigit:
      return digit(ch) || ch == ' ';
    case Slot::kUpper:
    case Slot::kAny:
      return printable(ch);
    case Slot::kFixed:
      break;
  }
  return false;
}

// Does no range check: callers ask takes() first, which proves that the position is editable.
std::uint8_t FieldEdit::fitted(int pos, std::uint8_t ch) const {
  return slots_[static_cast<std::size_t>(pos)] == Slot::kUpper ? upper_cp437(ch) : ch;
}

int FieldEdit::next_editable(int pos) const {
  for (int p : editable_) {
    if (p > pos) return p;
  }
  return width();
}

int FieldEdit::prev_editable(int pos) const {
  int found = -1;
  for (int p : editable_) {
    if (p >= pos) break;
    found = p;
  }
  return found;
}

int FieldEdit::first_editable() const {
  return editable_.empty() ? width() : editable_.front();
}

int FieldEdit::index_of(int pos) const {
  for (std::size_t k = 0; k < editable_.size(); ++k) {
    if (editable_[k] == pos) return static_cast<int>(k);
  }
  return -1;
}

void FieldEdit::clear() {
  for (int p : editable_) text_[static_cast<std::size_t>(p)] = ' ';
}

// Characters are stored without takes() or fitted(), so bound text appears as it is, not
// upper-cased. A character that falls on a fixed position is dropped: "03-05-90" in "99/99/99"
// shows as "03/05/90".
void FieldEdit::show_text(std::string_view text) {
  for (int p : editable_) {
    const auto u = static_cast<std::size_t>(p);
    text_[u] = u < text.size() ? text[u] : ' ';
  }
}

void FieldEdit::show_number(double value, bool integer) {
  // Split the editable positions at the first fixed '.'.
  std::size_t dot = text_.size();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i] == Slot::kFixed && fixed_[i] == '.') {
      dot = i;
      break;
    }
  }
  std::vector<int> whole_pos, frac_pos;
  // Without a fixed '.', `dot` is the text's length and every editable position belongs to the
  // whole part.
  for (int p : editable_) (static_cast<std::size_t>(p) < dot ? whole_pos : frac_pos).push_back(p);

  // NaN would slip past the size test below and reach the integer cast, which is undefined for it.
  if (!std::isfinite(value)) value = 0.0;
  const int decimals = static_cast<int>(frac_pos.size());
  // Anything this large cannot fit a field; it shows as all nines below.
  const bool huge = std::fabs(value) >= 1e15;
  char buf[64];
  std::string formatted;
  // Below the limit the cast to long long is in range. A failed conversion leaves `formatted`
  // empty, which ends in nines as well.
  if (!huge) {
    std::to_chars_result r{};
    if (integer) {
      r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(std::trunc(value)));
    } else {
      r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    }
    if (r.ec == std::errc()) formatted.assign(buf, r.ptr);
  }
  std::string whole = formatted, frac;
  if (const auto d = formatted.find('.'); d != std::string::npos) {
    whole = formatted.substr(0, d);
    frac = formatted.substr(d + 1);
  }
  // Gives `frac` one digit for each fraction position, so the last loop can index it freely.
  if (integer || frac.size() != frac_pos.size()) frac.assign(frac_pos.size(), '0');
  // "-0" and "-0.0" are plain zero.
  if (!whole.empty() && whole[0] == '-' && whole.find_first_not_of("-0") == std::string::npos &&
      frac.find_first_not_of('0') == std::string::npos) {
    whole.erase(0, 1);
  }
  // A mask such as ".99" has no room for the leading zero; left in, it would turn 0.50 into nines.
  if (whole == "0" && whole_pos.empty()) whole.clear();

  // The test comes after rounding and counts the sign: 99.96 in "99.9" becomes "100.0", three
  // whole digits for two positions, and shows as "99.9".
  if (formatted.empty() || whole.size() > whole_pos.size()) {
    for (int p : editable_) text_[static_cast<std::size_t>(p)] = '9';
    return;
  }
  const std::size_t lead = whole_pos.size() - whole.size();
  for (std::size_t k = 0; k < whole_pos.size(); ++k) {
    text_[static_cast<std::size_t>(whole_pos[k])] = k < lead ? ' ' : whole[k - lead];
  }
  for (std::size_t k = 0; k < frac_pos.size(); ++k) {
    text_[static_cast<std::size_t>(frac_pos[k])] = frac[k];
  }
}

// Blanks are dropped wherever they stand, so "1 2" reads as 12. An empty whole part becomes "0",
// which turns a lone fraction digit 5 into "0.5".
double FieldEdit::number() const {
  std::string whole, frac;
  bool negative = false, after_dot = false;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (slots_[i] == Slot::kFixed) {
      if (fixed_[i] == '.') after_dot = true;
      continue;
    }
    const auto ch = static_cast<std::uint8_t>(text_[i]);
    if (digit(ch)) {
      (after_dot ? frac : whole).push_back(static_cast<char>(ch));
    } else if (ch == '-' && !after_dot) {
      negative = true;
    }
  }
  std::string decimal = whole.empty() ? "0" : whole;
  if (!frac.empty()) decimal += "." + frac;
  double value = 0.0;
  // from_chars reads the decimal exactly as typed, whatever the locale.
  std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
  return negative ? -value : value;
}

std::string FieldEdit::value_text(bool trim) const {
  std::string out = text_;
  if (trim) {
    const auto last = out.find_last_not_of(' ');
    // Trimming stops at a fixed character: a blank "99/99/99" keeps its slashes, while a blank
    // field without fixed characters becomes empty.
    out.erase(last == std::string::npos ? 0 : last + 1);
  }
  return out;
}

void FieldEdit::begin(bool auto_clear) {
  cursor_ = first_editable();
  armed_ = auto_clear;
}

bool FieldEdit::type(std::uint8_t ch) {
  // The next fixed position after `from` whose character is `ch`, or -1.
  auto jump_from = [&](int from) {
    for (int p = from + 1; p < width(); ++p) {
      const auto u = static_cast<std::size_t>(p);
      if (slots_[u] == Slot::kFixed) return fixed_[u] == static_cast<char>(ch) ? p : -1;
    }
    return -1;
  };
  if (armed_) {
    const int first = first_editable();
    // A character the field cannot use is not "typed": the field stays
    // armed and keeps its value.
    if (first >= width() || (!takes(first, ch) && jump_from(first) < 0)) return false;
    clear();
    cursor_ = first;
    armed_ = false;
  }
  if (cursor_ >= width()) return false;
  if (takes(cursor_, ch)) {
    if (insert_) {
      // Only the last editable position decides whether there is room; blanks in the middle are
      // not used up.
      if (text_[static_cast<std::size_t>(editable_.back())] != ' ') return false;
      const int k = index_of(cursor_);
      // Runs from the end backwards so that each character is read before it is overwritten. One
      // that its new slot does not take becomes a blank.
      for (int j = static_cast<int>(editable_.size()) - 1; j > k; --j) {
        const int to = editable_[static_cast<std::size_t>(j)];
        const auto moved = static_cast<std::uint8_t>(
            text_[static_cast<std::size_t>(editable_[static_cast<std::size_t>(j - 1)])]);
        text_[static_cast<std::size_t>(to)] =
            static_cast<char>(takes(to, moved) ? fitted(to, moved) : ' ');
      }
    }
    text_[static_cast<std::size_t>(cursor_)] = static_cast<char>(fitted(cursor_, ch));
    cursor_ = next_editable(cursor_);
    return true;
  }
  // The fixed character the cursor has just passed: typed out of habit
  // ("03/05/90" in "99/99/99"), it is taken as already there.
  if (cursor_ > 0 && !editable(cursor_ - 1) &&
      fixed_[static_cast<std::size_t>(cursor_ - 1)] == static_cast<char>(ch)) {
    // Must come before the jump below: with "03" typed the cursor is already at 3, and a '/' would
    // otherwise jump past position 5 and skip the middle pair.
    return true;
  }
  if (const int q = jump_from(cursor_); q >= 0) {
    cursor_ = next_editable(q);
    return true;
  }
  return false;
}

void FieldEdit::left() {
  disarm();
  if (const int p = prev_editable(cursor_); p >= 0) cursor_ = p;
}

void FieldEdit::right() {
  disarm();
  if (cursor_ < width()) cursor_ = next_editable(cursor_);
}

void FieldEdit::home() {
  disarm();
  cursor_ = first_editable();
}

void FieldEdit::end() {
  disarm();
  int last = -1;
  for (int p : editable_) {
    if (text_[static_cast<std::size_t>(p)] != ' ') last = p;
  }
  cursor_ = last < 0 ? first_editable() : next_editable(last);
}

// Closes up over editable positions only, so characters cross fixed ones: deleting the 3 of
// "03/05/90" gives "00/59/0 ". The early return also ensures that the list is not empty when
// back() is used.
void FieldEdit::close_up(int from_index) {
  if (from_index < 0) return;
  const int n = static_cast<int>(editable_.size());
  for (int j = from_index; j + 1 < n; ++j) {
    const int to = editable_[static_cast<std::size_t>(j)];
    const auto moved = static_cast<std::uint8_t>(
        text_[static_cast<std::size_t>(editable_[static_cast<std::size_t>(j + 1)])]);
    text_[static_cast<std::size_t>(to)] =
        static_cast<char>(takes(to, moved) ? fitted(to, moved) : ' ');
  }
  text_[static_cast<std::size_t>(editable_.back())] = ' ';
}

// Finds the target before the cursor by list order, so from position 3 of "99/99/99" it deletes
// position 1, across the slash.
void FieldEdit::backspace() {
  disarm();
  const int p = prev_editable(cursor_);
  if (p < 0) return;
  close_up(index_of(p));
  cursor_ = p;
}

void FieldEdit::del() {
  disarm();
  if (cursor_ >= width()) return;
  close_up(index_of(cursor_));
}

void FieldEdit::erase() {
  disarm();
  clear();
  cursor_ = first_editable();
}

}  // namespace norbix
