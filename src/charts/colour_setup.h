// The colour setup behind Alt-F1 on the graphic display selection
// (edit_colour_scheme, declared with the chart views in chart_view.h): the
// form texts and the choice of the scheme the user starts from.
#pragma once

namespace norbix::charts {

// The scheme (0..4) a typed number starts the editing from: 1..5 pick
// schemes 0..4, a number above 5 counts as 5, and 0 (which the two-digit
// field also takes) picks scheme 0 itself, the one being edited.
int starting_scheme(int number);

}  // namespace norbix::charts
