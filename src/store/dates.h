// Dates as the data files keep them: text "mm/dd/yy" and separate numbers
// with a two-digit year.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norbix::store {

// The numbers read from a date text, as "%d/%d/%d" reads them: `count` says
// how many were read (0..3); the ones not read are 0.
struct ScannedDate {
  int count = 0;
  int month = 0;
  int day = 0;
  int year = 0;
};

// Reads up to three numbers separated by '/' the way sscanf's "%d/%d/%d"
// does: each number may be preceded by white space and a sign and ends at
// the first non-digit; a '/' must follow a number directly; reading stops
// at the first mismatch.  A number too large for an int saturates at the
// int limits.  Never reads past the end of `text` (no NUL is needed).
ScannedDate scan_date(std::string_view text);

// The same, storing into the program's int16 date numbers: only the numbers
// that were read are assigned (as sscanf leaves the others untouched), each
// saturated to the int16 range.  Returns how many were read.
int scan_date(std::string_view text, std::int16_t& month, std::int16_t& day, std::int16_t& year);

// "%.2d/%.2d/%.2d": at least two digits each, e.g. 3, 5, 91 -> "03/05/91".
std::string format_date(int month, int day, int year);

// The one calendar of the program and the tool: the days of month `month`
// (1..12) in year `year`, by the Gregorian rule (a leap year divides by 4;
// one that divides by 100 only when it also divides by 400); 0 for a month
// outside 1..12.  A two-digit year of the data files (0..99) is taken as it
// stands, so every one that divides by 4 is a leap year, "00" included: the
// years 2000..2099.  A four-digit year (an imported ISO date) gets the full
// rule, so 1900 and 2100 are no leap years.
int calendar_days(int month, int year);

// The calendar check of a date text: "mm/dd/yy" with every position
// filled, month 1..12 and a day within the month (calendar_days: 29
// February only when the two-digit year divides by 4).
bool is_valid_date_text(std::string_view text);

// Why `text` is no date by that check, as one line for the user
// ("02/30/91 is no date: FEB 91 has 28 days."); empty for a real date.
std::string date_refusal(std::string_view text);

}  // namespace norbix::store
