#include "kit/key_map.h"

#include <string>

#include "text/cp437.h"

namespace norbix {
namespace {

// Alt+character combinations with a meaning of their own.
Key alt_char_key(char32_t c) {
  if (c >= '1' && c <= '9') return keys::fn(static_cast<int>(c - '0'));
  switch (c) {
    case '0':
      return keys::kF10;
    case 'x':
    case 'X':
      return keys::kCtrlF10;
    case 'm':
    case 'M':
      return keys::kAltF1;
    case ',':
    case '<':
      return keys::kCtrlLeft;
    case '.':
    case '>':
      return keys::kCtrlRight;
    case 'f':
    case 'F':
      return keys::kAltF;
    case 'l':
    case 'L':
      return keys::kAltL;
    case 'h':
    case 'H':
      return keys::kAltH;
    case 27:
      return keys::kEsc;  // Esc pressed twice quickly: still one Esc
    default:
      return keys::kNone;
  }
}

}  // namespace

Key key_for_char(char32_t c) {
  switch (c) {
    case '\r':
    case '\n':
      return keys::kEnter;
    case 8:
    case 127:
      return keys::kBackspace;
    case '\t':
      return keys::kTab;
    case 27:
      return keys::kEsc;
    default:
      break;
  }
  if (c < 0x20) return keys::kNone;  // other control characters mean nothing here
  if (c < 0x7F) return static_cast<Key>(c);
  if (c < 0xA0) return keys::kNone;  // DEL handled above; C1 controls
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return keys::kNone;
  std::string utf8;
  cp437::append_utf8(utf8, c);
  const std::string byte = cp437::from_utf8(utf8);
  if (byte.size() != 1) return keys::kNone;
  const auto b = static_cast<unsigned char>(byte[0]);
  // '?' is what from_utf8 gives for a character CP437 lacks.  The PC glyphs
  // below 0x20 (typed arrows, say) would collide with Enter, Esc and the
  // other control keys, and 0x7F is not a character of any field.
  if (b == '?' || b < 0x20 || b == 0x7F) return keys::kNone;
  return b;
}

KeyDecoder::KeyDecoder(KeyCodeTable codes) : codes_(std::move(codes)) {}

Key KeyDecoder::code_key(int code) const {
  for (const auto& [c, k] : codes_) {
    if (c == code) return k;
  }
  return keys::kNone;
}

Key KeyDecoder::plain(TermInput input) const {
  if (input.kind == TermInput::Kind::kCode) return code_key(static_cast<int>(input.value));
  return key_for_char(input.value);
}

Key KeyDecoder::after_esc(TermInput input) const {
  if (input.kind == TermInput::Kind::kChar) {
    const Key k = alt_char_key(input.value);
    return k != keys::kNone ? k : plain(input);
  }
  const Key k = plain(input);
  // ESC then PgUp is how terminals without modifier codes send Alt+PgUp.
  return k == keys::kPgUp ? keys::kCtrlPgUp : k;
}

Key KeyDecoder::feed(TermInput input) {
  if (esc_pending_) {
    esc_pending_ = false;
    return after_esc(input);
  }
  if (input.kind == TermInput::Kind::kChar && input.value == 27) {
    esc_pending_ = true;
    return keys::kNone;
  }
  return plain(input);
}

Key KeyDecoder::delay_passed() {
  if (!esc_pending_) return keys::kNone;
  esc_pending_ = false;
  return keys::kEsc;
}

}  // namespace norbix
