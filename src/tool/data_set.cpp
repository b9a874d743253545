/*
 * Loads a data directory, or byte spans held in memory, into fixed-size images and notes beside
 * each image what was found. load_data_set reads through read_front and fill_data_set through
 * from_bytes; a file that fails is marked in its own FileFound and the others are still read.
 * History is a separate step: load_history needs data.dir set and lists the month names, which
 * for_each_history_month then walks, reading each month into one shared buffer. month_days goes
 * through the master image to find which monthly image belongs to a summary.
 */
#include "tool/data_set.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <system_error>

#include "records/data_places.h"
#include "records/file_system.h"
#include "records/month_history.h"
#include "records/transaction.h"
#include "store/monthly_files.h"

namespace norbix::tool {

namespace {

using store::kAerobicListFileName;
using store::kBodybuildingListFileName;
using store::kMasterFileName;
constexpr std::array<std::string_view, 7> kDataNames = {kMasterFileName,
                                                        store::kMonthlyFileNames[0],
                                                        store::kMonthlyFileNames[1],
                                                        store::kMonthlyFileNames[2],
                                                        store::kMonthlyFileNames[3],
                                                        kAerobicListFileName,
                                                        kBodybuildingListFileName};

// Reads the front of `path` into `bytes` (at most bytes.size() of them).
FileFound read_front(const std::string& name, const std::filesystem::path& path,
                     std::span<std::uint8_t> bytes) {
  // Does not clear `bytes`: the caller passes an image that is already zero, or bytes from an
  // earlier read would remain behind a short file or a failed one.
  FileFound found;
  found.name = name;
  found.path = path;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    found.read = records::Status::failure("it is missing");
    return found;
  }
  // Tested before the open, because opening something like a named pipe could block. status
  // follows symbolic links, so a link to a regular file passes.
  if (!std::filesystem::is_regular_file(status)) {
    found.read = records::Status::failure("it is not a regular file");
    return found;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    found.read =
        records::Status::failure(std::string("it cannot be opened: ") + std::strerror(errno));
    return found;
  }
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Only bad() counts as a failure: a file shorter than the image sets eofbit and failbit, and
  // that is an accepted case.
  if (in.bad()) {
    found.read = records::Status::failure("it cannot be read");
    return found;
  }
  found.read = records::Status();
  // The size on disk, not the count of bytes read, so a file longer than its image can be told
  // from one that fits. The count read stands in only when the size cannot be had.
  found.size = std::filesystem::file_size(path, ec);
  if (ec) found.size = static_cast<std::uintmax_t>(in.gcount());
  return found;
}

// A master list from where norbix reads it (records/data_places.h).
std::filesystem::path master_list_path(const std::filesystem::path& dir,
                                       const std::filesystem::path& executable_dir,
                                       std::string_view name) {
  return records::master_list_path(dir, executable_dir, name);
}

FileFound from_bytes(const std::string& name,
                     const std::optional<std::span<const std::uint8_t>>& in,
                     std::span<std::uint8_t> image) {
  FileFound found;
  found.name = name;
  found.path = name;
  // nullopt means a missing file, while an empty span is a present file of size 0. Both leave the
  // image all zero, which matters because fill_data_set may be given a data set that was used
  // before.
  if (!in) {
    std::fill(image.begin(), image.end(), std::uint8_t{0});
    found.read = records::Status::failure("it is missing");
    return found;
  }
  // With 10 bytes for an image of 8, the first 8 are copied and nothing is left to zero, but
  // found.size below still says 10.
  const std::size_t n = std::min(in->size(), image.size());
  std::copy_n(in->begin(), n, image.begin());
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(n), image.end(), std::uint8_t{0});
  found.read = records::Status();
  found.size = in->size();
  return found;
}

std::string monthly_name(std::size_t i) {
  return "f" + std::to_string(i + 1) + ".dat";
}

