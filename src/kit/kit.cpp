/*
 * Keeps a table of character-cell windows and paints the visible ones, bottom to top, into one
 * screen buffer that goes to the terminal. Printing and recolouring change only a window's own
 * cells; the user sees the result at the next flush(), which key_get() also runs before each wait.
 * A handle is an index into windows_, while stack_ lists the open handles in painting order, so
 * opening and closing a window must update both. Window operations look their handle up through
 * get(), which turns an unknown or closed one into null.
 */
#include "kit/kit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "text/cp437.h"

namespace norbix {
namespace {

// A window may be taller than the 25-row screen; its view then decides which rows are painted.
constexpr int kMaxRows = 100;
constexpr int kMaxCols = 80;
// Screens nest a handful of windows; the cap only stops a runaway loop from
// eating memory.
constexpr std::size_t kMaxWindows = 255;
// Windows may stand partly off the screen (a border at column -1), but
// positions are kept small so that no position sum can overflow.
constexpr int kPositionLimit = 1000;

// Handles and window sizes are never negative, so these codes can share a return value with them.
constexpr int kBadHandle = -1;
constexpr int kBadArgument = -2;
constexpr int kNoRoom = -3;

// A variable that is set but empty does not count. Any other value does, so NO_COLOR=0 also turns
// colours off.
bool env_wants_no_colour() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && v[0] != '\0';
}

}  // namespace

// Cells lie row by row in one vector: in a window 40 columns wide, (2, 5) is index 2 * 40 + 5 =
// 85. The view starts as the whole window.
struct Kit::Window {
  Window(int r, int c, int colour_, std::uint8_t attr)
      : rows(r), cols(c), colour(colour_), view_rows(r), view_cols(c) {
    cells.assign(static_cast<std::size_t>(r) * c, Cell{' ', attr});
  }

  bool inside(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
  // There is no range check here, so callers clip or ask inside() first.
  Cell& at(int r, int c) { return cells[static_cast<std::size_t>(r) * cols + c]; }
  const Cell& at(int r, int c) const { return cells[static_cast<std::size_t>(r) * cols + c]; }

  // Writes CP437 bytes from (r, c); whatever falls outside the row is
  // dropped, so callers may print long or badly placed texts safely.
  void put(int r, int c, std::uint8_t attr, const std::string& bytes) {
    if (r < 0 || r >= rows) return;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // The sum is made in long long because the caller's column may be close to the int limit.
      // With c = -2 and "ABCD", A and B are skipped and C and D land in columns 0 and 1.
      const long long cc = static_cast<long long>(c) + static_cast<long long>(i);
      if (cc < 0) continue;
      if (cc >= cols) break;
      at(r, static_cast<int>(cc)) = Cell{static_cast<std::uint8_t>(bytes[i]), attr};
    }
  }

  int rows;
  int cols;
  int colour;  // logical
  std::vector<Cell> cells;
  bool visible = false;
  int row = 0;  // screen position of the inside's top left corner
  int col = 0;
  int view_rows;
  int view_cols;
  // Stays within 0..rows - view_rows, so that compose() never reads past the last row. Columns
  // have no such offset: a narrower view shows them from column 0.
  int view_top = 0;  // first inside row shown
  bool has_border = false;
  int border_colour = 0;
  std::array<std::uint8_t, 6> box{};  // horizontal, vertical, TL, TR, BR, BL
};

Kit::Kit(Terminal& terminal) : Kit(terminal, !terminal.has_colours() || env_wants_no_colour()) {}

Kit::Kit(Terminal& terminal, bool monochrome) : terminal_(terminal), colours_(monochrome) {}

// Defined here, where Window is a complete type; the unique_ptrs in windows_ could not delete it
// from the header.
Kit::~Kit() = default;

// A closed window leaves a null slot, so callers need one null test for both a handle out of range
// and a closed one.
Kit::Window* Kit::get(WindowId w) {
  if (w < 0 || static_cast<std::size_t>(w) >= windows_.size()) return nullptr;
  return windows_[static_cast<std::size_t>(w)].get();
}

const Kit::Window* Kit::get(WindowId w) const {
  if (w < 0 || static_cast<std::size_t>(w) >= windows_.size()) return nullptr;
  return windows_[static_cast<std::size_t>(w)].get();
}

// --- windows ---------------------------------------------------------------

