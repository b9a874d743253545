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

// The bodybuilding table of the export, which the import reads back: after
// Date and the exercise, value i (0..17) of a row is set i / 3 (0..5), its
// reps, weight and rest for i % 3 = 0, 1 and 2: "Set 1 Reps",
// "Set 1 Weight (lb)", "Set 1 Rest (min)".  The rest times are kept in
// tenths of a minute.  Then come the day's worked-out figures
// (set_total_titles), which the import reads past.
std::string set_title(int i);
bool set_in_tenths(int i);
// "Sets", "Reps", "Weight x Reps", "Average Rest (min)".
inline constexpr const char* kSetTotalTitles[] = {"Sets", "Reps", "Weight x Reps",
                                                  "Average Rest (min)"};

// A month as the program names it: "MAR 91" (the month name table and the
// two-digit year); "month 0" style for a month outside 1..12.
std::string month_label(int month, int two_digit_year);

}  // namespace norbix::tool
