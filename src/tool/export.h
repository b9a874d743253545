// Everything the data files record, as tables a person can read: the daily
// values of the four active months with their dates, the 24 month
// summaries, the first/highest/lowest/last marks, the personal exercise
// lists, the chart definitions, and the ledger of imported activities.
//
// Values are in their units (tenths of an inch, of a mile, of a minute
// become decimals); a value of 0, which means that nothing was entered, is
// an empty cell.  Counts are shown as they are, 0 included.  Rows that hold
// nothing at all (a day without values, an exercise not done in a month)
// are left out.  Exercise names are those of the personal lists as they
// stand now; data is tied to the list position, as the program ties it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tool/data_set.h"
#include "tool/table.h"

namespace norbix::tool {

// The tables in their order: user, physical, aerobic, bodybuilding,
// monthly_physical, monthly_aerobic, monthly_bodybuilding, marks, lists,
// charts, imports (the ledger: one row an activity, as import entered it).
const std::vector<std::string>& export_table_names();

// The daily tables (physical, aerobic, bodybuilding) hold the days of the
// months in data.history_months too, before those of the four active
// months, with the exercise names of each month's own copy of fty.dat.
//
// Makes table `name` (one of export_table_names; nothing for any other
// name) and hands it to `out` as it goes: begin, each row as soon as it is
// made, end.  Nothing is kept: a history month is read, its rows handed
// on, and its memory used for the next.  What the data set lacks (a
// monthly file or history month that could not be read, damaged monthly
// file names) is left out, with a sentence saying so added to `notes`;
// each daily table tells the same sentences.  The data set must hold a
// master file.
void export_table(const DataSet& data, std::string_view name, TableSink& out,
                  std::vector<std::string>& notes);

}  // namespace norbix::tool
