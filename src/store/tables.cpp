#include "store/tables.h"

namespace norbix::store {

std::string_view month_name_of(int month) {
  return month >= 1 && month <= 12 ? month_names[static_cast<std::size_t>(month)] : month_names[0];
}

std::int16_t days_of_month(int month) {
  return month >= 1 && month <= 12 ? days_in_month_table[static_cast<std::size_t>(month)]
                                   : std::int16_t{0};
}

}  // namespace norbix::store