WindowId Kit::window_open(int rows, int cols, int colour, int make_current) {
  if (rows < 1 || rows > kMaxRows || cols < 1 || cols > kMaxCols) return kBadArgument;
  // Handles of closed windows are reused, so a long session of pop-ups does
  // not grow the table.
  auto slot = std::find(windows_.begin(), windows_.end(), nullptr);
  // The cap counts slots, and closed ones are refilled first, so it limits how many windows are
  // open at once. emplace_back may move the table and invalidate iterators, hence the fresh slot.
  // The Window objects themselves stay where they are.
  if (slot == windows_.end()) {
    if (windows_.size() >= kMaxWindows) return kNoRoom;
    windows_.emplace_back();
    slot = windows_.end() - 1;
  }
  *slot = std::make_unique<Window>(rows, cols, colour, colours_.attr(colour));
  const auto id = static_cast<WindowId>(slot - windows_.begin());
  // A new window takes the top place although it is still hidden.
  stack_.push_back(id);
  if (make_current != 0) current_ = id;
  return id;
}

int Kit::window_set_view(WindowId w, int rows, int cols) {
  Window* win = get(w);
  if (win == nullptr) return kBadHandle;
  if (rows < 1 || cols < 1) return kBadArgument;
  win->view_rows = std::min(rows, win->rows);
  win->view_cols = std::min(cols, win->cols);
  // A larger view may no longer fit below the old top row. In a window of 60 rows with view_top
  // 40, a view of 25 rows pulls it back to 35.
  win->view_top = std::clamp(win->view_top, 0, win->rows - win->view_rows);
  return 0;
}

int Kit::window_scroll_to(WindowId w, int row) {
  Window* win = get(w);
  if (win == nullptr) return kBadHandle;
  if (row < 0 || row >= win->rows) return kBadArgument;
  // Scroll no more than needed, so the view moves line by line as a form
  // steps through its fields.
  if (row < win->view_top) win->view_top = row;
  // With 10 rows in view from row 0, asking for row 12 gives view_top 3, so rows 3 to 12 show and
  // the wanted row is the last.
  if (row >= win->view_top + win->view_rows) win->view_top = row - win->view_rows + 1;
  return 0;
}

int Kit::window_move(WindowId w, int row, int col) {
  Window* win = get(w);
  if (win == nullptr) return kBadHandle;
  if (std::abs(row) > kPositionLimit || std::abs(col) > kPositionLimit) return kBadArgument;
  win->row = row;
  win->col = col;
  return 0;
}

int Kit::window_set_border(WindowId w, int colour, const char* box) {
  Window* win = get(w);
  if (win == nullptr) return kBadHandle;
  // No box text means no border, which is a valid request and not an error.
  if (box == nullptr || box[0] == '\0') {
    win->has_border = false;
    return 0;
  }
  // Count after the conversion: each box character takes three bytes in UTF-8 but one in CP437, so
  // 18 bytes become the six wanted. A text of another length leaves the old border in place.
  const std::string bytes = cp437::from_utf8(box);
  if (bytes.size() != win->box.size()) return kBadArgument;
  std::copy(bytes.begin(), bytes.end(), win->box.begin());
  win->has_border = true;
  win->border_colour = colour;
  return 0;
}

int Kit::window_show(WindowId w, int show) {
  Window* win = get(w);
  if (win == nullptr) return kBadHandle;
  // Hiding keeps the window's cells, its place in stack_ and its role as current window.
  if (show == 0) {
    win->visible = false;
    return 0;
  }
  win->visible = true;
  // Take the handle out before adding it again, so that it is listed once and ends on top.
  stack_.erase(std::remove(stack_.begin(), stack_.end(), w), stack_.end());
  stack_.push_back(w);
  current_ = w;
  return 0;
}

int Kit::window_clear(WindowId w) {
  // With no current window, current_ is -1 as well, and get() turns that into kBadHandle.
  Window* win = get(w == -1 ? current_ : w);
  if (win == nullptr) return kBadHandle;
  // The colour is looked up now, so a slot changed since the window was opened takes effect here.
  std::fill(win->cells.begin(), win->cells.end(), Cell{' ', colours_.attr(win->colour)});
  return 0;
}

WindowId Kit::window_select(WindowId w) {
  if (w == -1) return current_;
  // An unknown handle gives -2 and not -1, because -1 already says that there was no current
  // window. Selecting does not change the stacking order.
  if (get(w) == nullptr) return kBadArgument;
  const WindowId previous = current_;
  current_ = w;
  return previous;
}

int Kit::window_close(WindowId w, WindowId next_current) {
  if (get(w) == nullptr) return kBadHandle;
  windows_[static_cast<std::size_t>(w)].reset();
  // The handle will be given out again. Left in stack_, it would be listed twice once
  // window_open() reuses it, and a leftover cursor_window_ would put the old cursor into the new
  // window.
  stack_.erase(std::remove(stack_.begin(), stack_.end(), w), stack_.end());
  if (cursor_window_ == w) cursor_window_ = -1;
  // A next_current that is not open is ignored, not refused: the current window then stays, unless
  // it was w itself.
  if (next_current != w && get(next_current) != nullptr) {
    current_ = next_current;
  } else if (current_ == w) {
    current_ = -1;
  }
  return 0;
}

