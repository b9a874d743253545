// The calendar check of date fields (declared in form.h).
#include <string>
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

constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Two-digit years: every year that divides by 4 is a leap year, "00"
// included.
int days_in(int month, int year) {
  if (month == 2) return year % 4 == 0 ? 29 : 28;
  return kDays[month - 1];
}

}  // namespace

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
  const int days = days_in(month, year);
  if (day > days) {
    return date + " is no date: " + kMonthNames[month - 1] + " " + date.substr(6) + " has " +
           std::to_string(days) + " days.";
  }
  return std::string();
}

bool refuse_unless_date(Form& form, std::string_view text) {
  const std::string why = date_refusal(text);
  if (why.empty()) return false;
  form.notice(why);
  return true;
}

}  // namespace norbix
