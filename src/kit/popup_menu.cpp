#include <algorithm>

#include "kit/menu.h"
#include "kit/menu_box.h"

namespace norbix {

int popup_menu_run(Kit& kit, const PopupOptions& options) {
  using namespace menu_detail;
  const int n = static_cast<int>(options.items.size());
  if (n == 0) return -2;  // nothing to choose from: refused like a bad window

  // Declared first, so it is undone last, after the box has closed.
  const MenuState state(kit);
  MenuBoxOptions box_options;
  box_options.row = options.row;
  box_options.col = options.col;
  box_options.colour = options.colour;
  box_options.highlight = options.highlight;
  box_options.title = options.title;
  box_options.message = options.message;
  box_options.note = options.note;
  box_options.items = &options.items;
  MenuBox box(kit, box_options);
  if (box.status() < 0) return box.status();

  int current = std::clamp(options.start_item - 1, 0, n - 1);
  for (;;) {
    box.highlight(current);
    const Key key = kit.key_get();
    if (key == keys::kEnter) return current + 1;
    if (key == keys::kEsc) return 0;
    if (step_item(key, n, current)) continue;
    const int jump = next_item_starting_with(options.items, current, key);
    if (jump >= 0) current = jump;
  }
}

}  // namespace norbix
