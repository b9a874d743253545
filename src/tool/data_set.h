// The data files of one data directory, read into their images for the
// tool.  Reading only: nothing here writes a file.
//
// Every file is read whole, up to its image's size; a shorter file fills
// only the front of its image (the rest stays zero), a longer one gives its
// first bytes.  What was found (present, size, why it could not be read) is
// kept beside each image, so that the check can tell the user and export
// can leave out what is not there.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "records/import_ledger.h"
#include "records/status.h"
#include "store/images.h"

namespace norbix::tool {

struct FileFound {
  std::string name;            // "fty.dat", "f1.dat", ...
  std::filesystem::path path;  // where it was looked for (or found)
  // Success for a regular file that could be opened and read, else why not
  // ("it is missing"); a file not looked for yet is not read.
  records::Status read = records::Status::failure("it was not read");
  std::uintmax_t size = 0;  // its size in bytes, when present
  bool present() const { return read.ok(); }
};

inline constexpr std::size_t kMonthlyFiles = 4;  // f1.dat .. f4.dat

// A month kept in the month history (history/YYYY-MM.dat with its copy of
// fty.dat, history/YYYY-MM.fty.dat), as read_history_month reads it.
struct HistoryMonthFiles {
  std::string month;  // "YYYY-MM", from the file's name
  store::MonthlyImage days;
  FileFound days_file;
  store::MasterImage master;
  FileFound master_file;
};

struct DataSet {
  std::filesystem::path dir;

  store::MasterImage pty;
  FileFound master;

  // monthly[i] holds file "f<i+1>.dat"; which month that is, the master
  // file says (monthly_file_names).
  std::array<store::MonthlyImage, kMonthlyFiles> monthly;
  std::array<FileFound, kMonthlyFiles> monthly_files;

  store::AerobicMasterList famlist;
  FileFound famlist_file;
  store::BodybuildingMasterList fbmlist;
  FileFound fbmlist_file;

  // The months of history/ ("YYYY-MM"), oldest first (load_history fills
  // them).  Only their names: for_each_history_month reads their files one
  // after another, so that a long history never sits in memory whole.
  std::vector<std::string> history_months;
  // history/ is there but is no directory (load_history).
  bool history_not_directory = false;
  // Temporary files an interrupted save left in history/ (load_history).
  std::vector<std::string> history_temporaries;

  // A journal of a change cut short is in the directory (records/transaction.h).
  bool journal_left = false;
  // The second copies history/ keeps of a month ("1991-02.dat.conflict-1"),
  // sorted (load_history fills them).
  std::vector<std::string> history_conflicts;

  // The ledger of imported activities (records/import_ledger.h), and why
  // it cannot be read or is damaged (success when it is whole or not there).
  records::Ledger imports;
  records::Status imports_read;

  // Temporary files a save left behind in the directory: dot-files whose
  // name starts with "." and a data file's name and ends in ".tmp".
  std::vector<std::string> leftover_temporaries;
};

// The bytes of the seven files, for a data set made in memory (the fuzz
// targets, tests): a file given as nullopt is missing.
struct FileBytes {
  std::optional<std::span<const std::uint8_t>> master;
  std::array<std::optional<std::span<const std::uint8_t>>, kMonthlyFiles> monthly;
  std::optional<std::span<const std::uint8_t>> famlist;
  std::optional<std::span<const std::uint8_t>> fbmlist;
};

// A data set of those bytes, read as load_data_set reads files: each
// image takes the front of its bytes, and a file's size is its bytes'
// count.  The paths are the bare file names.
std::unique_ptr<DataSet> data_set_of(const FileBytes& files);
// The same into an existing data set, which is cleared first.
void fill_data_set(DataSet& data, const FileBytes& files);

// Whether `name` is a temporary file a save of data file `data_name`
// leaves behind: "." + data_name + anything + ".tmp".
bool is_temporary_of(std::string_view name, std::string_view data_name);

// Reads fty.dat and f1.dat .. f4.dat from `dir`, and the master exercise
// lists from `dir` or, where `dir` lacks one, from `executable_dir` (where
// the program finds them too), with plain reads and no lock: a running
// norbix may hold the directory.  Never fails: what cannot be read is
// marked in its FileFound and leaves its image zero.  Reads the ledger of
// imports, and lists the temporary files left in `dir`.
std::unique_ptr<DataSet> load_data_set(const std::filesystem::path& dir,
                                       const std::filesystem::path& executable_dir);

// Lists what `data.dir`/history holds: its months, oldest first, into
// data.history_months, its conflict copies and temporary files, and
// whether it is a directory at all.  Reads none of the months' files.
void load_history(DataSet& data);

// Reads month `month` ("YYYY-MM") of `data.dir`/history into `into` (plain
// reads, as load_data_set), every byte of its images written.
void read_history_month(const DataSet& data, const std::string& month, HistoryMonthFiles& into);

// Calls each(month) for every month of data.history_months, oldest first,
// each read into the same buffer just before its call: the month is valid
// only during that call, and memory holds one month however long the
// history is.
void for_each_history_month(const DataSet& data,
                            const std::function<void(const HistoryMonthFiles&)>& each);

// The month summary 0..3 of a history month's copy of fty.dat that holds
// the month its name says; -1 when none does.
int history_summary_index(const HistoryMonthFiles& month);

// The index 0..3 of the file that holds month summary k (0..3), when the
// master file names one of "f1.dat".."f4.dat" for it; -1 otherwise.
int monthly_file_index(const store::MasterImage& pty, std::size_t k);

// The day records of month summary k (0..3): the image of its file, or
// null when the master file names no monthly file for it, the names are
// damaged (two months on one file), or the file could not be read.
const store::MonthlyImage* month_days(const DataSet& data, std::size_t k);

}  // namespace norbix::tool
