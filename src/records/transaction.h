// One change across several files of the data directory, all or nothing.
//
// A roll-over (emptied monthly files, fty.dat, the months that leave into
// history/), the save of a month with fty.dat, CREATE DATA FILES, an import
// and a list save that moves values each change several files.  Each file
// alone is crash-safe (see data_directory.h), but a kill between two files
// would pair new files with an old one.  A Transaction makes such a change one step:
//
//   1. stage: every new file is written to a temporary file beside its old
//      one (the names of data_directory.h), flushed and closed;
//   2. commit: the directories are flushed, then a small journal
//      (kJournalFileName, in the data directory) naming every step is
//      written and flushed: from here the change counts as made;
//   3. the steps: moves (into previous/) first, then each new file takes
//      its name; an old file it replaces is first renamed to a backup
//      beside it, so that the step can be undone;
//   4. the directories are flushed, the backups removed, the journal
//      removed.
// A failure in 3 undoes the steps already taken (the backups go back) and
// the commit fails with the data directory as it was.  A kill at any point
// leaves either no journal (the old state, with temporaries that the usual
// clean-up removes) or a journal that recover_transaction() finishes at the
// next start when every new file is whole (size and checksum), and undoes
// otherwise.  The journal's format is in docs/file_format.md.
//
// history/ is append-only: a month already kept there is never replaced.
// A month staged with the same days as the copy kept is left as it is; with
// different days the new copy is kept beside the old under the name
// "YYYY-MM.dat.conflict-N" (with "YYYY-MM.fty.dat.conflict-N"), N = 1, 2 ..
// the first free number.
//
// The caller holds the data directory's lock.  Nothing here talks to the
// user: each call says what happened, and recover_transaction() returns
// the sentence to show.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/data_directory.h"
#include "records/file_system.h"
#include "store/images.h"

namespace norbix::records {

// The journal in the data directory.
inline constexpr const char* kJournalFileName = ".norbix.journal";
// The folder CREATE DATA FILES moves an old log into.
inline constexpr const char* kPreviousDirName = "previous";

// What staging a history month did.
enum class HistoryKept {
  kNew,       // the month is new to history/
  kSame,      // history/ holds it already with the same days: nothing staged
  kConflict,  // history/ holds other days: a conflict copy is staged
};

// "YYYY-MM.dat.conflict-N" and "YYYY-MM.fty.dat.conflict-N".
std::string history_conflict_days_file(std::string_view year_month, int n);
std::string history_conflict_master_file(std::string_view year_month, int n);
// The month of a conflict copy's days file ("1991-02.dat.conflict-2"), if
// `file` is one.
std::optional<std::string> history_conflict_month_of(std::string_view file);

// The name of a dated folder for previous/: "2027-01-05T10-32-00".
std::string previous_folder_name(const std::tm& local_time);

class Transaction {
 public:
  Transaction(FileSystem& files, std::filesystem::path data_dir);
  // An uncommitted transaction is abandoned: its temporaries are removed.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Stages `bytes` as the whole new contents of data file `name` (fty.dat,
  // f1.dat .. f4.dat, or the ledger of imports), replacing the one there; a missing file gives
  // kMissing unless `create` (as a single save never creates one).  Bytes
  // of the old file beyond `bytes` are kept, as a single save keeps them.
  FileResult stage_data_file(std::string_view name, std::span<const std::uint8_t> bytes,
                             bool create = false);
  // Stages month `year_month` ("1991-02") for history/ (made when missing,
  // mode 0700): its days and fty.dat as they were.  `kept` says what it
  // did (see above).
  FileResult stage_history_month(std::string_view year_month, const store::MonthlyImage& days,
                                 const store::MasterImage& master, HistoryKept* kept = nullptr);
  // Stages the move of `name` (a file or history/) of the data directory
  // into previous/<folder>/ (made now, mode 0700).  A data file staged as
  // well takes the freed name; its old file is then the one moved.
  FileResult stage_move_to_previous(std::string_view name, std::string_view folder);

  // Makes the staged change (steps 2 to 4).  Done once every step of 3 is
  // taken: a failure after that (a flush, a backup or the journal that
  // would not go) leaves the change made and its leftovers for the next
  // start (or the next commit) to tidy.  On failure the directory holds the
  // old state (or, when even the undo failed, a journal that the next start
  // resolves: see unresolved) and the transaction is abandoned.  A
  // transaction with nothing staged commits at once, touching nothing.
  FileResult commit();
  // Removes what was staged; the directory stays as it was.
  void abandon();

  bool committed() const { return committed_; }
  // The file (relative to the data directory) of the last failure.
  const std::string& failed_file() const { return failed_file_; }
  // After a failed commit: the undo failed too, so the journal is left for
  // the next start to resolve.  The caller must then write nothing more in
  // the directory (the program ends).
  bool unresolved() const { return unresolved_; }

  struct Step {
    enum Kind { kMove, kReplace } kind = kReplace;
    std::string from;    // kMove: the old name; kReplace: the temporary file
    std::string to;      // the name it takes (relative to the data directory)
    std::string backup;  // kReplace: where the old file goes meanwhile ("" for none)
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
  };

 private:
  std::filesystem::path at(const std::string& relative) const { return dir_ / relative; }
  bool staged_as(const std::string& relative) const;

  FileSystem& files_;
  std::filesystem::path dir_;
  std::vector<Step> steps_;
  bool committed_ = false;
  bool unresolved_ = false;
  std::string failed_file_;
};

// What recover_transaction found and did.
enum class RecoveryOutcome {
  kNothing,   // no journal: nothing to do
  kFinished,  // a change cut short was finished: the new state stands
  kUndone,    // a change cut short was undone: the old state stands
  kFailed,    // the journal could not be resolved; it is left as it is
};

struct Recovery {
  RecoveryOutcome outcome = RecoveryOutcome::kNothing;
  std::string sentence;  // one sentence for the user; empty for kNothing
};

// Resolves a journal left in `data_dir` by a change that was cut short:
// finishes it when every new file it names is whole, undoes it otherwise
// (also when the journal itself is torn: then no step was taken yet).  The
// caller holds the lock; call it before any data file is read, and before
// temporaries are removed.
Recovery recover_transaction(FileSystem& files, const std::filesystem::path& data_dir);

// True when a journal is in `data_dir` (for check, which only reads).
bool journal_left(FileSystem& files, const std::filesystem::path& data_dir);

}  // namespace norbix::records
