/*
 * Builds the labels a person reads for stored values, joining a word from one table with a unit
 * from a parallel one. The two tables of a pair share one index, so their order must stay in step.
 * Nothing here keeps state, and physical and aerobic indexes are range-checked before a table is
 * read.
 */
#include "tool/quantities.h"

#include <array>
#include <cstdio>

#include "records/aerobic_columns.h"
#include "records/physical_limits.h"
#include "store/tables.h"

namespace norbix::tool {

namespace {

// The unit of each physical value, in the order of physical_names.
constexpr std::array<const char*, store::physical_count> kPhysicalUnits = {
    "lb",  "",    "in", "in",    "in",    "in",    "in",    "in",    "in",  "in",  "in",
    "in",  "in",  "in", "in",    "in",    "in",    "mmHg",  "mmHg",  "bpm", "bpm", "bpm",
    "bpm", "bpm", "",   "mg/dL", "mg/dL", "mg/dL", "mg/dL", "mg/dL", "",
};

constexpr std::array<const char*, aerobic::kColumnCount> kAerobicWords = {
    "THR", "Distance", "Times", "Time", "Intensity", "Elevation", "Calories"};
constexpr std::array<const char*, aerobic::kColumnCount> kAerobicUnits = {"min", "mi", "", "min",
                                                                          "",    "%",  ""};

// A negative int would wrap to a huge index here, so callers settle the range first.
std::size_t at(int i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

// An empty unit leaves the word bare, so "Times" gets no parentheses.
std::string with_unit(const std::string& word, const std::string& unit) {
  return unit.empty() ? word : word + " (" + unit + ")";
}

std::string physical_title(int i) {
  if (i < 0 || i >= static_cast<int>(store::physical_count)) return {};
  return with_unit(std::string(store::physical_names[at(i)]), kPhysicalUnits[at(i)]);
}

bool physical_in_tenths(int i) {
  return records::is_girth(i);
}

std::string aerobic_word(int c) {
  return c >= 0 && c < aerobic::kColumnCount ? kAerobicWords[at(c)] : "";
}

std::string aerobic_unit(int c) {
  return c >= 0 && c < aerobic::kColumnCount ? kAerobicUnits[at(c)] : "";
}

std::string aerobic_title(int c) {
  return with_unit(aerobic_word(c), aerobic_unit(c));
}

// Value 7 gives 7 / 3 + 1 = 3 and 7 % 3 = 1, hence "Set 3 Weight (lb)"; the added 3 keeps the word
// index in 0..2 even for a negative i.
std::string set_title(int i) {
  static constexpr const char* kQuantity[] = {"Reps", "Weight (lb)", "Rest (min)"};
  return "Set " + std::to_string(i / 3 + 1) + " " + kQuantity[at(((i % 3) + 3) % 3)];
}

bool set_in_tenths(int i) {
  return i % 3 == 2;
}

std::string month_label(int month, int two_digit_year) {
  char text[48];
  if (month >= 1 && month <= 12) {
    std::snprintf(text, sizeof text, "%s %02d", store::month_names[at(month)].data(),
                  two_digit_year);
  } else {
    std::snprintf(text, sizeof text, "month %d of year %d", month, two_digit_year);
  }
  return text;
}

}  // namespace norbix::tool
