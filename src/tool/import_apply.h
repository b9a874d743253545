// Imported rows entered into the data files through the records' own
// rules, one file at a time, all in memory until the caller saves.
//
// Every value goes through the check the entry screens make (the same
// ranges and messages) and is committed without questions: a new highest
// or lowest simply becomes the record, the first value ever becomes the
// first mark, a value entered becomes the last one, and the month figures
// follow.  Rows are entered in date order.  A date in a month after the
// newest rolls the files over (by up to three months), keeping the months
// that leave the four in the month history; a date before the oldest
// active month, or more than three months after the newest, is refused:
// the four active months cannot take it.
//
// A file is taken whole or not at all: the first row that is refused
// leaves the data as the file before it left them.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "records/entry_date.h"
#include "store/images.h"
#include "tool/import_rows.h"

namespace norbix::tool {

// A month that left the four active ones in a roll-over, as the history
// keeps it: its monthly file and fty.dat as they were at that moment.
struct HistoryMonth {
  std::string name;  // "YYYY-MM"
  store::MonthlyImage days;
  store::MasterImage master;
};

class ImportData {
 public:
  // fty.dat and the four monthly files it names, read through `load`.
  // False, with the reason in `why`, when fty.dat cannot be read or its
  // monthly file names are damaged.
  bool load(const records::LoadFile& load, std::string& why);

  // Enters one file's rows.  Returns the empty string when every row was
  // taken, with a line for each value that changed in `changes`; else why
  // the row that stopped it was refused ("line 4, Distance (mi): ..."), and
  // nothing of the file is kept.
  std::string enter(std::vector<ImportRow> rows, std::vector<std::string>& changes);

  // Writes what changed: the history months first, then the monthly files,
  // then fty.dat, so that a failure part way never leaves fty.dat counting
  // days that are not on the disk.  `save_history` gets names like
  // "1990-12" and the two images.  False, with the file in `why`, at the
  // first failure.
  using SaveHistory = std::function<bool(const HistoryMonth& month)>;
  bool save(const records::SaveFile& save, const SaveHistory& save_history, std::string& why) const;

  const store::MasterImage& master() const { return state_.pty; }
  const std::vector<HistoryMonth>& history() const { return state_.history; }

 private:
  struct State {
    store::MasterImage pty;
    std::map<std::string, store::MonthlyImage> months;  // by file name
    std::set<std::string> changed;                      // file names written
    std::vector<HistoryMonth> history;
    std::string last_date;  // "mm/dd/yy" of the newest date entered
  };

  std::string enter_row(State& s, const ImportRow& row, std::vector<std::string>& changes);
  std::string roll_over(State& s, int month, int two_digit_year, int n);

  State state_;
};

}  // namespace norbix::tool
