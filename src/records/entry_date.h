// The entry date and the monthly roll-over, without the screen: what a
// chosen date asks for, and doing it through file callbacks.
//
// Four monthly files hold the newest month and the three before it
// (monthly_file_names 0..3 of fty.dat); a date may be entered for one of
// them, or for up to three months after the newest, which rolls the files
// over: the oldest months' files are emptied and reused for the new months
// and the 24 month summaries shift.
//
// Files are reached only through the two callbacks, which name a file of
// the data directory ("fty.dat", "f1.dat" .. "f4.dat") and return true when
// the whole buffer was read or written.  A load callback may fill only the
// front of its buffer (a short file); the buffer it is given is cleared.
// A callback may throw; every operation here then leaves the images as they
// were when it began (the roll-over first puts back the files it emptied).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/file_change.h"
#include "store/data_file_names.h"
#include "store/images.h"

namespace norbix::records {

using SaveFile = std::function<bool(const std::string& name, std::span<const std::uint8_t> bytes)>;
using LoadFile = std::function<bool(const std::string& name, std::span<std::uint8_t> bytes)>;

inline constexpr int kActiveMonths = 4;  // f1.dat .. f4.dat
inline constexpr int kFurthestStep = 3;  // months a roll-over may skip forward
inline constexpr int kNoMonth = 77;      // actfile when no monthly file is loaded

enum class DateChoice {
  kSameMonth,     // the month is already in the monthly image: nothing to do
  kLoadMonth,     // save the month held (if any), then load month `month`
  kRollOver,      // roll over by `months`, emptying `emptied`
  kBeforeOldest,  // refused: the date predates the oldest active month
  kTooFarAhead,   // refused: more than three months after the newest
};

struct DatePlan {
  DateChoice choice = DateChoice::kSameMonth;
  int month = 0;   // kSameMonth, kLoadMonth: the month summary 0..3 (0 = newest)
  int months = 0;  // kRollOver: 1..3
  // kRollOver: the files emptied, oldest new month first, as fty.dat names
  // them now (empty when the name list is damaged: see roll_over_months).
  std::vector<std::string> emptied;
};

// What choosing month `sel_month` of year `sel_year` (two digits) asks for,
// given the newest month of `pty` and the month `actfile` held (kNoMonth
// for none).  `active_months` is bounded to 1..4.
[[nodiscard]] DatePlan plan_entry_date(const store::MasterImage& pty, int actfile, int sel_month,
                                       int sel_year, int active_months = kActiveMonths);

enum class SaveResult { kSaved, kMonthlyFailed, kMasterFailed };

// fty.dat with last_saved_date set to `saved_date`.
[[nodiscard]] bool save_master(store::MasterImage& pty, std::string_view saved_date,
                               const SaveFile& save);

// The monthly image to the file of month `actfile`, then fty.dat (as
// save_master), and fty.dat only once the month is on the disk, since its
// summaries and marks count the month's days (the program saves both as one
// change: save_entry_change).  A month whose name is not one of f1.dat ..
// f4.dat is never written: kMonthlyFailed without a call.
[[nodiscard]] SaveResult save_entry_files(store::MasterImage& pty, const store::MonthlyImage& pte,
                                          int actfile, std::string_view saved_date,
                                          const SaveFile& save);

enum class LoadResult { kLoaded, kNamesInvalid, kReadFailed };

// Month k (0..3) into `pte`, which is cleared first whatever happens, so a
// short file leaves empty days, never another month's.  kNamesInvalid (no
// call made) when entries 0..3 of monthly_file_names are not four
// different names of f1.dat .. f4.dat: a damaged list would read, and later
// overwrite, the wrong file.
[[nodiscard]] LoadResult load_month(const store::MasterImage& pty, int k, store::MonthlyImage& pte,
                                    const LoadFile& load);

enum class RollResult {
  kRolled,          // done: pty rolled over and saved, pte empty (actfile 0)
  kNamesInvalid,    // the name list is damaged: nothing read or written
  kBackupFailed,    // a file to be emptied could not be read: nothing written
  kEmptyingFailed,  // a file could not be emptied: abandoned, files put back
  kMasterFailed,    // fty.dat could not be written (see roll_over_months)
  kHistoryFailed,   // a leaving month could not be kept and the caller gave up:
                    // nothing written
};

// Keeps a month that leaves the four active ones (month_history.h): its
// "YYYY-MM", its days as they were and fty.dat as it was.  True to go on
// with the roll-over (kept, or the caller chose to go on without it), false
// to abandon it.
using KeepMonth = std::function<bool(const std::string& year_month, const store::MonthlyImage& days,
                                     const store::MasterImage& master)>;

struct RollOutcome {
  RollResult result = RollResult::kRolled;
  std::string file;      // the file that failed
  bool restored = true;  // every file emptied before the failure was put back
  // kMasterFailed only: fty.dat reached the disk after all, so the roll-over
  // stands and the images hold it.
  bool stands = false;
  // roll_over_change: the commit gave up (rather than going on without it).
  bool gave_up = false;
};

// The roll-over by n (1..3) months to month sel_month / sel_year, all or
// nothing.  The caller saves the month it holds first (save_entry_files).
//   1. The whole sequence is worked out on a copy of the master image
//      (store::roll_over): the new names, the shifted summaries and the new
//      months' headers; current_month / current_year become the selected
//      month and last_saved_date `saved_date`.
//   2. Each file to be emptied is read (a backup in memory), and the month
//      it held is handed to `keep` (when given) for the month history, the
//      oldest first; a month without a single value is not kept.  Then each
//      file is written with an empty month, oldest new month first.
//   3. Only when all were written is fty.dat written from the copy; then the
//      copy becomes `pty` and `pte` is cleared.
// A failure in 2 abandons the roll-over: the files already emptied are
// written back from their backups, `pty` and `pte` stay as they were, and
// fty.dat on the disk is the old one.  A failure in 3 reads fty.dat back
// (through `load`): when it is the old one, the same; when the new one
// reached the disk after all (a save that failed after its rename), the
// roll-over stands and `pty` / `pte` take it (stands true, restored false,
// since nothing was put back); when it is neither, nothing more is written.
[[nodiscard]] RollOutcome roll_over_months(store::MasterImage& pty, store::MonthlyImage& pte,
                                           int sel_month, int sel_year, int n,
                                           std::string_view saved_date, const LoadFile& load,
                                           const SaveFile& save, const KeepMonth& keep = {});

// ---- the same, each as one change across files (file_change.h) ----

// The month held and fty.dat (last_saved_date `saved_date`) as one change:
// both reach the disk or neither.  kSaved, or kMonthlyFailed when nothing
// was written (no change is made for a month whose name is not one of
// f1.dat .. f4.dat).  `pty` keeps the new last_saved_date only when saved.
[[nodiscard]] SaveResult save_entry_change(store::MasterImage& pty, const store::MonthlyImage& pte,
                                           int actfile, std::string_view saved_date,
                                           const CommitChange& commit);

// The roll-over of roll_over_months as one change: the emptied files,
// fty.dat and the months that leave (into history/, which is append-only)
// are made whole together or not at all, so a kill or a failure at any
// file call leaves wholly the old state or wholly the new one, and an
// abandoned roll-over leaves nothing in history/.  Results: kRolled (pty
// rolled, pte empty), kNamesInvalid and kBackupFailed (nothing written),
// kEmptyingFailed (the change was not made: every file as it was, `pty`
// and `pte` unchanged; `gave_up` when the commit gave up).
[[nodiscard]] RollOutcome roll_over_change(store::MasterImage& pty, store::MonthlyImage& pte,
                                           int sel_month, int sel_year, int n,
                                           std::string_view saved_date, const LoadFile& load,
                                           const CommitChange& commit);

}  // namespace norbix::records