WindowId Kit::current_window() const {
  return current_;
}

bool Kit::window_valid(WindowId w) const {
  return get(w) != nullptr;
}

int Kit::window_rows(WindowId w) const {
  const Window* win = get(w);
  return win == nullptr ? kBadHandle : win->rows;
}

int Kit::window_cols(WindowId w) const {
  const Window* win = get(w);
  return win == nullptr ? kBadHandle : win->cols;
}

int Kit::window_colour(WindowId w) const {
  const Window* win = get(w);
  return win == nullptr ? kBadHandle : win->colour;
}

int Kit::window_screen_row(WindowId w) const {
  const Window* win = get(w);
  return win == nullptr ? kBadHandle : win->row;
}

int Kit::window_screen_col(WindowId w) const {
  const Window* win = get(w);
  return win == nullptr ? kBadHandle : win->col;
}

bool Kit::window_visible(WindowId w) const {
  const Window* win = get(w);
  return win != nullptr && win->visible;
}

// --- text ------------------------------------------------------------------

int Kit::print_at(WindowId w, int row, int col, std::string_view text) {
  return print_at_attr(w, row, col, -1, text);
}

int Kit::print_at_attr(WindowId w, int row, int col, int colour, std::string_view text) {
  Window* win = get(w);
  if (win == nullptr) return kBadHandle;
  // The text becomes one byte per cell before it is placed, so clipping counts characters and not
  // UTF-8 bytes. Text that falls wholly outside the window still returns 0.
  win->put(row, col, colours_.attr(colour == -1 ? win->colour : colour), cp437::from_utf8(text));
  return 0;
}

int Kit::print_lines(WindowId w, int first_row, int col, int colour,
                     std::initializer_list<std::string_view> lines) {
  if (get(w) == nullptr) return kBadHandle;
  int row = first_row;
  // Lines below the window's last row are dropped, so a list that is too long does no harm and
  // still returns 0.
  for (const std::string_view line : lines) print_at_attr(w, row++, col, colour, line);
  return 0;
}

// Formats into a small buffer first and makes a second pass only when the text is longer.
int Kit::vprint(WindowId w, int row, int col, int colour, const char* fmt, va_list ap) {
  if (get(w) == nullptr) return kBadHandle;
  if (fmt == nullptr) return kBadArgument;
  char small[256];
  va_list first;
  // The first pass uses up its argument list, so it works on a copy and leaves ap for the second.
  va_copy(first, ap);
  const int n = std::vsnprintf(small, sizeof small, fmt, first);
  va_end(first);
  if (n < 0) return kBadArgument;
  std::string text;
  // n leaves out the closing zero: 255 characters still fit in the 256 bytes, while 256 need the
  // second pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(n));
  } else {
    // vsnprintf writes a closing zero too, so make room for it and cut it off afterwards.
    text.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), fmt, ap);
    text.resize(static_cast<std::size_t>(n));
  }
  return print_at_attr(w, row, col, colour, text);
}

int Kit::printf_at(WindowId w, int row, int col, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = vprint(w, row, col, -1, fmt, ap);
  va_end(ap);
  return r;
}

int Kit::printf_at_attr(WindowId w, int row, int col, int colour, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int r = vprint(w, row, col, colour, fmt, ap);
  va_end(ap);
  return r;
}

// Changes the attributes only; the characters stay. A row outside the window is clipped like
// printed text and returns 0, and length 0 changes nothing.
int Kit::area_set_attr(WindowId w, int row, int col, int length, int colour) {
  Window* win = get(w);
  if (win == nullptr) return kBadHandle;
  if (length < -1) return kBadArgument;
  if (row < 0 || row >= win->rows) return 0;
  const std::uint8_t attr = colours_.attr(colour == -1 ? win->colour : colour);
  // The end is counted from the column as given, before clipping: col -3 with length 5 ends at 2,
  // so only columns 0 and 1 change.
  const long long end = length == -1
                            ? win->cols
                            : std::min<long long>(win->cols, static_cast<long long>(col) + length);
  for (long long c = std::max(col, 0); c < end; ++c) win->at(row, static_cast<int>(c)).attr = attr;
  return 0;
}

