// The Display of video.h on a Terminal.
//
// The display keeps the page of its current mode in memory: an 80 x 25
// text page in the text modes, a pixel page in the graphics modes (with
// the characters written by out_text drawn into its pixels in the 8 x 14
// or 8 x 8 font).  Nothing reaches the terminal until key_get, which shows
// the page and waits for a key: a text page is presented like the kit's
// screen, a pixel page is shown as a picture with its last text row as
// characters (Terminal::show_frame) or, when pictures go to files, written
// as a PNG file while the terminal shows where it went.
//
// Which modes can be set is fixed when the display is made: the modes the
// terminal can really show (settable_modes), or any set a test chooses to
// model another machine's display.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "graphics/frame_files.h"
#include "graphics/video.h"
#include "kit/kit.h"
#include "screen/terminal.h"

namespace norbix {

struct VideoDisplayOptions {
  // Mode numbers set_video_mode can set; numbers missing from the mode
  // table are ignored.  The start mode can always be set.
  std::set<int> settable;
  // The mode in force at the start: the text mode of the menus.
  int start_mode = 3;
  // Not empty: every picture of a graphics mode goes to a PNG file in this
  // directory (FrameFiles) instead of to the terminal's pixels.
  std::filesystem::path frames_dir;
  // Also the graphics modes once the terminal says it shows pixels: asked
  // when a graphics mode is first set, not before, as the terminal's
  // answer may take a moment (Terminal::graphics()).
  bool graphics_if_terminal_shows = false;
};

// Text modes 2 and 7 always, 3 when the terminal shows colours, and every
// graphics mode of the table when pixels can be shown.  make_display leaves
// the pixels to the terminal's answer, asked when a graphics mode is set.
std::set<int> settable_modes(bool colours, bool pixels);

class VideoDisplay final : public Display {
 public:
  // The terminal must outlive the display.
  VideoDisplay(Terminal& terminal, VideoDisplayOptions options);

  int set_video_mode(int mode) override;
  VideoConfig get_video_config() const override;
  // Blanks the page (colour 0) and puts the text position at (0, 0).
  void clear_screen() override;
  // Rows 0..24 and columns 0..(text_cols - 1) of the current mode; text
  // outside them is not shown.
  void set_text_position(int row, int col) override;
  // Colours 0..15 (folded into that range); 7 in a text mode and 15 in a
  // graphics mode after a mode is set.
  void set_text_colour(int colour) override;
  // Each character takes one cell, in the text colour on black, and moves
  // the position one column on; characters past the right edge are dropped
  // rather than wrapped, and "\n" goes on at the start of the next row.
  void out_text(std::string_view text) override;
  PixelPage* pixel_page() override { return page_.get(); }
  // In a graphics mode: the characters written into the pixels so far.
  const ScreenBuffer& text_page() const override { return text_; }
  // Shows the page and waits for a key; a resize shows it again.
  Key key_get() override;

  // The last picture file written (frames_dir set), or null.
  const FrameFileResult* last_frame_file() const { return last_file_ ? &*last_file_ : nullptr; }

 private:
  void show_page();
  ScreenBuffer file_notice() const;

  Terminal& terminal_;
  std::set<int> settable_;
  bool ask_terminal_;
  std::optional<FrameFiles> frames_;
  VideoMode mode_;
  std::unique_ptr<PixelPage> page_;  // null in a text mode
  ScreenBuffer text_;
  int row_ = 0;
  int col_ = 0;
  int colour_ = 7;
  // The picture last written to a file, so that a key that changes nothing
  // does not write the same picture again.
  std::optional<PixelPage> last_written_;
  std::optional<FrameFileResult> last_file_;
};

// The display for the program on this terminal and kit: the menus' mode is
// 3, or 7 when the kit is monochrome; pictures go to the terminal's pixels,
// or to files when the environment names a directory in NORBIX_FRAMES_DIR.
// `env` looks a variable up (null: not set).
std::unique_ptr<VideoDisplay> make_display(Terminal& terminal, const Kit& kit,
                                           const std::function<const char*(const char*)>& env);

}  // namespace norbix
