// Demo data: a fresh set of data files in an empty directory, filled with
// months of plausible training data through the program's own entry rules.
//
// The files are created as CREATE DATA FILES creates them (a new master
// image for a demo user, four zero-filled monthly files), the personal
// exercise lists and a handful of chart definitions are set, and then day
// after day the values are entered as the entry screens enter them: each
// date is chosen with the entry-date selection (which loads, saves and
// rolls the files over at each new month), and each value goes through the
// field check of its screen (range test, marks, last values, month
// figures), with the record notices off.
//
// The data are reproducible: the same seed, month count and end date give
// the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

namespace norbix::tool {

struct DemoOptions {
  std::filesystem::path dir;             // must be empty or not yet exist
  std::filesystem::path executable_dir;  // where the master lists are (for master numbers)
  std::uint64_t seed = 1;
  int months = 12;  // 1..24: months of data, ending with the end date's month
  // The last day with data, "mm/dd/yy"; the first day is the 1st of the
  // first month.
  std::string end_date;
};

// Returns 0 when the files are written, 1 (with a message on `err`) when
// the directory is not empty or a file cannot be written.  The options must
// be valid (months 1..24, a real end date).
int run_demo(const DemoOptions& options, std::ostream& out, std::ostream& err);

}  // namespace norbix::tool
