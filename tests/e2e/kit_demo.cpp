// A small program for the end-to-end tests: the real terminal and the kit,
// a few windows with both box sets and several colours, then a loop that
// shows the code of every key it receives until Ctrl-F10 ends it (status 0).
//
// Screen layout (rows and columns 0-based):
//   rows 1..6, columns 2..31   double box in colour 1; inside at (2, 3):
//                              "DOUBLE BOX", the arrows "↑↓→←▲▼",
//                              "BRIGHT" in 0x1E, "REVERSE" in colour 9
//   rows 1..6, columns 39..68  single box (border colour 2), inside colour
//                              13 at (2, 40): "SINGLE BOX"
//   row 10, from column 3      "KEY xxxx (n)": the last key's code in hex
//                              and how many keys came so far
//   row 11, from column 3      "COLOUR" or "MONO"
// The cursor is on at row 10, column 23.
//
// When the terminal closes (or a signal asks the demo to stop) it ends with
// status 1.
//
// With the argument "menus" it first runs, one after the other, a pop-up
// menu (title "FRUIT" at row 13, column 50), a bar menu (bars "FILE" and
// "EDIT" at row 18, column 3) and a small form (window at row 21, column 3:
// NAME "!!!!!!!!" text, COUNT "999" unsigned with auto-clear, DATE
// "99/99/99"), and shows their results in rows 13..15 from column 3:
//   "POPUP n", "BAR n", "FORM r NAME COUNT DATE"
// before going on to the key loop.
//
// With the argument "graphics" it makes the program's display for the
// terminal and shows in row 12 from column 3 the graphics the terminal was
// found to speak: "GRAPHICS SIXEL", "GRAPHICS KITTY" or "GRAPHICS NONE".
// The key "g" then sets mode 16 and, when that works, draws a picture
// (a red square at the top left, yellow "PIXELS" at text position (2, 2),
// "F10=Finished" at (24, 0)), waits for a key through the display and sets
// the menus' mode again; row 13 then reads "MODE 16 KEY xxxx" with that
// key's code, or "MODE 16 CANNOT BE SET".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kit/form.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "store/dates.h"
#include "terminal/video_display.h"
#include "tty/terminal_ncurses.h"

