/*
 * Reads the monthly images for a list save, finds a free folder name and puts the new bytes
 * together as a FileChange, which the caller has to have carried out: nothing is written here.
 */
#include "records/list_move_files.h"

#include "records/import_ledger.h"
#include "store/data_file_names.h"

namespace norbix::records {

MonthsRead load_active_months(FileSystem& files, const std::filesystem::path& data_dir,
                              ActiveMonths& months) {
  DataDirectory dir(files, data_dir);
  MonthsRead read;
  for (std::size_t i = 0; i < months.size(); ++i) {
    months[i].reset();
    auto days = std::make_unique<store::MonthlyImage>();
    read.result =
        dir.load(store::kMonthlyFileNames[i], days->bytes, &read.bytes_read, &read.file_size);
    read.file = store::kMonthlyFileNames[i];
    if (read.result.outcome == FileOutcome::kMissing) continue;
    if (!read.result.ok()) return read;
    read.verdict = judge_read(read.file_size, read.bytes_read, days->bytes.size());
    if (read.verdict == ReadVerdict::kEmpty) continue;
    if (read.verdict != ReadVerdict::kWhole) return read;
    months[i] = std::move(days);
  }
  // A fresh result, because read still tells of the last file: with that one empty its verdict is
  // kEmpty, and ok() would be false though nothing failed.
  return MonthsRead{};
}

std::string free_previous_folder(FileSystem& files, const std::filesystem::path& data_dir,
                                 const std::tm& local_time) {
  const std::string base = previous_folder_name(local_time);
  const std::filesystem::path previous = data_dir / kPreviousDirName;
  std::string name = base;
  // The name is only looked up, not reserved, so it stays free only as long as the caller holds
  // the lock.
  for (int n = 2; exists(files, previous / name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

FileChange list_save_change(const store::MasterImage& master, const ActiveMonths& months,
                            std::string_view folder, const std::optional<std::string>& ledger) {
  FileChange change;
  change.previous_folder = std::string(folder);
  // Each name goes on both lists, so the old state of a file is kept whenever new bytes are given
  // for it. The bytes are copied out of the images.
  auto add = [&](const char* name, std::span<const std::uint8_t> bytes) {
    change.to_previous.push_back(name);
    change.data_files.push_back({name, {bytes.begin(), bytes.end()}, false});
  };
  add(store::kMasterFileName, master.bytes);
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (months[i]) add(store::kMonthlyFileNames[i], months[i]->bytes);
  }
  if (ledger) {
    add(kImportLedgerFileName,
        std::span(reinterpret_cast<const std::uint8_t*>(ledger->data()), ledger->size()));
  }
  return change;
}

}  // namespace norbix::records
