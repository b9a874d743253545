#include "records/list_move_files.h"

#include "records/data_file_names.h"

namespace norbix::records {

FileResult load_active_months(FileSystem& files, const std::filesystem::path& data_dir,
                              ActiveMonths& months, std::string* failed) {
  DataDirectory dir(files, data_dir);
  for (std::size_t i = 0; i < months.size(); ++i) {
    auto days = std::make_unique<store::MonthlyImage>();
    const FileResult r = dir.load(kMonthlyFileNames[i], days->bytes);
    if (r.outcome == FileOutcome::kMissing) {
      months[i].reset();
      continue;
    }
    if (!r.ok()) {
      if (failed != nullptr) *failed = kMonthlyFileNames[i];
      return r;
    }
    months[i] = std::move(days);
  }
  return FileResult::done();
}

std::string free_previous_folder(FileSystem& files, const std::filesystem::path& data_dir,
                                 const std::tm& local_time) {
  const std::string base = previous_folder_name(local_time);
  const std::filesystem::path previous = data_dir / kPreviousDirName;
  std::string name = base;
  for (int n = 2; exists(files, previous / name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

FileChange list_save_change(const store::MasterImage& master, const ActiveMonths& months,
                            std::string_view folder) {
  FileChange change;
  change.previous_folder = std::string(folder);
  auto add = [&](const char* name, std::span<const std::uint8_t> bytes) {
    change.to_previous.push_back(name);
    change.data_files.push_back({name, {bytes.begin(), bytes.end()}, false});
  };
  add(kMasterFileName, master.bytes);
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (months[i]) add(kMonthlyFileNames[i], months[i]->bytes);
  }
  return change;
}

}  // namespace norbix::records
