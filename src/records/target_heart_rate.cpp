/*
 * Derives every rate from a single age in whole-number arithmetic, so the age must be settled
 * first.
 */
#include "records/target_heart_rate.h"

#include <utility>

namespace norbix::records {

HeartRates target_heart_rates(const store::MasterImage& pty, int month, int year) {
  const store::ConstMasterFields master = store::master_fields(std::as_const(pty));
  int age = year - master.birth_year();
  if (month < master.birth_month()) --age;
  HeartRates r;
  // Born 60, day in 26: -34 becomes 66, giving max_rate 154.
  r.age = ((age % 100) + 100) % 100;
  r.max_rate = 220 - r.age;
  r.typical = 75 * r.max_rate / 100;
  r.range_low = 70 * r.max_rate / 100;
  r.range_high = 80 * r.max_rate / 100;
  return r;
}

}  // namespace norbix::records
