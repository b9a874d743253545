// A Display for the chart tests: it keeps a log of the mode changes and the
// screen clears, can be told which modes cannot be set, writes the text
// output into an 80 x 25 text page (in any mode) and takes its keys from a
// script.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/video.h"
#include "text/cp437.h"

namespace norbix::testing {

class FakeDisplay : public Display {
 public:
  explicit FakeDisplay(int start_mode = 3) : mode_(start_mode) {}

  // --- what the test sets up ---
  std::set<int> refused;  // modes set_video_mode cannot set
  std::deque<Key> keys;   // what key_get returns, in order

  // --- what the test reads ---
  // Every call as "mode <n>" (followed by " refused" when it failed) or
  // "clear", in order.
  std::vector<std::string> log;
  int mode() const { return mode_; }

  int set_video_mode(int mode) override {
    if (refused.count(mode) != 0) {
      log.push_back("mode " + std::to_string(mode) + " refused");
      return 0;
    }
    log.push_back("mode " + std::to_string(mode));
    mode_ = mode;
    page_.clear();
    return 1;
  }
  VideoConfig get_video_config() const override {
    VideoConfig c;
    const bool graphics = is_graphics(mode_);
    c.width = 640;
    c.height = mode_ == 15 || mode_ == 16 ? 350 : 200;
    c.colours = graphics && (mode_ == 6 || mode_ == 15) ? 2 : 16;
    c.mode = mode_;
    return c;
  }
  void clear_screen() override {
    log.push_back("clear");
    page_.clear();
  }
  void set_text_position(int row, int col) override {
    row_ = row;
    col_ = col;
  }
  void set_text_colour(int colour) override { colour_ = colour; }
  void out_text(std::string_view text) override {
    for (const char ch : cp437::from_utf8(text)) {
      if (row_ >= 0 && row_ < ScreenBuffer::kRows && col_ >= 0 && col_ < ScreenBuffer::kCols) {
        page_.at(row_, col_) =
            Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(colour_ & 0x0F)};
      }
      ++col_;
    }
  }
  PixelPage* pixel_page() override { return nullptr; }
  const ScreenBuffer& text_page() const override { return page_; }
  Key key_get() override {
    if (keys.empty()) throw std::runtime_error("fake display: the key script ran out");
    const Key k = keys.front();
    keys.pop_front();
    return k;
  }

 private:
  static bool is_graphics(int mode) {
    return mode == 4 || mode == 5 || mode == 6 || mode == 14 || mode == 15 || mode == 16;
  }

  int mode_;
  int row_ = 0;
  int col_ = 0;
  int colour_ = 7;
  ScreenBuffer page_;
};

}  // namespace norbix::testing
