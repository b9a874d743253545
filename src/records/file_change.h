// A change across files as the rules describe it, before any file is
// touched: the data files' new bytes, the months that go into history/ and
// the files moved into previous/.  The rules build one; whoever owns the
// files makes it whole through a Transaction (stage_change, then commit),
// and may ask the user what to do when that fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/transaction.h"
#include "store/images.h"

namespace norbix::records {

struct FileChange {
  struct DataFile {
    std::string name;  // fty.dat, f1.dat .. f4.dat
    std::vector<std::uint8_t> bytes;
    bool create = false;  // made when missing (else a missing file fails)
  };
  struct Month {
    std::string year_month;  // "1991-02"
    std::shared_ptr<const store::MonthlyImage> days;
    std::shared_ptr<const store::MasterImage> master;  // fty.dat as it was
  };
  // Moved first (into previous/<previous_folder>/): names of the data
  // directory, e.g. "fty.dat" or "history".
  std::vector<std::string> to_previous;
  std::string previous_folder;
  std::vector<DataFile> data_files;
  std::vector<Month> history;

  bool empty() const { return to_previous.empty() && data_files.empty() && history.empty(); }
};

// How making a change ended.
enum class ChangeAnswer {
  kMade,    // every file holds the new state
  kPassed,  // not made, and the caller goes on: every file is as it was
  kGaveUp,  // not made, and the caller gives up
};

using CommitChange = std::function<ChangeAnswer(const FileChange& change)>;

// Stages every part of `change` in `t`: the moves, then the history
// months, then the data files.  The first failure is returned; what was staged
// stays staged (abandon or destroy `t` to remove it).
FileResult stage_change(Transaction& t, const FileChange& change);

// stage_change and commit, once, with no retry.
FileResult make_change(FileSystem& files, const std::filesystem::path& data_dir,
                       const FileChange& change);

}  // namespace norbix::records
