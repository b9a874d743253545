// What the records' import entry (records/import_entry.h) returns, in the
// tool's words: the change lines, the refusals, the new records, the
// activities imported before and the roll-over sentence.
#pragma once

#include <string>
#include <vector>

#include "records/import_entry.h"
#include "store/images.h"

namespace norbix::tool {

// "1991-03-05".
std::string iso_date(const records::EntryDate& date);

// "the files roll over to APR 27; OCT 26 .. DEC 26 leave for history/"
// (one month: "... JAN 27 leaves for history/").
std::string roll_over_sentence(const records::RollOver& roll);

// Why the row was refused, after where it came from: "line 4: Distance
// (mi): 120.0 is out of range (at most 99.9)".
std::string refusal_text(const records::RowOutcome& row);

// One line for each value the row changed: "1991-03-05 RUNNING, Distance
// (mi): 3.1 -> 3.4" ("(none)" for an empty value).
std::vector<std::string> change_lines(const records::RowOutcome& row,
                                      const store::MasterImage& pty);

// One line for each record the row beat: "new highest distance for
// RUNNING: 10.1 (was 8.3)", "new lowest body weight: 171 (was 174)".
std::vector<std::string> record_lines(const records::RowOutcome& row,
                                      const store::MasterImage& pty);

// The sessions summed into one day, each with its file's name as named
// (`files`, in the sessions' order): "1991-03-12 RUNNING: 2 sessions
// summed: morning.gpx activity 1 (line 2), evening.gpx activity 1 (line
// 2)", or, past a line's width, only how many from how many files.
std::string sessions_line(const records::DayTotal& total, const std::vector<std::string>& files,
                          const store::MasterImage& pty);

// An activity the ledger held already: "activity 1 (line 2): imported
// before, from /x/run.tcx (RUNNING at 1991-03-08T07:00:00Z): nothing
// changes".
std::string already_imported_text(const records::RowOutcome& row, const store::MasterImage& pty);

}  // namespace norbix::tool
