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

FileResult stage_list_save(Transaction& t, FileSystem& files, const std::filesystem::path& data_dir,
                           const store::MasterImage& master, const ActiveMonths& months,
                           std::string_view folder) {
  auto stage = [&](const char* name, std::span<const std::uint8_t> bytes) {
    if (exists(files, data_dir / name)) {
      const FileResult r = t.stage_move_to_previous(name, folder);
      if (!r.ok()) return r;
    }
    return t.stage_data_file(name, bytes);
  };
  FileResult r = stage(kMasterFileName, master.bytes);
  for (std::size_t i = 0; r.ok() && i < months.size(); ++i) {
    if (months[i]) r = stage(kMonthlyFileNames[i], months[i]->bytes);
  }
  return r;
}

}  // namespace norbix::records