std::vector<std::string> temporaries_in(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  // A directory that cannot be opened gives an empty list, not an error.
  if (ec) return out;
  for (const std::filesystem::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    if (std::any_of(kDataNames.begin(), kDataNames.end(),
                    [&](std::string_view d) { return is_temporary_of(name, d); }) ||
        is_temporary_of(name, records::kImportLedgerFileName)) {
      out.push_back(name);
    }
  }
  // Directory iteration has no fixed order; sorting makes the result the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// The length test comes first because front() needs a non-empty name and substr(1) throws on an
// empty one. It also stops the data name and ".tmp" from overlapping: for "f1.dat" the shortest
// match is ".f1.dat.tmp", 1 + 6 + 4 = 11 characters.
bool is_temporary_of(std::string_view name, std::string_view data_name) {
  return name.size() >= 1 + data_name.size() + 4 && name.front() == '.' &&
         name.substr(1, data_name.size()) == data_name && name.ends_with(".tmp");
}

void fill_data_set(DataSet& data, const FileBytes& files) {
  // Each image is written whole below: its file's bytes, zeros after them.
  data.dir.clear();
  data.leftover_temporaries.clear();
  data.master = from_bytes(std::string(kMasterFileName), files.master, data.pty.bytes);
  for (std::size_t i = 0; i < kMonthlyFiles; ++i) {
    data.monthly_files[i] = from_bytes(monthly_name(i), files.monthly[i], data.monthly[i].bytes);
  }
  data.famlist_file =
      from_bytes(std::string(kAerobicListFileName), files.famlist, data.famlist.bytes);
  data.fbmlist_file =
      from_bytes(std::string(kBodybuildingListFileName), files.fbmlist, data.fbmlist.bytes);
}

std::unique_ptr<DataSet> data_set_of(const FileBytes& files) {
  auto data = std::make_unique<DataSet>();
  fill_data_set(*data, files);
  return data;
}

std::unique_ptr<DataSet> load_data_set(const std::filesystem::path& dir,
                                       const std::filesystem::path& executable_dir) {
  // A new data set each time, since read_front relies on images that hold no earlier bytes.
  auto data = std::make_unique<DataSet>();
  data->dir = dir;
  data->master = read_front(std::string(kMasterFileName), dir / kMasterFileName, data->pty.bytes);
  for (std::size_t i = 0; i < kMonthlyFiles; ++i) {
    const std::string name = monthly_name(i);
    data->monthly_files[i] = read_front(name, dir / name, data->monthly[i].bytes);
  }
  data->famlist_file =
      read_front(std::string(kAerobicListFileName),
                 master_list_path(dir, executable_dir, kAerobicListFileName), data->famlist.bytes);
  data->fbmlist_file = read_front(std::string(kBodybuildingListFileName),
                                  master_list_path(dir, executable_dir, kBodybuildingListFileName),
                                  data->fbmlist.bytes);
  data->leftover_temporaries = temporaries_in(dir);
  PosixFileSystem files;
  data->journal_left = records::journal_left(files, dir);
  std::string ledger;
  const records::FileResult read = records::load_ledger_text(files, dir, ledger);
  if (!read.ok()) {
    // These reasons have no subject, unlike the "it is ..." reasons in FileFound, so whoever
    // prints them puts the ledger's name in front.
    data->imports_read = records::Status::failure(read.outcome == records::FileOutcome::kNotRegular
                                                      ? "is not a regular file"
                                                      : std::string("cannot be read (") +
                                                            std::strerror(read.error) + ")");
  } else {
    records::Result<records::Ledger> ledger_read = records::read_ledger(ledger);
    if (ledger_read.ok()) {
      data->imports = std::move(ledger_read).value();
    } else {
      // data->imports keeps its empty default here, so imports_read has to be looked at before an
      // empty ledger is taken to mean no imports.
      data->imports_read = records::Status::failure("is damaged: " + ledger_read.reason());
    }
  }
  return data;
}

void load_history(DataSet& data) {
  // The lists are emptied first, so a second call on the same data set does not add the names
  // twice.
  data.history_months.clear();
  data.history_conflicts.clear();
  data.history_temporaries.clear();
  PosixFileSystem files;
  const std::filesystem::path history = data.dir / records::kHistoryDirName;
  FileStatus status;
  // A history that is not there leaves this false; only something that exists and is no directory
  // sets it.
  data.history_not_directory = files.stat(history, status) == 0 && !status.is_directory;
  std::vector<std::string> names;
  if (!data.history_not_directory && files.list_directory(history, names) == 0) {
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      // More than 5 characters means at least one between the leading dot and ".tmp", so ".a.tmp"
      // counts and ".tmp" alone does not.
      const bool temporary =
          name.size() > 5 && name.front() == '.' && name.compare(name.size() - 4, 4, ".tmp") == 0;
      if (temporary) data.history_temporaries.push_back(name);
      if (records::history_conflict_month_of(name)) data.history_conflicts.push_back(name);
    }
  }
  data.history_months = records::history_months(files, data.dir);
}

void read_history_month(const DataSet& data, const std::string& month, HistoryMonthFiles& into) {
  into.month = month;
  const std::filesystem::path dir = data.dir / records::kHistoryDirName;
  const std::string days = records::history_days_file(month);
  const std::string master = records::history_master_file(month);
  // The buffer held the month before: a file shorter than its image, or
  // one that cannot be read, must leave zeros, not that month's bytes.
  std::fill(into.days.bytes.begin(), into.days.bytes.end(), std::uint8_t{0});
  std::fill(into.master.bytes.begin(), into.master.bytes.end(), std::uint8_t{0});
  // The two files are read independently: when one fails the other is still filled in, and each
  // FileFound has to be checked on its own.
  into.days_file = read_front("history/" + days, dir / days, into.days.bytes);
  into.master_file = read_front("history/" + master, dir / master, into.master.bytes);
}

void for_each_history_month(const DataSet& data,
                            const std::function<void(const HistoryMonthFiles&)>& each) {
  if (data.history_months.empty()) return;
  const auto month = std::make_unique<HistoryMonthFiles>();  // 110 KB: not on the stack
  // `each` must not call load_history on this data set, because that clears the vector being
  // walked.
  for (const std::string& name : data.history_months) {
    read_history_month(data, name, *month);
    each(*month);
  }
}

int history_summary_index(const HistoryMonthFiles& month) {
  for (int k = 0; k < static_cast<int>(kMonthlyFiles); ++k) {
    // The lowest k wins if two summaries give the same month.
    if (records::history_month_name(month.master, k) == month.month) return k;
  }
  return -1;
}

int monthly_file_index(const store::MasterImage& pty, std::size_t k) {
  const std::optional<std::string> name = store::monthly_file_name(pty, k);
  // "f3.dat" gives '3' - '1' = 2, the index of that file in monthly and monthly_files.
  if (!name) return -1;
  // "f1.dat" .. "f4.dat": the digit names the file.
  return (*name)[1] - '1';
}

const store::MonthlyImage* month_days(const DataSet& data, std::size_t k) {
  // The names are checked as a set before the one for k is used, so damage to them makes the
  // answer null for every k.
  if (!store::monthly_file_names_valid(data.pty)) return nullptr;
  const int i = monthly_file_index(data.pty, k);
  if (i < 0 || !data.monthly_files[static_cast<std::size_t>(i)].present()) return nullptr;
  // Summary k and file index i can differ: if the master file names "f3.dat" for summary 0, this
  // is data.monthly[2]. The pointer is into `data`, so it must not outlive it.
  return &data.monthly[static_cast<std::size_t>(i)];
}

}  // namespace norbix::tool