namespace {

const char* graphics_name(norbix::GraphicsProtocol g) {
  switch (g) {
    case norbix::GraphicsProtocol::kSixel:
      return "SIXEL";
    case norbix::GraphicsProtocol::kKitty:
      return "KITTY";
    case norbix::GraphicsProtocol::kNone:
      break;
  }
  return "NONE";
}

// Mode 16 for one key, as a chart shows itself; the result in row 1 of
// the graphics window.
void show_picture(norbix::Kit& kit, norbix::Display& display, norbix::WindowId w) {
  using namespace norbix;
  const int menus_mode = display.get_video_config().mode;
  if (display.set_video_mode(16) == 0) {
    kit.print_at(w, 1, 0, "MODE 16 CANNOT BE SET");
    return;
  }
  display.pixel_page()->fill_rect(0, 0, 63, 63, 4);
  display.set_text_position(2, 2);
  display.set_text_colour(14);
  display.out_text("PIXELS");
  display.set_text_position(24, 0);
  display.set_text_colour(7);
  display.out_text("F10=Finished");
  const Key k = display.key_get();
  display.set_video_mode(menus_mode);
  kit.printf_at(w, 1, 0, "MODE 16 KEY %04X     ", static_cast<unsigned>(k));
}

void run_menus(norbix::Kit& kit) {
  using namespace norbix;
  const WindowId results = kit.window_open(3, 40, 7, 0);
  kit.window_move(results, 13, 3);
  kit.window_show(results, 1);

  PopupOptions popup;
  popup.row = 13;
  popup.col = 50;
  popup.title = "FRUIT";
  popup.items = {{"APPLE", "a red one"}, {"BANANA", ""}, {"CHERRY", ""}};
  popup.message = "PICK ONE";
  kit.printf_at(results, 0, 0, "POPUP %d", popup_menu_run(kit, popup));

  BarMenuOptions bar;
  bar.row = 18;
  bar.col = 3;
  bar.colour = 3;
  bar.highlight = 11;
  bar.bars = {{"FILE", {{"OPEN", ""}, {"SAVE", ""}}},
              {"EDIT", {{"CUT", ""}, {"COPY", ""}, {"PASTE", ""}}}};
  kit.printf_at(results, 1, 0, "BAR %d", bar_menu_run(kit, bar));

  std::string name = "OLD";
  std::uint16_t count = 5;
  std::string date = "01/15/24";
  const WindowId fw = kit.window_open(2, 40, 1, 1);
  kit.window_move(fw, 21, 3);
  kit.window_set_border(fw, 1, kSingleBox);
  kit.window_show(fw, 1);
  Form form(kit, fw);
  form.field_define(
      {0, 0, "NAME:", 6, 0, "!!!!!!!!", bind_string(name), FieldKind::kText, kFieldShowBuffer});
  form.field_define({0, 16, "COUNT:", 23, 0, "999", bind_uint16(count), FieldKind::kUInt16,
                     kFieldShowBuffer | kFieldAutoClear});
  form.field_define({1, 0, "DATE:", 6, 0, "99/99/99", bind_string(date), FieldKind::kDate,
                     kFieldShowBuffer, norbix::store::date_refusal});
  const int end = form.run() == FormEnd::kFinished ? 1 : 0;
  kit.window_close(fw);
  kit.printf_at(results, 2, 0, "FORM %d %s %u %s", end, name.c_str(), static_cast<unsigned>(count),
                date.c_str());
}

int run_key_loop(norbix::Kit& kit, norbix::Display* display) {
  using namespace norbix;
  const WindowId a = kit.window_open(4, 28, 1, 1);
  kit.window_move(a, 2, 3);
  kit.window_set_border(a, 1, kDoubleBox);
  kit.print_at(a, 0, 1, "DOUBLE BOX");
  kit.print_at(a, 1, 1, "↑↓→←▲▼");
  kit.colour_slot_set(16, 0x1E);
  kit.print_at_attr(a, 2, 1, 16, "BRIGHT");
  kit.print_at_attr(a, 2, 10, 9, "REVERSE");
  kit.window_show(a, 1);

  const WindowId b = kit.window_open(4, 28, 13, 1);
  kit.window_move(b, 2, 40);
  kit.window_set_border(b, 2, kSingleBox);
  kit.print_at(b, 0, 1, "SINGLE BOX");
  kit.window_show(b, 1);

  const WindowId status = kit.window_open(2, 40, 7, 1);
  kit.window_move(status, 10, 3);
  kit.print_at(status, 0, 0, "KEY ---- (0)");
  kit.print_at(status, 1, 0, kit.monochrome() ? "MONO" : "COLOUR");
  kit.window_show(status, 1);
  WindowId pictures = -1;
  if (display != nullptr) {
    pictures = kit.window_open(2, 40, 7, 0);
    kit.window_move(pictures, 12, 3);
    kit.printf_at(pictures, 0, 0, "GRAPHICS %s", graphics_name(kit.terminal().graphics()));
    kit.window_show(pictures, 1);
    kit.window_select(status);
  }
  kit.cursor_on();
  kit.cursor_at(status, 0, 20);

  for (int count = 1;; ++count) {
    const Key k = kit.key_get();
    kit.printf_at(status, 0, 0, "KEY %04X (%d)   ", static_cast<unsigned>(k), count);
    if (k == keys::kCtrlF10) break;
    if (display != nullptr && k == 'g') show_picture(kit, *display, pictures);
  }
  kit.kit_exit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto terminal = norbix::NcursesTerminal::open(error);
  if (!terminal) {
    std::fprintf(stderr, "kit_demo: %s\n", error.c_str());
    return 2;
  }
  norbix::Kit kit(*terminal);
  std::unique_ptr<norbix::Display> display;
  if (argc > 1 && std::strcmp(argv[1], "graphics") == 0) {
    display = norbix::make_display(
        *terminal, kit, [](const char* name) -> const char* { return std::getenv(name); });
  }
  int status = 0;
  try {
    if (argc > 1 && std::strcmp(argv[1], "menus") == 0) run_menus(kit);
    status = run_key_loop(kit, display.get());
  } catch (const norbix::TerminalClosed& closed) {
    // Nobody is there to answer: give the terminal back and say why.
    terminal->restore();
    std::fprintf(stderr, "kit_demo: %s\n", closed.what());
    return 1;
  }
  terminal->restore();
  return status;
}
