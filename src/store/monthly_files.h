// Checked access to what the master file says about the monthly files.
//
// Everything here reads numbers and names that come from fty.dat, which may
// be damaged or crafted; the results are safe to use as a loop bound or as
// a file name inside the data directory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "store/images.h"

namespace norbix::store {

// Whether `name` is exactly one of "f1.dat", "f2.dat", "f3.dat", "f4.dat".
bool is_monthly_file_name(std::string_view name);

// The file that holds the month of month summary k (0..3), when entry k of
// monthly_file_names is exactly one of "f1.dat".."f4.dat".  Anything else
// (another name, a path, a name without its NUL, k outside 0..3) gives
// nullopt and must not be used: the caller treats the month as unavailable.
std::optional<std::string> monthly_file_name(const MasterImage& pty, std::size_t k);

// Whether entries 0..3 are four valid and different monthly file names, as
// creation and every roll-over leave them.  A file where two months share a
// name would make saving one month overwrite another.
bool monthly_file_names_valid(const MasterImage& pty);

// The month's days_in_month bounded to 1..31, for loops over the day
// records of a monthly file.
int bounded_days_in_month(ConstMonthSummary summary);

// Whether the summary is labelled with a month 1..12.  One with any other
// month (never rolled into, or damaged) holds no month of the log: figures
// over the months must not count it.
bool holds_a_month(ConstMonthSummary summary);

}  // namespace norbix::store
