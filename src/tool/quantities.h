// How the tool names the recorded quantities for a person: column titles
// with their units, and the short names the check's sentences use.  The
// values themselves and which are kept in tenths come from the program's
// own tables (physical_names, the aerobic columns, the set fields).
#pragma once

#include <string>

namespace norbix::tool {

// Physical value i (0..30): "Body Weight (lb)", "Neck (in)", "Glucose (mg/dL)".
std::string physical_title(int i);
// True for the girths (2..16), kept in tenths of an inch.
bool physical_in_tenths(int i);

// Aerobic column c in screen order (THR, DS, NU, TIME, INT, EL, CAL):
// the word ("Distance") and the unit ("mi", "" for none).
std::string aerobic_word(int c);
std::string aerobic_unit(int c);
// "Distance (mi)", "Times".
std::string aerobic_title(int c);
std::string with_unit(const std::string& word, const std::string& unit);

// A month as the program names it: "MAR 91" (the month name table and the
// two-digit year); "month 0" style for a month outside 1..12.
std::string month_label(int month, int two_digit_year);

}  // namespace norbix::tool
