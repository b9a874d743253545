// Before a norbix-tool command reads the data directory: a change that was
// cut short (a journal left, records/transaction.h) is finished or undone
// first, and the sentence saying which is printed on the error stream as
// "norbix-tool: <command>: <sentence>".
//
// check only reads and reports the journal as a problem instead; export
// and chart read nothing of a directory whose journal they cannot resolve,
// since its files may hold half a change.
#pragma once

#include <filesystem>
#include <ostream>

#include "records/file_system.h"
#include "records/status.h"

namespace norbix::tool {

// The caller holds the directory's lock.  A failure, with the reason, when
// the journal can be neither finished nor undone.
records::Status settle_journal(FileSystem& files, const std::filesystem::path& dir,
                               const char* command, std::ostream& err);

// For a command that does not take the lock for its work (export, chart):
// when a journal is there, takes the lock for the moment of the recovery.
// A failure, with the reason, when a journal is there and cannot be
// resolved now: the directory is in use by norbix (which is writing that
// change) or cannot be locked.
records::Status settle_journal_for_reading(const std::filesystem::path& dir, const char* command,
                                           std::ostream& err);

}  // namespace norbix::tool
