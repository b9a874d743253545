/*
 * Lays out and draws the bordered item box of the menus and works out which item a key leads to.
 * The MenuBox constructor measures the texts, opens one kit window, places it, fills it and shows
 * it; from then on highlight() only recolours rows and rewrites the help line. The key functions
 * do not touch the box: they yield an index for highlight() to take. A MenuState must be made
 * before the box and go after it, since showing the box changes the current window.
 */
#include "kit/menu_box.h"

#include <algorithm>

#include "text/cp437.h"
#include "screen/screen.h"

namespace norbix::menu_detail {
namespace {

// Only plain ASCII letters and digits jump; every other key keeps its
// meaning (or none) in the menus.
int upper_ascii(int c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
bool is_alnum_ascii(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The cast keeps bytes above 127 positive, so none can be mistaken for the -1 that stands for an
// empty or all-blank label.
int first_label_char(const std::string& label) {
  for (const char ch : label) {
    if (ch != ' ') return upper_ascii(static_cast<unsigned char>(ch));
  }
  return -1;
}

int text_width(const std::string& utf8) {
  return cp437::width(utf8);
}

// The screen has room for 78 inside columns between two border columns.
constexpr int kMaxInside = ScreenBuffer::kCols - 2;
// Stops the build when the screen width and the line width promised in menu.h no longer agree: 80
// - 2 - 2 = 76.
static_assert(kPopupLineWidth == kMaxInside - 2);

}  // namespace

// Always yields at least one line: an empty message gives one empty line, and "a\n" gives "a" and
// an empty one.
std::vector<std::string> message_lines(const std::string& message) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = message.find('\n', from);
    lines.push_back(message.substr(from, end == std::string::npos ? end : end - from));
    if (end == std::string::npos) return lines;
    from = end + 1;
  }
}

int next_item_starting_with(const std::vector<MenuItem>& items, int from, Key key) {
  if (!keys::is_char(key) || !is_alnum_ascii(key)) return -1;
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  const int wanted = upper_ascii(key);
  // Starting one past `from` lets repeated presses of a letter walk through all its items; the
  // last step comes back to `from` itself.
  for (int step = 1; step <= n; ++step) {
    // The second modulo keeps the index from going negative. A `from` of -1, nothing highlighted
    // yet, starts at item 0.
    const int i = ((from + step) % n + n) % n;
    if (first_label_char(items[static_cast<std::size_t>(i)].label) == wanted) return i;
  }
  return -1;
}

bool step_item(Key key, int count, int& index) {
  if (count <= 0) return false;
  if (key == keys::kUp) {
    // Adding count before taking one away avoids a negative remainder: from item 0 of 4, Up gives
    // 3.
    index = (index + count - 1) % count;
    return true;
  }
  if (key == keys::kDown) {
    index = (index + 1) % count;
    return true;
  }
  return false;
}

MenuBox::MenuBox(Kit& kit, const MenuBoxOptions& box_options) : kit_(kit), options_(box_options) {
  // The note names a file: its end says which.
  options_.note = cp437::fit_end(options_.note, kPopupLineWidth);
  const std::vector<MenuItem>& items = *options_.items;
  bool any_help = false;
  int width = 1;
  // One blank either side of every text.
  for (const MenuItem& item : items) {
    width = std::max(width, text_width(item.label) + 2);
    // Every item's help counts, not just the first one's, because the box keeps its width while
    // the highlight moves.
    width = std::max(width, text_width(item.help) + 2);
    any_help = any_help || !item.help.empty();
  }
  width = std::max(width, text_width(options_.title) + 2);
  for (const std::string& line : message_lines(options_.message)) {
    width = std::max(width, text_width(line) + 2);
  }
  width = std::max(width, text_width(options_.note) + 2);
  width_ = std::min(width, kMaxInside);

  // Rows are handed out from the top. A title, 3 items, a message of two lines, help and a note
  // give title 0, items 1 to 3, rule 4, message 5 and 6, help 7 and note 8, so 9 rows.
  int rows = 0;
  if (!options_.title.empty()) ++rows;
  first_item_row_ = rows;
  rows += static_cast<int>(items.size());
  int rule_row = -1;
  if (any_help || !options_.message.empty()) {
    rule_row = rows++;
    if (!options_.message.empty()) {
      message_row_ = rows;
      rows += static_cast<int>(message_lines(options_.message).size());
    }
    if (any_help) help_row_ = rows++;
  }
  const int note_row = options_.note.empty() ? -1 : rows++;

  window_ = kit_.window_open(rows, width_, options_.colour, 0);
  // window_ keeps the negative result: status() reports it, and highlight() and the destructor
  // check for it.
  if (window_ < 0) return;

  // Keep the whole box, border included, on the screen.
  const int height = rows + 2;
  int wanted_top = options_.row;
  // With height 11, wanted row 16 and the bar in row 15, the box would end below the screen, so it
  // opens at 15 - 11 = 4 and fills rows 4 to 14. If it does not fit above either, the clamp below
  // moves it up.
  if (options_.keep_free_row >= 0 && wanted_top + height > ScreenBuffer::kRows &&
      options_.keep_free_row - height >= 0) {
    wanted_top = options_.keep_free_row - height;
  }
  // The inner max keeps the upper limit from falling below 0 for a box taller than the screen, as
  // std::clamp needs its limits in order.
  const int top = std::clamp(wanted_top, 0, std::max(0, ScreenBuffer::kRows - height));
  // A box pushed left by long lines stops short of the last column, where
  // the screens' frame runs, when it is narrow enough to.
  const int box_width = width_ + 2;
  // A box 40 wide starts at column 39 at the latest and ends at 78; one 79 wide may use column 79.
  const int last_left = box_width <= ScreenBuffer::kCols - 2 ? ScreenBuffer::kCols - 1 - box_width
                                                             : ScreenBuffer::kCols - box_width;
  const int left = std::clamp(options_.col, 0, std::max(0, last_left));
  // The kit places the inside's corner, while top and left are the border's, one cell further out.
  kit_.window_move(window_, top + 1, left + 1);
  kit_.window_set_border(window_, options_.colour, options_.box);

  if (!options_.title.empty()) {
    const int pad = std::max(0, (width_ - text_width(options_.title)) / 2);
    kit_.print_at(window_, 0, pad, options_.title);
  }
  for (int i = 0; i < static_cast<int>(items.size()); ++i) draw_row(i, options_.colour);
  if (rule_row >= 0) {
    std::string line;
    for (int c = 0; c < width_; ++c) line += "─";
    kit_.print_at(window_, rule_row, 0, line);
  }
  if (message_row_ >= 0) {
    int row = message_row_;
    for (const std::string& line : message_lines(options_.message)) {
      kit_.print_at(window_, row++, 1, line);
    }
  }
  if (note_row >= 0) kit_.print_at(window_, note_row, 1, options_.note);
  kit_.window_show(window_, 1);
}

MenuBox::~MenuBox() {
  // Closing leaves the kit with no current window if the box was it; MenuState then selects the
  // caller's again.
  if (window_ >= 0) kit_.window_close(window_);
}

void MenuBox::draw_row(int index, int colour) {
  const int row = first_item_row_ + index;
  // Blank the whole row first, so that the colour runs from border to border and not just behind
  // the label.
  kit_.print_at_attr(window_, row, 0, colour, std::string(static_cast<std::size_t>(width_), ' '));
  kit_.print_at_attr(window_, row, 1, colour,
                     (*options_.items)[static_cast<std::size_t>(index)].label);
}

void MenuBox::highlight(int index) {
  if (window_ < 0) return;
  const int n = static_cast<int>(options_.items->size());
  if (index < 0 || index >= n) return;
  // Undo the old highlight first. There is none on the first call, when current_ is still -1.
  if (current_ >= 0 && current_ != index)
    kit_.area_set_attr(window_, first_item_row_ + current_, 0, -1, options_.colour);
  current_ = index;
  kit_.area_set_attr(window_, first_item_row_ + index, 0, -1, options_.highlight);
  if (help_row_ >= 0) {
    // Wipe the line, or the tail of a longer help text would stay behind a shorter one.
    kit_.print_at(window_, help_row_, 0, std::string(static_cast<std::size_t>(width_), ' '));
    kit_.print_at(window_, help_row_, 1, (*options_.items)[static_cast<std::size_t>(index)].help);
  }
}

MenuState::MenuState(Kit& kit)
    : kit_(kit), current_(kit.window_select(-1)), cursor_(kit.cursor_visible()) {
  kit_.cursor_off();
}

MenuState::~MenuState() {
  // The window may have been closed while the menu ran, or there may have been none (-1); then
  // nothing is selected.
  if (kit_.window_valid(current_)) kit_.window_select(current_);
  if (cursor_) kit_.cursor_on();
}

}  // namespace norbix::menu_detail
