// Four-digit years for the two-digit years of the data files.
//
// The files record nothing after their newest month, so a two-digit year
// is read as the latest year with those two digits that is not after the
// newest month's year.  That year itself is read the POSIX way: 69..99 as
// 1969..1999, 00..68 as 2000..2068.  So with a newest month of 2024, "68"
// in a birth date is 1968 and "23" in a month summary is 2023.
#pragma once

#include <string>
#include <string_view>

#include "store/images.h"
#include "tool/table.h"

namespace norbix::tool {

class Years {
 public:
  // `newest` is the two-digit year of the newest month; outside 0..99
  // every year is read the POSIX way.
  explicit Years(int newest);

  // A year outside 0..99 is returned as it is.
  int full(int two_digit_year) const;
  // "1991-03-05", "1991-03".
  std::string date(int month, int day, int two_digit_year) const;
  std::string month(int month, int two_digit_year) const;
  // A text date "mm/dd/yy" as an ISO date when it reads as one (month
  // 1..12, day 1..31, year 0..99); otherwise the text as it stands (empty
  // stays empty).
  Cell date_text(std::string_view text) const;

 private:
  int newest_;  // four digits, or -1
};

// The years of a master image: its newest month summary's year.
Years years_of(const store::MasterImage& pty);

}  // namespace norbix::tool
