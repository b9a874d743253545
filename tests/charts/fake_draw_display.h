// A Display for the chart drawing tests: the modes of the mode table that
// the test allows, a pixel page for the graphics modes and a text page for
// every mode, keys from a script.
//
// Character output lands on the text page in every mode (cell = CP437 byte,
// attribute = the text colour on black), so a test reads the notices and
// key lines as text; in a graphics mode it is drawn into the pixels too, as
// the real display does.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "graphics/chart_text.h"
#include "graphics/video.h"
#include "terminal/terminal_headless.h"
#include "text/cp437.h"

namespace norbix::testing {

class FakeDrawDisplay : public Display {
 public:
  explicit FakeDrawDisplay(std::set<int> modes = {2, 3, 4, 5, 6, 7, 14, 15, 16})
      : settable(std::move(modes)) {}

  int set_video_mode(int mode) override {
    ++mode_sets;
    const VideoMode* m = find_video_mode(mode);
    if (m == nullptr || settable.count(mode) == 0) return 0;
    mode_ = *m;
    page_.reset();
    if (m->graphics) {
      // The mode's own colours, as the real display keeps them.
      const PageInks inks = m->colours == 2   ? PageInks::kTwo
                            : m->colours != 4 ? PageInks::kSixteen
                            : m->colour       ? PageInks::kFourColours
                                              : PageInks::kFourShades;
      page_ = std::make_unique<PixelPage>(m->width, m->height, inks);
    }
    text_.clear(0x07);
    row_ = col_ = 0;
    return 1;
  }

  VideoConfig get_video_config() const override {
    VideoConfig c;
    c.width = mode_.width;
    c.height = mode_.height;
    c.colours = mode_.colours;
    c.mode = mode_.number;
    // Cells are 8 pixels wide: the 320-pixel modes hold 40 columns.
    if (mode_.graphics) c.text_cols = std::min(ScreenBuffer::kCols, mode_.width / 8);
    return c;
  }

  void clear_screen() override {
    ++clears;
    text_.clear(0x07);
    if (page_) page_->clear(0);
  }
  void set_text_position(int row, int col) override {
    row_ = row;
    col_ = col;
  }
  void set_text_colour(int colour) override { colour_ = colour & 15; }
  void out_text(std::string_view text) override {
    const std::string bytes = cp437::from_utf8(text);
    if (page_ && row_ >= 0 && row_ < ScreenBuffer::kRows && col_ >= 0) {
      draw_text(*page_, row_, col_, bytes, colour_);
    }
    for (char ch : bytes) {
      if (row_ >= 0 && row_ < ScreenBuffer::kRows && col_ >= 0 && col_ < ScreenBuffer::kCols) {
        text_.at(row_, col_) =
            Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(colour_)};
      }
      ++col_;
    }
  }

  PixelPage* pixel_page() override { return page_.get(); }
  const PixelPage* page() const { return page_.get(); }
  const ScreenBuffer& text_page() const override { return text_; }

  Key key_get() override {
    ++key_requests;
    if (on_key_request) on_key_request(*this);
    if (keys.empty()) throw KeysExhausted();
    const Key k = keys.front();
    keys.pop_front();
    return k;
  }

  void push(std::initializer_list<Key> ks) { keys.insert(keys.end(), ks); }

  // The modes set_video_mode can set; a test may take one away.
  std::set<int> settable;
  // Called each time a key is asked for, with the chart on the page.
  std::function<void(FakeDrawDisplay&)> on_key_request;
  std::deque<Key> keys;
  int mode_sets = 0;
  int clears = 0;
  int key_requests = 0;

 private:
  VideoMode mode_{3, false, 640, 200, 16, true};
  std::unique_ptr<PixelPage> page_;
  ScreenBuffer text_;
  int row_ = 0;
  int col_ = 0;
  int colour_ = 7;
};

}  // namespace norbix::testing
