// The standard ways a form field reaches caller storage (declared in form.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "kit/form.h"

namespace norbix {
namespace {

// The integer part of `x`, saturated to [lo, hi]; NaN counts as 0 so that a
// damaged value can never reach an integer conversion that is undefined.
template <typename T>
T saturate(double x) {
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  return static_cast<T>(std::clamp(t, lo, hi));
}

template <typename T>
FieldBinding bind_integer(T& value) {
  FieldBinding b;
  b.get_number = [&value] { return static_cast<double>(value); };
  b.set_number = [&value](double x) { value = saturate<T>(x); };
  return b;
}

}  // namespace

FieldBinding bind_int16(std::int16_t& value) {
  return bind_integer(value);
}
FieldBinding bind_uint16(std::uint16_t& value) {
  return bind_integer(value);
}

FieldBinding bind_double(double& value) {
  FieldBinding b;
  b.get_number = [&value] { return value; };
  b.set_number = [&value](double x) { value = x; };
  return b;
}

FieldBinding bind_string(std::string& value) {
  FieldBinding b;
  b.get_text = [&value] { return value; };
  b.set_text = [&value](std::string_view text) { value.assign(text); };
  return b;
}

}  // namespace norbix
