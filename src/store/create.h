// The pure part of creating new data files: a fresh master image built
// from what the user typed on the creation screen.  Writing the files is
// the shell's business.
#pragma once

#include <optional>
#include <string>

#include "store/images.h"

namespace norbix::store {

// What the creation form collects.  Names are taken as typed (the form
// makes them upper case); dates are "mm/dd/yy".
struct NewUser {
  std::string first_name;      // up to 12 characters are kept
  std::string middle_initial;  // up to 1 character is kept
  std::string last_name;       // up to 12 characters are kept
  std::string birth_date_text;
  std::string start_date_text;
};

// A master image of zeros except for: the names and full_name
// (first + " " + initial + " " + last, so an empty initial leaves two
// blanks) with full_name_len; birth_date_text and birth_month/day/year as
// "%d/%d/%d" reads them; start_date_text; created_flag 1; last_saved_date =
// the start date; the headers of month summaries 0..3 (the start month and
// the three before it); monthly_file_names 0..3 = "f1.dat".."f4.dat"; and
// current_month/current_year = the start month and year.
//
// Returns nullopt when the start date does not read as three numbers with a
// month of 1..12 and a two-digit year (0..99): the month headers and file
// bookkeeping would be meaningless.  The birth date is stored as read, whatever it holds.
std::optional<MasterImage> create_master_image(const NewUser& user);

}  // namespace norbix::store
