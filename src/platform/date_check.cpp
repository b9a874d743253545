// The calendar check of date fields (declared in form.h).
#include <string_view>

#include "platform/form.h"

namespace norbix {
namespace {

// The two digits at text[at], at text[at + 1]; -1 unless both are digits.
int two_digits(std::string_view text, std::size_t at) {
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

bool is_valid_date_text(std::string_view text) {
  // Every position must be filled: a blank or missing digit is no date, so
  // that "3/5/90" or "  /  /  " can never reach the month and day tables.
  if (text.size() != 8 || text[2] != '/' || text[5] != '/') return false;
  const int month = two_digits(text, 0);
  const int day = two_digits(text, 3);
  const int year = two_digits(text, 6);
  if (month < 1 || month > 12 || day < 1 || year < 0) return false;
  // Two-digit years: every year that divides by 4 is a leap year, "00"
  // included.
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && day == 29) return year % 4 == 0;
  return day <= kDays[month - 1];
}

}  // namespace norbix
