// Entering imported rows (day_values.h) into the log, with every rule the
// entry screens apply: the entry date and the roll-over, the checks of the
// recording functions (physical_recording.h, aerobic_recording.h,
// set_recording.h), the marks, the month figures, and the ledger of
// imported activities (import_ledger.h).  Nothing is written here: the
// work is done on images in memory, and change() is the one FileChange
// (file_change.h) that makes all of it at once.
//
// A table row replaces what the day holds for each value it gives.  An
// activity is a session: it adds to the day's session of its exercise.
// NU counts the sessions (a day holding values but no count counts as
// one); THR, DS, TIME and CAL add; INT and EL become the mean weighted by
// TIME (a plain mean where neither has a time).  A value the activity does
// not give stays as the day held it.  An activity the ledger already holds
// (the same exercise, started within a minute) is passed over: it changes
// nothing.
//
// The sessions of one day and exercise that one ImportEntry is given (all
// the files of one import) are summed first and entered onto the day once,
// by settle(), as if the day's total had been typed in the entry screen:
// the marks and the new records see the total, never a part of it.  Each
// sum is checked against its limit as its session comes, so a refusal
// names the session that takes the sum past it.  The sessions wait until
// settle(), except that they are entered before a table row for the same
// day and exercise (the row states what the day holds after them) and
// before a roll-over (the months move).
//
// Every value is committed without questions: a new highest or lowest
// simply becomes the record (and is told, in `records`), the first value
// ever becomes the first mark, a value entered becomes the last one.  A
// value, or a day's sum, above its column's largest is refused.
//
// Dates: the rows of a file are entered in date order.  A date in one of
// the four active months is entered there; one up to three months after
// the newest rolls the files over (only with EntryOptions::roll_over,
// else the row is refused with kRollOverNeeded), the months that leave
// going into history/ in the same change; a date before the oldest
// active month, further ahead, or across a change of century from the
// newest month (which two-digit years cannot follow) is refused.
//
// A file is taken whole (`whole`): the first row refused leaves the log as
// the file found it, and the file's outcome says which row and why.
// Otherwise each row stands alone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/day_values.h"
#include "records/entry_date.h"
#include "records/file_change.h"
#include "records/import_ledger.h"
#include "records/record_marks.h"
#include "records/status.h"
#include "store/images.h"

namespace norbix::records {

struct EntryOptions {
  // A date after the newest month may roll the files over.
  bool roll_over = false;
};

// Why a row is refused; the numbers let the caller name it in its words.
struct EntryRefusal {
  enum class Why {
    kNone,
    kTooFarAhead,     // more than three months after the newest
    kBeforeOldest,    // before the oldest active month
    kAcrossCentury,   // two-digit years cannot follow it
    kRollOverNeeded,  // it would roll the files over (`roll_over` says how)
    kRollOverFailed,  // the files could not be rolled over (damaged names)
    kNoExercise,      // `exercise` is not in the personal list
    kOutOfRange,      // `column`: `value` (`on_day` + the row's) above `largest`
  };
  Why why = Why::kNone;
  int newest_month = 0, newest_year = 0;  // the newest month (two-digit year)
  int column = -1;
  std::uint32_t value = 0;   // the value, or the day's sum
  std::uint32_t on_day = 0;  // an activity: what the day held before it
  std::uint32_t largest = 0;
  const char* message = "";  // the entry screen's words for the limit
};

struct ValueChange {
  int column = 0;
  std::uint16_t before = 0, after = 0;
};

struct NewRecord {
  int column = 0;
  RecordKind kind = RecordKind::kHighest;
  std::uint16_t previous = 0, value = 0;
};

// A roll-over the entry made (or, refused, would make).
struct RollOver {
  int month = 0, year = 0;  // the new newest month (two-digit year)
  int months = 0;           // 1..3
  // The months that leave the four active ones, oldest first: (month,
  // two-digit year); and those of them kept in history/ ("1990-12": the
  // months that held any value).
  std::vector<std::pair<int, int>> leaving;
  std::vector<std::string> kept;
};

struct RowOutcome {
  enum class Result { kEntered, kRefused, kAlreadyImported };
  Result result = Result::kEntered;
  DayValues row;
  EntryRefusal refusal;
  std::optional<RollOver> roll_over;  // made before the row (or needed)
  std::vector<ValueChange> changes;
  std::vector<NewRecord> records;
  LedgerEntry earlier;  // kAlreadyImported: the ledger's entry
};

struct EntryFile {
  std::string name;  // the file's path, for the ledger
  std::vector<DayValues> rows;
  bool whole = true;
};

// An activity's RowOutcome, entered, holds no changes and no records:
// they are its day's, in the day's DayTotal.
struct FileEntry {
  bool taken = true;             // false: refused whole, by `rows.back()`
  std::vector<RowOutcome> rows;  // in date order; refused whole: the refused one only
};

// One session summed into a day: the EntryFile's name and the row's
// `where`.
struct DaySession {
  std::string file;
  std::string where;
};

// A day's sessions entered as one: `outcome.row` is the day, exercise and
// summed values (no `where`, no `activity`), with the day's changes and
// records; `sessions` in the order they came.
struct DayTotal {
  RowOutcome outcome;
  std::vector<DaySession> sessions;
};

class ImportEntry {
 public:
  ImportEntry();
  ~ImportEntry();
  ImportEntry(const ImportEntry&) = delete;
  ImportEntry& operator=(const ImportEntry&) = delete;

  // fty.dat and the four monthly files it names through `load`, and the
  // ledger's text through `load_ledger` (empty when there is none yet;
  // false when it is there and cannot be read).  A failure, with the
  // reason, when a file cannot be read or is damaged; the entry is then
  // unusable.
  using LoadLedger = std::function<bool(std::string& text)>;
  Status load(const LoadFile& load, const LoadLedger& load_ledger);

  // Enters one file's rows.
  FileEntry enter(EntryFile file, const EntryOptions& options);

  // Enters the sessions still waiting onto their days, in date order, and
  // returns every day entered so since the last settle() (those entered
  // early, before a table row or a roll-over, too), in the order entered.
  std::vector<DayTotal> settle();

  // The master image as the entries left it (the exercise names).
  const store::MasterImage& master() const;
  // True when anything is to be written.
  bool changed() const;
  // Every file written by the entries so far, the months that left for
  // history/ and the ledger, as one change; sessions still waiting are in
  // it as settle() would enter them.
  FileChange change() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace norbix::records
