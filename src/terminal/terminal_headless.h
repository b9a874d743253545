// The headless terminal for tests: keys come from a script, and the screen
// presented last is kept for inspection, as are the pixel pages shown.  It
// can be told which pixel graphics it "speaks"; it keeps every frame shown
// whatever it was told.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "screen/terminal.h"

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
  GraphicsProtocol graphics() const override { return graphics_; }
  void show_frame(const PixelPage& page, const ScreenBuffer& text) override;
  void bell() override { ++bells_; }

  // How often the bell was rung.
  int bells() const { return bells_; }
  void set_graphics(GraphicsProtocol g) { graphics_ = g; }
  // The last pixel page shown, and how many were shown so far.
  const std::optional<PixelPage>& last_frame() const { return last_frame_; }
  // The characters shown with it (its last row is shown as text).
  const ScreenBuffer& last_frame_text() const { return last_frame_text_; }
  int frames_shown() const { return frames_shown_; }
  // True from a show_frame until the next present: the picture is what the
  // user sees.
  bool frame_on_screen() const { return frame_on_screen_; }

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
  GraphicsProtocol graphics_ = GraphicsProtocol::kNone;
  std::optional<PixelPage> last_frame_;
  ScreenBuffer last_frame_text_;
  int frames_shown_ = 0;
  int bells_ = 0;
  bool frame_on_screen_ = false;
  std::deque<Key> keys_;
  ScreenBuffer screen_;
  CursorState cursor_;
  std::vector<ScreenBuffer> history_;
};

}  // namespace norbix
