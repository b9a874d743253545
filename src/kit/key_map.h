// Turning what a terminal reports into the kit's key codes.
//
// The terminal backend reads either a character (a Unicode code point) or a
// curses key code for a recognised escape sequence, and feeds each to a
// KeyDecoder.  The decoder knows nothing of curses: the backend hands it a
// table that says which key codes stand for which kit keys, found in the
// terminal description at start-up.
//
// Esc and Alt+key differ only by timing: a terminal sends Alt+key as ESC and
// then the key.  The decoder therefore holds an ESC back until the backend
// either feeds the next input (it arrived within the escape delay: Alt+that
// key) or reports that the delay passed (a lone Esc).
//
// Alt combinations, which also stand in for keys that some terminals keep
// for themselves (docs/keys.md):
//   Alt+1..Alt+9, Alt+0       F1..F9, F10
//   Alt+X                     Ctrl-F10
//   Alt+M                     Alt-F1
//   Alt+, Alt+<  /  Alt+. Alt+>   Ctrl+Left / Ctrl+Right
//   Alt+PgUp                  Ctrl+PgUp
//   Alt+F, Alt+L, Alt+H       the kit's Alt-F, Alt-L, Alt-H
//   Esc Esc                   one Esc
// Letters in either case.  Any other Alt+key gives the key alone.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "screen/keys.h"

namespace norbix {

// One thing read from the terminal.
struct TermInput {
  enum class Kind { kChar, kCode };
  Kind kind = Kind::kChar;
  std::uint32_t value = 0;  // Unicode code point (kChar) or curses key code (kCode)

  static TermInput character(char32_t c) { return {Kind::kChar, static_cast<std::uint32_t>(c)}; }
  static TermInput code(int c) { return {Kind::kCode, static_cast<std::uint32_t>(c)}; }
};

// Curses key code -> kit key.  Where a code appears twice, the first entry
// counts.
using KeyCodeTable = std::vector<std::pair<int, Key>>;

// The kit key of a typed character: its CP437 byte when it is a printable
// CP437 character (0x20..0xFF except 0x7F; look-alikes as cp437::from_utf8
// takes them), the kit's control keys for CR and LF (Enter), BS and DEL
// (Backspace), Tab and ESC, and kNone for anything else (control
// characters, characters CP437 lacks).
Key key_for_char(char32_t c);

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyCodeTable codes);

  // Feed the next input.  Returns the kit key it completes, or kNone when it
  // completes none: an ESC now waiting for what follows, or an input that
  // stands for no kit key (it is dropped, and a waiting ESC with it).
  Key feed(TermInput input);
  // The escape delay passed with nothing after a waiting ESC: returns Esc
  // (kNone when no ESC was waiting).
  Key delay_passed();
  // True while an ESC waits; the backend then reads with the escape delay.
  bool esc_pending() const { return esc_pending_; }
  // Forget a waiting ESC.
  void reset() { esc_pending_ = false; }

  // The kit key of a curses key code alone, kNone when the table lacks it.
  Key code_key(int code) const;

 private:
  Key plain(TermInput input) const;
  Key after_esc(TermInput input) const;

  KeyCodeTable codes_;
  bool esc_pending_ = false;
};

}  // namespace norbix