// A bad handle or position gives a default Cell, and set_cell() ignores it, so neither reports an
// error.
Cell Kit::cell(WindowId w, int row, int col) const {
  const Window* win = get(w);
  if (win == nullptr || !win->inside(row, col)) return Cell{};
  return win->at(row, col);
}

void Kit::set_cell(WindowId w, int row, int col, Cell c) {
  Window* win = get(w);
  if (win == nullptr || !win->inside(row, col)) return;
  win->at(row, col) = c;
}

// --- cursor, keys, colours ---------------------------------------------------

void Kit::cursor_on() {
  cursor_visible_ = true;
}
void Kit::cursor_off() {
  cursor_visible_ = false;
}
bool Kit::cursor_visible() const {
  return cursor_visible_;
}

// The position is stored unchecked; flush() tests it each time against the window as it then
// stands, so a window that moves or scrolls takes its cursor along.
void Kit::cursor_at(WindowId w, int row, int col) {
  if (get(w) == nullptr) return;
  cursor_window_ = w;
  cursor_row_ = row;
  cursor_col_ = col;
}

Key Kit::key_get() {
  for (;;) {
    flush();
    const Key k = terminal_.read_key();
    // After a resize or resume the terminal has lost what it showed: show
    // it again and keep waiting, so that no screen has to know.
    if (k == keys::kRedraw || k == keys::kNone) continue;
    return k;
  }
}

void Kit::flush() {
  compose();
  // The cursor is shown only where the user can see its window's cell.
  CursorState cursor;
  const Window* win = get(cursor_window_);
  if (cursor_visible_ && win != nullptr && win->visible && win->inside(cursor_row_, cursor_col_)) {
    // From inside row to screen row: with view_top 10 and the window at screen row 5, cursor row
    // 12 is view row 2 and screen row 7.
    const int vr = cursor_row_ - win->view_top;
    const int sr = win->row + vr;
    const int sc = win->col + cursor_col_;
    if (vr >= 0 && vr < win->view_rows && cursor_col_ < win->view_cols && sr >= 0 &&
        sr < ScreenBuffer::kRows && sc >= 0 && sc < ScreenBuffer::kCols) {
      cursor = CursorState{true, sr, sc};
    }
  }
  terminal_.present(screen_, cursor);
}

// Cells keep the attribute they were written with, so this shows in later prints and clears.
// Borders follow at the next compose(), which looks their colour up afresh.
void Kit::colour_slot_set(int colour, std::uint8_t attr) {
  colours_.set(colour, attr);
}

const ScreenBuffer& Kit::compose() {
  // The screen is rebuilt from nothing each time, so hiding, moving or closing a window needs no
  // repair of what lay beneath it.
  screen_.clear(0x07);
  // Windows and borders may stand partly off the screen; each cell is clipped on its own.
  auto put = [this](int r, int c, Cell cell) {
    if (r >= 0 && r < ScreenBuffer::kRows && c >= 0 && c < ScreenBuffer::kCols) {
      screen_.at(r, c) = cell;
    }
  };
  // Later windows overwrite earlier ones, and their blanks cover as well, so the last in stack_ is
  // on top.
  for (const WindowId id : stack_) {
    const Window* win = get(id);
    if (win == nullptr || !win->visible) continue;
    for (int r = 0; r < win->view_rows; ++r) {
      for (int c = 0; c < win->view_cols; ++c) {
        put(win->row + r, win->col + c, win->at(win->view_top + r, c));
      }
    }
    if (!win->has_border) continue;
    const std::uint8_t attr = colours_.attr(win->border_colour);
    // The border runs round the view, not the whole window. A view of 3 x 20 at row 5, column 10
    // has its border in rows 4 and 8 and columns 9 and 30.
    const int top = win->row - 1;
    const int bottom = win->row + win->view_rows;
    const int left = win->col - 1;
    const int right = win->col + win->view_cols;
    for (int c = win->col; c < right; ++c) {
      put(top, c, Cell{win->box[0], attr});
      put(bottom, c, Cell{win->box[0], attr});
    }
    for (int r = win->row; r < bottom; ++r) {
      put(r, left, Cell{win->box[1], attr});
      put(r, right, Cell{win->box[1], attr});
    }
    put(top, left, Cell{win->box[2], attr});
    put(top, right, Cell{win->box[3], attr});
    put(bottom, right, Cell{win->box[4], attr});
    put(bottom, left, Cell{win->box[5], attr});
  }
  return screen_;
}

// Afterwards every old handle is unknown to get(), so a late window_close() only returns an error.
void Kit::kit_exit() {
  windows_.clear();
  stack_.clear();
  current_ = -1;
  cursor_window_ = -1;
  cursor_visible_ = false;
  terminal_.restore();
}

}  // namespace norbix
