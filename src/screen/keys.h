// Key codes: what the terminal backends send and the kit reads.
//
// A key is a 16-bit code: a plain character gives its byte (Enter 13, Esc 27,
// Backspace 8, Tab 9, printable characters as CP437 bytes); every other key
// gives a scan-like code times 256.  Nothing above the terminals sees terminal
// escape sequences: the terminal backend decodes them into these codes.
#pragma once

#include <cstdint>

namespace norbix {

using Key = std::uint16_t;

namespace keys {

constexpr Key kNone = 0;  // no key (never returned by key_get)
constexpr Key kBackspace = 8;
constexpr Key kTab = 9;
constexpr Key kEnter = 13;
constexpr Key kEsc = 27;

constexpr Key fn(int n) { return static_cast<Key>((0x80 + n - 1) << 8); }  // F1..F10
constexpr Key kF1 = fn(1);
constexpr Key kF2 = fn(2);
constexpr Key kF3 = fn(3);
constexpr Key kF4 = fn(4);
constexpr Key kF5 = fn(5);
constexpr Key kF6 = fn(6);
constexpr Key kF7 = fn(7);
constexpr Key kF8 = fn(8);
constexpr Key kF9 = fn(9);
constexpr Key kF10 = fn(10);
constexpr Key kCtrlF10 = 0xA900;
constexpr Key kAltF1 = 0xE000;
constexpr Key kLeft = 0x8B00;
constexpr Key kUp = 0x8D00;
constexpr Key kDown = 0x8E00;
constexpr Key kShiftTab = 0x8F00;
constexpr Key kPgUp = 0x9A00;
constexpr Key kRight = 0x9B00;
constexpr Key kPgDn = 0x9C00;
constexpr Key kIns = 0x9D00;
constexpr Key kDel = 0x9E00;
constexpr Key kCtrlLeft = 0xAB00;
constexpr Key kCtrlPgUp = 0xBA00;
constexpr Key kCtrlRight = 0xBB00;
constexpr Key kAltF = 0xC600;
constexpr Key kAltH = 0xC800;
constexpr Key kAltL = 0xCC00;
// Not used by any screen, but handy in fields: line start and end.
constexpr Key kHome = 0x9700;
constexpr Key kEnd = 0x9F00;
// Reported by the terminal backend when the terminal was resized or the
// program resumed after a stop; the kit redraws and reads on, so screens
// never see it.
constexpr Key kRedraw = 0xFF00;

constexpr bool is_char(Key k) { return k != 0 && k < 0x100; }

}  // namespace keys
}  // namespace norbix
