#include <algorithm>

#include "platform/menu.h"
#include "platform/menu_box.h"

namespace norbix {

int popup_menu_run(Kit& kit, const PopupOptions& options) {
  using namespace menu_detail;
  const int n = static_cast<int>(options.items.size());
  if (n == 0) return -2;  // nothing to choose from: refused like a bad window

  // Declared first, so it is undone last, after the box has closed.
  const MenuState state(kit);
  MenuBoxSpec spec;
  spec.row = options.row;
  spec.col = options.col;
  spec.colour = options.colour;
  spec.highlight = options.highlight;
  spec.title = options.title;
  spec.message = options.message;
  spec.items = &options.items;
  MenuBox box(kit, spec);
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
