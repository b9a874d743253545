/*
 * Finds a display mode for the charts by actually setting candidate modes, and records the result
 * in program.chart_mode. Each try changes the screen, so the mode the menus run in is read once at
 * the start, passed along as saved_mode and set again before any box is drawn. search_modes does
 * the trying and may stop to ask about a mode without colour; the offer that follows can replace
 * its result with a text mode or a typed number. The failure paths all end the program through
 * end_with_status_0 instead of returning an error.
 */
#include "charts/display_mode.h"

#include <optional>
#include <span>

#include "graphics/video.h"
#include "screen/keys.h"
#include "shell/error_box.h"

namespace norbix {
namespace {

constexpr int kSearchOrder[] = {16, 15, 14, 6, 3, 2, 7};
constexpr int kTextOrder[] = {3, 2, 7};

constexpr int kBoxRow = 7;
constexpr int kBoxCol = 10;
constexpr int kBoxRows = 12;
constexpr int kBoxCols = 60;
constexpr int kBoxColour = 1;
constexpr int kQuestionBorder = 13;
constexpr int kOfferBorder = 10;
constexpr int kHighlight = 9;
constexpr int kChoiceCol = 25;
constexpr int kChoiceWidth = 10;

constexpr int kSavedModeLost = 260;
constexpr int kNoModeFound = 261;
constexpr int kWindowRefused = 262;

[[noreturn]] void end_with_status_0(Program& program) {
  program.exit_code = 0;
  end_program(program);
}

// The screen goes back to the menus' mode before the kit writes to it.
void set_saved_mode(Program& program, std::int16_t saved_mode) {
  // Without a display there is nothing to set back, so this returns quietly; the search itself has
  // then already found no mode.
  if (program.display == nullptr || program.display->set_video_mode(saved_mode) != 0) return;
  error_box(program, "Error-Display System!", "Check Displays, Then REBOOT!", kSavedModeLost, 1);
  end_with_status_0(program);
}

// The box is moved and given its border before window_show, so it first appears in its final
// place. The kit's negative result, not a usable window id, goes into the report when the window
// is refused.
WindowId open_box(Program& program, int border_colour) {
  Kit& kit = program.kit;
  const WindowId box = kit.window_open(kBoxRows, kBoxCols, kBoxColour, 1);
  if (box < 0) {
    error_box(program, "Memory-Error!", "Check CPU/Memory, Then REBOOT!", kWindowRefused, 1,
              static_cast<unsigned>(box));
    end_with_status_0(program);
  }
  kit.window_move(box, kBoxRow, kBoxCol);
  kit.window_set_border(box, border_colour, kSingleBox);
  kit.window_show(box, 1);
  return box;
}

// No mode could be taken: the report, and the end of the program.
[[noreturn]] void no_mode_found(Program& program, std::int16_t saved_mode) {
  ask_non_colour_mode(program, saved_mode, 1);
  end_with_status_0(program);  // not reached: the report ends the program
}

// A mode missing from the video mode table counts as having no colour, so it leads to the question
// and is not taken at once.
bool has_colour(int mode) {
  const VideoMode* m = find_video_mode(mode);
  return m != nullptr && m->colour;
}

bool is_offered_graphics(int mode) {
  return mode == 16 || mode == 15 || mode == 14 || mode == 6;
}

// The first of the modes that the display sets and that is taken: at once
// when it has colour, after the question when it has none.
std::optional<int> search_modes(Program& program, std::int16_t saved_mode,
                                std::span<const int> modes) {
  // With no display the result is the same as when every mode fails, and both callers then go to
  // no_mode_found.
  if (program.display == nullptr) return std::nullopt;
  for (const int mode : modes) {
    if (program.display->set_video_mode(mode) == 0) continue;
    // Esc in the question gives 1 and the loop goes on to the next mode, so Esc at the last one
    // ends in nullopt. A colour mode is returned with the display still in it, while an accepted
    // mode without colour comes back with saved_mode set; callers therefore call set_saved_mode in
    // either case.
    if (has_colour(mode) || ask_non_colour_mode(program, saved_mode, 0) == 0) return mode;
  }
  return std::nullopt;
}

void show_offer(Kit& kit, WindowId box, int choice) {
  kit.print_at(box, 1, 19, " SELECT DISPLAY MODE ");
  kit.print_at(box, 2, kChoiceCol, " GRAPHICS ");
  kit.print_at(box, 3, kChoiceCol, " TEXT     ");
  kit.print_at(box, 4, 5, "Use ↑↓ to Highlight Selection, -ENTER- to accept.");
  kit.print_at(box, 6, 5, "Note: The option of selecting the TEXT DISPLAY   ");
  kit.print_at(box, 7, 5, "MODE is available for Users that desire a print- ");
  kit.print_at(box, 8, 5, "out, but do not have a graphic capabilities on   ");
  kit.print_at(box, 9, 5, "their printer.                                   ");
  // Both labels are padded to ten characters to match kChoiceWidth, and sit on rows 2 and 3 so
  // that 2 + choice finds the chosen one. A change of label length or row has to be made here as
  // well.
  kit.area_set_attr(box, 2 + choice, kChoiceCol, kChoiceWidth, kHighlight);
}

// The mode number typed in the box: the digit 1 starts it at 10, any other
// key adds its digit's value (0 for a key that is no digit), and a number
// outside 2..16 starts again from 0.
int next_pending(int pending, Key key) {
  // Typing 1 then 4 gives 10, then 14; typing 3 then 4 gives 7, as digits are added and not
  // shifted. Typing 1 then 9 gives 19, which falls back to 0.
  const int digit = key >= '0' && key <= '9' ? key - '0' : 0;
  pending = digit == 1 ? 10 : pending + digit;
  return pending >= 2 && pending <= 16 ? pending : 0;
}

}  // namespace

int select_display_mode(Program& program) {
  const std::int16_t saved_mode =
      program.display != nullptr
          ? static_cast<std::int16_t>(program.display->get_video_config().mode)
          : std::int16_t{0};
  // The result is empty when no mode could be set or Esc turned down the remaining ones;
  // chart_mode is written only after that case has ended the program.
  const std::optional<int> taken = search_modes(program, saved_mode, kSearchOrder);
  if (!taken) no_mode_found(program, saved_mode);
  program.chart_mode = static_cast<std::int16_t>(*taken);
  set_saved_mode(program, saved_mode);
  offer_text_mode(program, saved_mode);
  return 0;
}

int ask_non_colour_mode(Program& program, std::int16_t saved_mode, int kind) {
  Kit& kit = program.kit;
  set_saved_mode(program, saved_mode);
  const WindowId before = kit.current_window();
  const WindowId box = open_box(program, kQuestionBorder);
  // The report is the window form of the error box, so it comes after the box has been opened.
  if (kind == 1) {
    error_box(program, "Error-Display System!", "Check Displays, Then REBOOT!", kNoModeFound,
              kErrorBoxWindow);
    kit.window_close(box, before);
    end_with_status_0(program);
  }
  kit.print_at(box, 1, 2, "This program is set to select the display mode with the ");
  kit.print_at(box, 2, 2, "highest resolution available. And, it has found a non-  ");
  kit.print_at(box, 3, 2, "color mode. However, you can force the program to con-  ");
  kit.print_at(box, 4, 2, "tinue searching for a lower resolution color mode.      ");
  kit.print_at(box, 6, 2, "Press -ENTER- to accept the program's current selection.");
  kit.print_at(box, 8, 2, "Press -ESC- if this machine has a lower resolution      ");
  kit.print_at(box, 9, 2, "color mode, which you desire to use for color graphics. ");
  kit.print_at(box, 10, 2, "An Error results if the requested mode can't be found! ");
  Key key = keys::kNone;
  while (key != keys::kEnter && key != keys::kEsc) key = kit.key_get();
  kit.window_close(box, before);
  set_saved_mode(program, saved_mode);
  return key == keys::kEnter ? 0 : 1;
}

void offer_text_mode(Program& program, std::int16_t saved_mode) {
  Kit& kit = program.kit;
  set_saved_mode(program, saved_mode);
  const WindowId before = kit.current_window();
  const WindowId box = open_box(program, kOfferBorder);
  if (is_offered_graphics(program.chart_mode)) {
    int choice = 0;  // 0 GRAPHICS, 1 TEXT
    int pending = 0;
    for (;;) {
      show_offer(kit, box, choice);
      const Key key = kit.key_get();
      if (key == keys::kUp || key == keys::kDown || key == keys::kLeft || key == keys::kRight) {
        // With two choices, each of the four arrows simply switches to the other one. The continue
        // skips next_pending, so a number being typed survives a move of the highlight.
        choice = 1 - choice;
        continue;
      }
      if (key == keys::kEnter) {
        if (choice == 1) {
          kit.window_clear(box);
          // The search may change the screen mode and open the question box on top of this one, so
          // this box stays open until the end and saved_mode is set again afterwards.
          const std::optional<int> taken = search_modes(program, saved_mode, kTextOrder);
          if (!taken) no_mode_found(program, saved_mode);
          program.chart_mode = static_cast<std::int16_t>(*taken);
          set_saved_mode(program, saved_mode);
        }
        break;
      }
      // Alt-F1 passes through here too, but as it is no digit it adds 0 and leaves the typed
      // number as it was for the test below.
      pending = next_pending(pending, key);
      if (key == keys::kAltF1 && pending >= 2 && pending <= 15) {
        program.chart_mode = static_cast<std::int16_t>(pending);
        kit.window_clear(box);
        break;
      }
    }
  }
  kit.window_close(box, before);
}

}  // namespace norbix
