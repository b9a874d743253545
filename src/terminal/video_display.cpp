#include "terminal/video_display.h"

#include <algorithm>
#include <string>

#include "graphics/chart_text.h"
#include "text/cp437.h"

namespace norbix {
namespace {

constexpr int kGraphicsModes[] = {4, 5, 6, 13, 14, 15, 16};
constexpr std::uint8_t kNoticeAttr = 0x0F;

// Four-colour modes keep their own four colours (or shades); the
// monochrome ones black and white.
PageInks inks_of(const VideoMode& m) {
  if (m.colours == 2) return PageInks::kTwo;
  if (m.colours == 4) return m.colour ? PageInks::kFourColours : PageInks::kFourShades;
  return PageInks::kSixteen;
}

VideoMode mode_or_default(int number) {
  const VideoMode* m = find_video_mode(number);
  return m != nullptr ? *m : *find_video_mode(3);
}

int text_cols_of(const VideoMode& m) {
  // Cells are 8 pixels wide in every mode, so the 320-pixel modes hold 40.
  return m.graphics ? std::min(ScreenBuffer::kCols, m.width / 8) : ScreenBuffer::kCols;
}

// Writes text into a row of the screen from column 0, keeping the end of a
// text too long for it ("..." first), so that a file name stays readable.
void put_row(ScreenBuffer& screen, int row, const std::string& utf8) {
  const std::string bytes = cp437::from_utf8(cp437::fit_end(utf8, ScreenBuffer::kCols));
  for (int c = 0; c < ScreenBuffer::kCols; ++c) {
    const std::uint8_t ch =
        c < static_cast<int>(bytes.size()) ? static_cast<std::uint8_t>(bytes[c]) : ' ';
    screen.at(row, c) = Cell{ch, kNoticeAttr};
  }
}

}  // namespace

std::set<int> settable_modes(bool colours, bool pixels) {
  std::set<int> out = {2, 7};
  if (colours) out.insert(3);
  if (pixels) out.insert(std::begin(kGraphicsModes), std::end(kGraphicsModes));
  return out;
}

VideoDisplay::VideoDisplay(Terminal& terminal, VideoDisplayOptions options)
    : terminal_(terminal),
      settable_(std::move(options.settable)),
      ask_terminal_(options.graphics_if_terminal_shows),
      mode_(mode_or_default(options.start_mode)) {
  settable_.insert(mode_.number);
  if (!options.frames_dir.empty()) frames_.emplace(options.frames_dir);
  // A graphics mode at the start is unusual but must still have its page.
  if (mode_.graphics) {
    page_ = std::make_unique<PixelPage>(mode_.width, mode_.height, inks_of(mode_));
  }
}

int VideoDisplay::set_video_mode(int mode) {
  const VideoMode* m = find_video_mode(mode);
  if (m != nullptr && m->graphics && ask_terminal_ && settable_.count(mode) == 0) {
    ask_terminal_ = false;
    if (terminal_.graphics() != GraphicsProtocol::kNone) {
      settable_.insert(std::begin(kGraphicsModes), std::end(kGraphicsModes));
    }
  }
  if (m == nullptr || settable_.count(mode) == 0) return 0;
  mode_ = *m;
  page_ = m->graphics ? std::make_unique<PixelPage>(m->width, m->height, inks_of(*m)) : nullptr;
  text_.clear(0x07);
  row_ = 0;
  col_ = 0;
  colour_ = m->graphics ? 15 : 7;
  return 1;
}

VideoConfig VideoDisplay::get_video_config() const {
  VideoConfig c;
  c.width = mode_.width;
  c.height = mode_.height;
  c.text_cols = text_cols_of(mode_);
  c.text_rows = ScreenBuffer::kRows;
  c.colours = mode_.colours;
  c.mode = mode_.number;
  return c;
}

void VideoDisplay::clear_screen() {
  text_.clear(0x07);
  if (page_) page_->clear(0);
  row_ = 0;
  col_ = 0;
}

void VideoDisplay::set_text_position(int row, int col) {
  row_ = row;
  col_ = col;
}

void VideoDisplay::set_text_colour(int colour) {
  colour_ = colour & 15;
}

void VideoDisplay::out_text(std::string_view text) {
  const int cols = text_cols_of(mode_);
  const int cell_height = page_ ? text_cell_height(*page_) : 0;
  for (const char c : cp437::from_utf8(text)) {
    if (c == '\n') {
      ++row_;
      col_ = 0;
      continue;
    }
    const auto ch = static_cast<std::uint8_t>(c);
    if (row_ >= 0 && row_ < ScreenBuffer::kRows && col_ >= 0 && col_ < cols) {
      text_.at(row_, col_) = Cell{ch, static_cast<std::uint8_t>(colour_)};
      // Each cell is drawn whole, on black, as the adapters' character
      // output did, so text written twice never smears.
      if (page_) draw_glyph(*page_, col_ * 8, row_ * cell_height, ch, cell_height, colour_, 0);
    }
    ++col_;
  }
}

Key VideoDisplay::key_get() {
  for (;;) {
    show_page();
    const Key k = terminal_.read_key();
    if (k == keys::kRedraw || k == keys::kNone) continue;
    return k;
  }
}

void VideoDisplay::show_page() {
  if (!page_) {
    terminal_.present(text_, CursorState{});
    return;
  }
  if (!frames_) {
    terminal_.show_frame(*page_, text_);
    return;
  }
  if (!last_written_ || !(*last_written_ == *page_)) {
    last_file_ = frames_->write(*page_);
    last_written_ = *page_;
  }
  terminal_.present(file_notice(), CursorState{});
}

ScreenBuffer VideoDisplay::file_notice() const {
  // The characters of the page stay where the chart put them (its notices
  // and key line tell the user what the keys do); the top two rows say
  // where the picture is.
  ScreenBuffer screen = text_;
  if (last_file_ && last_file_->ok()) {
    put_row(screen, 0, "Picture written to:");
    put_row(screen, 1, last_file_->path.string());
  } else {
    const std::string lead = "Picture not written to ";
    put_row(
        screen, 0,
        lead +
            cp437::fit_end(frames_->dir().string(), ScreenBuffer::kCols - cp437::width(lead) - 1) +
            ":");
    put_row(screen, 1, last_file_ ? last_file_->error : std::string());
  }
  return screen;
}

std::unique_ptr<VideoDisplay> make_display(Terminal& terminal, const Kit& kit,
                                           const std::function<const char*(const char*)>& env) {
  VideoDisplayOptions options;
  const char* dir = env ? env("NORBIX_FRAMES_DIR") : nullptr;
  if (dir != nullptr && *dir != '\0') options.frames_dir = dir;
  const bool files = !options.frames_dir.empty();
  options.settable = settable_modes(terminal.has_colours(), files);
  options.graphics_if_terminal_shows = !files;
  options.start_mode = kit.monochrome() ? 7 : 3;
  return std::make_unique<VideoDisplay>(terminal, std::move(options));
}

}  // namespace norbix
