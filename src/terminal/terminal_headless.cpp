#include "terminal/terminal_headless.h"

namespace norbix {

void HeadlessTerminal::present(const ScreenBuffer& screen, const CursorState& cursor) {
  screen_ = screen;
  cursor_ = cursor;
  frame_on_screen_ = false;
}

void HeadlessTerminal::show_frame(const PixelPage& page, const ScreenBuffer& text) {
  last_frame_ = page;
  last_frame_text_ = text;
  ++frames_shown_;
  frame_on_screen_ = true;
}

Key HeadlessTerminal::read_key() {
  // One history entry per key request: the screen the user looked at while
  // the program waited (a flush without a wait leaves none).
  if (keep_history) history_.push_back(screen_);
  // The hook runs first so that a test can look at the screen as the user
  // would see it while waiting, and top up the script if it wants to.
  if (on_key_request) on_key_request(*this);
  if (keys_.empty()) throw KeysExhausted();
  const Key k = keys_.front();
  keys_.pop_front();
  return k;
}

void HeadlessTerminal::type(const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) keys_.push_back(static_cast<unsigned char>(*p));
}

}  // namespace norbix
