// The heart rates the aerobic help line gives for the person's age on a
// day: the age in whole years from the birth date in fty.dat (two-digit
// years, the day of the month not looked at), the maximum heart rate
// 220 - age, the typical target 75 % of it and the target range 70 % to
// 80 %, each with the fraction dropped.
#pragma once

#include "store/images.h"

namespace norbix::records {

struct HeartRates {
  int age = 0;
  int max_rate = 0;
  int typical = 0;
  int range_low = 0;
  int range_high = 0;
};

// On month `month` of two-digit year `year`.  The years are taken modulo
// 100, so a birth year later in the century than the day's year (born 60,
// on a day of 26) gives the age across the change of century rather than
// a negative one.
HeartRates target_heart_rates(const store::MasterImage& pty, int month, int year);

}  // namespace norbix::records
