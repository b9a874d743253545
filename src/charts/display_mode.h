// Choosing the display mode the charts are drawn in, before the analysis
// screens open.
//
// The modes are tried from the highest resolution down (16, 15, 14, 6, then
// the text modes 3, 2, 7); the first one the display can set is taken at
// once when it has colour, and the user is asked before one without colour
// is taken.  When a graphics mode was found, the SELECT DISPLAY MODE box
// offers the TEXT display mode instead (charts drawn with characters, for
// printers without graphics), and a mode number can be typed there and
// confirmed with Alt-F1.  The result goes into program.chart_mode; the
// screen is left in the mode that was in force when the search started
// (saved_mode, the menus' text mode).
//
// Fatal outcomes end the program with status 0 (ProgramEnd) after their
// error box: no mode at all (261, window form), saved_mode that cannot be
// set again (260, console form), a window the kit refuses (262, console
// form with the kit's code).
#pragma once

#include <cstdint>

#include "shell/program.h"

namespace norbix {

// Searches, asks and offers as above.  Returns 0.  Without a display
// (program.display null) no mode can be set.
int select_display_mode(Program& program);

// The question before a mode without colour (kind 0): 0 when the user
// accepts it with Enter, 1 when Esc asks to search on.  Kind 1 reports that
// no mode was found and ends the program.  The question is shown in
// saved_mode, which is set again before and after it.
int ask_non_colour_mode(Program& program, std::int16_t saved_mode, int kind);

// The SELECT DISPLAY MODE box, offered only when program.chart_mode is one
// of the graphics modes 16, 15, 14 and 6: GRAPHICS keeps it, TEXT searches
// the text modes 3, 2, 7 instead, and a number 2..15 typed before Alt-F1
// becomes chart_mode as it stands.
void offer_text_mode(Program& program, std::int16_t saved_mode);

}  // namespace norbix
