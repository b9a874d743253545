#include "store/tables.h"

#include "store/dates.h"

namespace norbix::store {

std::string_view month_name_of(int month) {
  return month >= 1 && month <= 12 ? month_names[static_cast<std::size_t>(month)] : month_names[0];
}

std::int16_t days_of_month(int month) {
  // The calendar's days in a leap year (year 0 is one): February has 29.
  return static_cast<std::int16_t>(calendar_days(month, 0));
}

}  // namespace norbix::store
