#include "store/dates.h"

#include <cstdio>
#include <limits>

namespace norbix::store {

namespace {

bool is_space(char c) {
  // The "C" locale's white space, as scanf skips it before a number.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Reads one "%d" at `pos`; on success stores the number, moves `pos` past
// it and returns true.
bool scan_int(std::string_view text, std::size_t& pos, int& out) {
  std::size_t p = pos;
  while (p < text.size() && is_space(text[p])) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  if (p >= text.size() || !is_digit(text[p])) return false;
  // Accumulate as a negative number so INT_MIN fits; saturate on overflow.
  constexpr long long lo = std::numeric_limits<int>::min();
  constexpr long long hi = std::numeric_limits<int>::max();
  long long value = 0;
  for (; p < text.size() && is_digit(text[p]); ++p) {
    if (value <= hi + 1) value = value * 10 + (text[p] - '0');
  }
  long long v = negative ? -value : value;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  out = static_cast<int>(v);
  pos = p;
  return true;
}

std::int16_t to_i16(int v) {
  if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(v);
}

}  // namespace

ScannedDate scan_date(std::string_view text) {
  ScannedDate d;
  int* const fields[] = {&d.month, &d.day, &d.year};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '/') break;
      ++pos;
    }
    if (!scan_int(text, pos, *fields[i])) break;
    d.count = i + 1;
  }
  return d;
}

int scan_date(std::string_view text, std::int16_t& month, std::int16_t& day, std::int16_t& year) {
  const ScannedDate d = scan_date(text);
  if (d.count >= 1) month = to_i16(d.month);
  if (d.count >= 2) day = to_i16(d.day);
  if (d.count >= 3) year = to_i16(d.year);
  return d.count;
}

std::string format_date(int month, int day, int year) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2d/%.2d/%.2d", month, day, year);
  return buf;
}

}  // namespace norbix::store

// ---- the calendar check ----

namespace norbix::store {
namespace {

// The two digits at text[at], at text[at + 1]; -1 unless both are digits.
int two_digits(std::string_view text, std::size_t at) {
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

int calendar_days(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool is_valid_date_text(std::string_view text) {
  return date_refusal(text).empty();
}

std::string date_refusal(std::string_view text) {
  // Every position must be filled: a blank or missing digit is no date, so
  // that "3/5/90" or "  /  /  " can never reach the month and day tables.
  const std::string date(text);
  if (text.size() != 8 || text[2] != '/' || text[5] != '/') {
    return "Fill all positions of the date, e.g. 03/05/91.";
  }
  const int month = two_digits(text, 0);
  const int day = two_digits(text, 3);
  const int year = two_digits(text, 6);
  if (month < 0 || day < 0 || year < 0) return "Fill all positions of the date, e.g. 03/05/91.";
  if (month < 1 || month > 12) return date + " is no date: months run from 01 to 12.";
  if (day < 1) return date + " is no date: days start at 01.";
  const int days = calendar_days(month, year);
  if (day > days) {
    return date + " is no date: " + kMonthNames[month - 1] + " " + date.substr(6) + " has " +
           std::to_string(days) + " days.";
  }
  return std::string();
}

}  // namespace norbix::store
