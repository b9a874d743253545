// Checking the data files of a directory: everything the program relies on
// that the files could get wrong, told in plain sentences.
//
// What is checked:
//  - each of the seven files is there and has its size (fty.dat 50550,
//    f1.dat .. f4.dat 60264, famlist.dat 3200, fbmlist.dat 3000);
//  - the monthly file names of the four newest months are four different
//    names of "f1.dat" .. "f4.dat";
//  - every month summary's header (month, year, name, days) is a real
//    month, the four newest have one, and each follows the one after it as
//    the calendar month before it; current_month/current_year name the
//    newest;
//  - the month summaries of the four newest months say what the program
//    would work out from their daily values (physical averages, aerobic
//    days, totals and averages, bodybuilding summaries), each day's
//    bodybuilding totals agree with its six sets, and no day past a month's
//    end holds values;
//  - the ledger of imported activities, when there is one, reads whole;
//  - the chart definitions and the exercise lists hold only bytes the
//    program can have written (levels, items, subcategories, scale limits;
//    personal numbers, order, names);
//  - history/ is a directory without temporary files left in it;
//  - the physical marks agree with the days of the active months and of
//    history/: a highest mark below its lowest is wrong; a highest mark
//    below a day's value, or a lowest above one (zeros aside), is a remark,
//    since Alt+H and Alt+L in the entry screens set a mark to the value
//    accepted next on purpose, and a day changed later keeps its marks.
#pragma once

#include <string>
#include <vector>

#include "tool/data_set.h"

namespace norbix::tool {

struct CheckResult {
  // One sentence per problem; where one kind of problem is found many times
  // in one place, the first few are told and a last sentence counts the
  // rest.
  std::vector<std::string> sentences;
  int problems = 0;  // all problems found, those counted only included
  // Things worth knowing that are not wrong: states the user can make on
  // purpose (a highest mark set below a day's value with Alt+H, say).  They
  // are told, but do not make the files unsound.
  std::vector<std::string> remarks;
  bool sound() const { return problems == 0; }
};

// The groups of checks, in the order the report tells them.
enum class CheckPart {
  kFiles,         // the seven files' presence and sizes, the ledger, leftover temporaries
  kMasterLists,   // famlist.dat and fbmlist.dat
  kMonths,        // the monthly file names and the month summaries' headers
  kMonthFigures,  // the four newest months' figures against their days
  kMarks,
  kLists,    // the personal exercise lists
  kCharts,   // the chart definitions
  kHistory,  // the months kept in history/ (when the data set holds them)
  kAll,
};

// Every check, or only those of `part` (the fuzz targets check one group a
// run).  Without a master file only the files and master lists are checked.
CheckResult check_data_set(const DataSet& data, CheckPart part = CheckPart::kAll);

}  // namespace norbix::tool
