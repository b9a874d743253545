/*
 * Runs a horizontal menu bar with pull-down boxes and returns the user's choice as one number. The
 * titles are first measured into segments, and those columns then serve to print each title, to
 * colour the current one and to hang its box. The outer loop runs once for each title visited, the
 * inner one once for each key, until a key changes the title or ends the menu. Esc gives 0, a
 * chosen item a positive code, and an empty bar list or a window that fails to open a negative
 * one.
 */
#include <algorithm>
#include <memory>

#include "kit/menu.h"
#include "kit/menu_box.h"
#include "text/cp437.h"

namespace norbix {
namespace {

// Each bar title stands in the bar with one blank either side.
struct BarLayout {
  std::vector<int> starts;  // inside column of each title's segment
  std::vector<int> widths;
  int width = 0;
};

BarLayout lay_out(const std::vector<BarMenuBar>& bars) {
  BarLayout layout;
  for (const BarMenuBar& bar : bars) {
    // Counted in CP437, where a byte is one screen cell, so an accented UTF-8 letter is not
    // counted twice. Titles of 4 and 6 characters get widths 6 and 8, starts 0 and 6, total 14.
    const int w = static_cast<int>(cp437::from_utf8(bar.title).size()) + 2;
    layout.starts.push_back(layout.width);
    layout.widths.push_back(w);
    layout.width += w;
  }
  return layout;
}

// Closes the bar on every way out, a thrown one (keys ran out) included.
struct BarWindowCloser {
  Kit& kit;
  WindowId window;
  ~BarWindowCloser() { kit.window_close(window); }
};

}  // namespace

int bar_menu_run(Kit& kit, const BarMenuOptions& options) {
  using namespace menu_detail;
  const int n = static_cast<int>(options.bars.size());
  if (n == 0) return -2;

  const MenuState state(kit);
  const BarLayout layout = lay_out(options.bars);
  // Never wider than the screen, so the upper limit for the column below cannot drop under 0.
  const int width = std::clamp(layout.width, 1, ScreenBuffer::kCols);
  const WindowId bar_window = kit.window_open(1, width, options.colour, 0);
  if (bar_window < 0) return bar_window;
  const BarWindowCloser closer{kit, bar_window};

  const int row = std::clamp(options.row, 0, ScreenBuffer::kRows - 1);
  const int col = std::clamp(options.col, 0, ScreenBuffer::kCols - width);
  kit.window_move(bar_window, row, col);
  for (int b = 0; b < n; ++b) {
    kit.print_at(bar_window, 0, layout.starts[static_cast<std::size_t>(b)] + 1,
                 options.bars[static_cast<std::size_t>(b)].title);
  }
  kit.window_show(bar_window, 1);

  int bar = std::clamp(options.start_bar, 0, n - 1);
  for (;;) {
    const std::vector<MenuItem>& items = options.bars[static_cast<std::size_t>(bar)].items;
    const auto b = static_cast<std::size_t>(bar);
    kit.area_set_attr(bar_window, 0, layout.starts[b], layout.widths[b], options.highlight);

    // The pull-down hangs from the highlighted title; a bar without items
    // has none.
    std::unique_ptr<MenuBox> pull_down;
    if (!items.empty()) {
      MenuBoxOptions box_options;
      box_options.row = row + 1;
      box_options.col = col + layout.starts[b];
      box_options.colour = options.colour;
      box_options.highlight = options.highlight;
      box_options.box = kSingleBox;
      box_options.keep_free_row = row;
      box_options.items = &items;
      pull_down = std::make_unique<MenuBox>(kit, box_options);
      if (pull_down->status() < 0) return pull_down->status();
    }

    const int count = static_cast<int>(items.size());
    int item = 0;
    int next_bar = bar;
    while (next_bar == bar) {
      if (pull_down) pull_down->highlight(item);
      const Key key = kit.key_get();
      if (key == keys::kEsc) return 0;
      // The third item of the second bar gives 100 * 2 + 2 + 1 = 203.
      if (key == keys::kEnter && count > 0) return 100 * (bar + 1) + item + 1;
      if (key == keys::kLeft) {
        // Adding n keeps the remainder from going negative: with three bars, left from bar 0 gives
        // 2. With a single bar the result is the same bar, so the inner loop goes on and the item
        // stays selected.
        next_bar = (bar + n - 1) % n;
      } else if (key == keys::kRight) {
        next_bar = (bar + 1) % n;
      } else if (!step_item(key, count, item)) {
        const int jump = next_item_starting_with(items, item, key);
        if (jump >= 0) item = jump;
      }
    }
    kit.area_set_attr(bar_window, 0, layout.starts[b], layout.widths[b], options.colour);
    bar = next_bar;
  }
}

}  // namespace norbix
