// Reading back the physical, aerobic and bodybuilding tables that export
// writes as CSV, after a person has edited them in a spreadsheet.
//
// The table is known from its header line.  Columns are found by their
// titles, so a spreadsheet may reorder them; "Date" and, for exercises,
// "Exercise No." must be there, and every other title must be one that the
// table has.  The columns export works out from the others (the exercise's
// name, the sets, reps, weight x reps and average rest of a bodybuilding
// day) are read past: the rules work them out again.
//
// A date is "YYYY-MM-DD" and a real calendar day; a value is a whole
// number, or a decimal with at most one place where the quantity is kept in
// tenths ("12.3"; "12.30" is taken too).  An empty cell leaves a value as
// it is; "0" clears it.  Any other cell, a row of the wrong length, or
// quoting that does not close makes the whole file refused, with the line
// and the column in the message: nothing of it is imported.
#pragma once

#include <string_view>

#include "tool/import_rows.h"

namespace norbix::tool {

ImportFile read_import_csv(std::string_view text);

// The fields of one CSV record (RFC 4180) starting at `pos` in `text`;
// `pos` moves past the record's line end.  False when a quoted field does
// not close.
bool next_csv_record(std::string_view text, std::size_t& pos, std::vector<std::string>& fields);

}  // namespace norbix::tool
