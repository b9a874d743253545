/*
 * Finishes or undoes a change left half written before a command reads the data files.
 * settle_journal does the work and relies on its caller to hold the directory's lock;
 * settle_journal_for_reading is for callers without it, and tries for the lock only when a journal
 * is there.
 */
#include "tool/journal_start.h"

#include <cstring>
#include <string>

#include "records/directory_lock.h"
#include "records/month_history.h"
#include "records/transaction.h"

namespace norbix::tool {

using records::Status;

Status settle_journal(FileSystem& files, const std::filesystem::path& dir, const char* command,
                      std::ostream& err) {
  const records::Recovery r = records::recover_transaction(files, dir);
  if (r.outcome == records::RecoveryOutcome::kFailed) return Status::failure(r.sentence);
  // With nothing to recover, the command prints no sentence and the temporaries are left alone.
  if (r.outcome != records::RecoveryOutcome::kNothing) {
    err << "norbix-tool: " << command << ": " << r.sentence << '\n';
    records::remove_stale_history_temporaries(files, dir);
  }
  return Status();
}

Status settle_journal_for_reading(const std::filesystem::path& dir, const char* command,
                                  std::ostream& err) {
  PosixFileSystem files;
  // Asked before locking, so a directory without a journal can be read even while another program
  // holds it or where no lock can be taken.
  if (!records::journal_left(files, dir)) return Status();
  records::DirectoryLock lock;
  const records::LockResult locked = records::lock_data_directory(dir, lock);
  if (locked.outcome == records::LockOutcome::kHeld) {
    // `lock` lives until settle_journal has returned, so the whole recovery runs within its
    // lifetime.
    return settle_journal(files, dir, command, err);
  }
  if (locked.outcome == records::LockOutcome::kInUse) {
    const std::string holder = locked.holder > 0 ? "process " + std::to_string(locked.holder)
                                                 : std::string("another program");
    return Status::failure(holder +
                           " (norbix) is writing a change to the data files; run the command "
                           "again when it has saved");
  }
  return Status::failure(
      std::string("a change to the data files was cut short, and it cannot be finished "
                  "because the directory cannot be locked (") +
      std::strerror(locked.error) + "); start norbix there, or make the directory writable");
}

}  // namespace norbix::tool
