// The headless terminal for tests: keys come from a script, and the screen
// presented last is kept for inspection.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/terminal.h"

namespace norbix {

// Thrown when a test's key script runs out, so a screen that waits for more
// keys than the test gave fails the test clearly instead of hanging.
class KeysExhausted : public std::runtime_error {
 public:
  KeysExhausted() : std::runtime_error("headless terminal: the key script ran out") {}
};

class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(bool colours = true) : colours_(colours) {}

  void present(const ScreenBuffer& screen, const CursorState& cursor) override;
  Key read_key() override;
  bool has_colours() const override { return colours_; }
  void restore() override { restored_ = true; }

  // Queue keys.  Plain characters of a string become their bytes.
  void push(Key k) { keys_.push_back(k); }
  void push(std::initializer_list<Key> ks) { keys_.insert(keys_.end(), ks); }
  void type(const char* text);

  // Called each time a key is asked for, after the screen was presented and
  // before the next scripted key is taken: a test can look at the screen at
  // that moment, or push further keys.
  std::function<void(HeadlessTerminal&)> on_key_request;

  const ScreenBuffer& screen() const { return screen_; }
  const CursorState& cursor() const { return cursor_; }
  // Screens presented so far (one per key request), oldest first.
  const std::vector<ScreenBuffer>& history() const { return history_; }
  bool keep_history = false;
  std::size_t keys_left() const { return keys_.size(); }
  bool restored() const { return restored_; }

 private:
  bool colours_;
  bool restored_ = false;
  std::deque<Key> keys_;
  ScreenBuffer screen_;
  CursorState cursor_;
  std::vector<ScreenBuffer> history_;
};

}  // namespace norbix
