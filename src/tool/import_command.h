// norbix-tool import: CSV tables as export writes them, and GPX or TCX
// activity files from watches and phone apps, entered into the data files
// through the records' rules (import_apply.h).
//
// Each file is read and entered on its own: a file that cannot be read, or
// whose first bad row refuses it, is reported with its name and the reason
// and leaves nothing behind; the others go on.  Every value that changes is
// printed, a line each ("1991-03-05 RUNNING, Distance (mi): 3.1 -> 3.4").
// With dry_run nothing is written; otherwise the data files are written once
// at the end (with the month history of any roll-over), while the data
// directory is locked against a running norbix.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "records/entry_date.h"
#include "tool/import_apply.h"

namespace norbix::tool {

struct ImportOptions {
  std::vector<std::filesystem::path> files;
  // The aerobic exercise (1..15 in the personal list) an activity file's
  // sessions are entered for; 0 chooses by a TCX activity's sport.
  int exercise = 0;
  bool dry_run = false;
};

// How import reaches the data directory.
struct ImportAccess {
  std::string dir;  // for messages
  // Takes the data directory's lock: false, with the reason, when norbix
  // or another writer has it.
  std::function<bool(std::string& why)> lock;
  records::LoadFile load;
  // save and save_history stage the new files; commit then makes them all
  // at once (records/transaction.h), so that a failure or a kill anywhere
  // leaves every file as it was, or every file imported.
  records::SaveFile save;
  ImportData::SaveHistory save_history;
  std::function<bool(std::string& why)> commit;
};

// Exit status 0 when every file was entered, 1 when any was refused or the
// files could not be read or written.
int run_import(const ImportOptions& options, const ImportAccess& access, std::ostream& out,
               std::ostream& err);

// run_import on the data directory `dir`: its files through the records'
// crash-safe saves, its lock, and its month history.
int import_into(const std::filesystem::path& dir, const ImportOptions& options, std::ostream& out,
                std::ostream& err);
// The same through `files` (tests put a file system that fails or stops
// at a chosen call in its place).
int import_into(FileSystem& files, const std::filesystem::path& dir, const ImportOptions& options,
                std::ostream& out, std::ostream& err);

// The aerobic exercise (1..15) whose name fits a TCX sport ("Running":
// a name with RUN; "Biking": CYCL or BIK; "Swimming": SWIM; "Walking":
// WALK), the first in the list; 0 when none does.
int exercise_for_sport(const store::MasterImage& pty, const std::string& sport);

}  // namespace norbix::tool
