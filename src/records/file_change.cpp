#include "records/file_change.h"

namespace norbix::records {

FileResult stage_change(Transaction& t, const FileChange& change) {
  for (const std::string& name : change.to_previous) {
    const FileResult r = t.stage_move_to_previous(name, change.previous_folder);
    if (!r.ok()) return r;
  }
  // The months that leave first: they take their names first, as they were
  // kept first before the files were reused.
  for (const FileChange::Month& m : change.history) {
    const FileResult r = t.stage_history_month(m.year_month, *m.days, *m.master);
    if (!r.ok()) return r;
  }
  for (const FileChange::DataFile& f : change.data_files) {
    const FileResult r = t.stage_data_file(f.name, f.bytes, f.create);
    if (!r.ok()) return r;
  }
  return FileResult::done();
}

FileResult make_change(FileSystem& files, const std::filesystem::path& data_dir,
                       const FileChange& change) {
  Transaction t(files, data_dir);
  const FileResult r = stage_change(t, change);
  if (!r.ok()) return r;
  return t.commit();
}

}  // namespace norbix::records
