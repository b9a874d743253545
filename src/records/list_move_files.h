// The files of a list save that moves values (list_moves.h), as one change.
//
// Moving an exercise's values rewrites fty.dat and the four monthly files
// together: a kill or a failure half way must never pair a moved fty.dat
// with days that did not move.  So the files are read here, and written back
// as one change (file_change.h, made by a Transaction), which also moves the
// files as they were into a dated folder of previous/ in the data directory:
// a list saved by mistake, values deleted with it, can still be had back
// from there.  history/ is not touched: each month kept there has its own
// fty.dat.
//
// The caller holds the data directory's lock.  Nothing here talks to the
// user.
#pragma once

#include <array>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "records/data_directory.h"
#include "records/file_change.h"
#include "records/file_system.h"
#include "store/images.h"

namespace norbix::records {

// f1.dat .. f4.dat, in the order of store::kMonthlyFileNames; null for a file that
// is not there (it holds nothing to move, and is not made).
using ActiveMonths = std::array<std::unique_ptr<store::MonthlyImage>, 4>;

// How reading the four monthly files went.
struct MonthsRead {
  FileResult result;                          // a failed read, when there was one
  ReadVerdict verdict = ReadVerdict::kWhole;  // kShort or kOversized: a file not whole
  std::string file;                           // the file that failed or is not whole
  std::uint64_t file_size = 0;                // its size and what was read of it
  std::size_t bytes_read = 0;

  bool ok() const { return result.ok() && verdict == ReadVerdict::kWhole; }
};

// Reads the four monthly files of `data_dir`, each into a cleared image.  A
// missing or empty file stays null: it holds nothing to move, and it is not
// written.  The reading ends at the first file that fails or is not whole
// (judge_read): its values could not be moved, and nothing may be saved over
// it.
MonthsRead load_active_months(FileSystem& files, const std::filesystem::path& data_dir,
                              ActiveMonths& months);

// A folder name for previous/ that is not taken yet:
// previous_folder_name(local_time), or that name with "-2", "-3" .. added
// when a change of the same second has it already.
std::string free_previous_folder(FileSystem& files, const std::filesystem::path& data_dir,
                                 const std::tm& local_time);

// The change that saves the list: fty.dat as `master` and each monthly file
// of `months` that is not null, every one of them moved first into
// previous/<folder>/ so that the folder holds the files as they were.  Only
// files that are there are named (a missing monthly file stays null).  A
// `ledger` given is the ledger of imports's new text (its exercises moved:
// move_ledger_exercises), its old file moved likewise.
FileChange list_save_change(const store::MasterImage& master, const ActiveMonths& months,
                            std::string_view folder,
                            const std::optional<std::string>& ledger = std::nullopt);

}  // namespace norbix::records
