#include "shell/file_access.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/menu.h"
#include "records/data_directory.h"
#include "records/file_system.h"
#include "records/transaction.h"
#include "shell/data_location.h"
#include "shell/first_use.h"
#include "text/cp437.h"

namespace norbix {

namespace {

struct PopupText {
  int row;
  int col;
  const char* title;
  std::vector<MenuItem> items;
};

PopupText open_for_reading() {
  return {8,
          15,
          "Unable to open or find a file for reading.",
          {{"1. TRY AGAIN", "User check disk,then retry."},
           {"2. OPEN NEW FILE", "Start a new file."},
           {"3. REASSIGN?", "Go back and check the DrivePath!"}}};
}

PopupText open_for_writing() {
  return {
      8,
      15,
      "Unable to open or find a file for writing.",
      {{"1. TRY AGAIN", "User check disk, then retry."}, {"2. ABORT", "Forget the whole thing!"}}};
}

PopupText read_failed() {
  return {8,
          15,
          "Error reading file.",
          {{"1. TRY AGAIN", "User check disk,then retry."},
           {"2. CONTINUE", "Continue on, creating a new file."},
           {"3. ABORT", "Forget the whole thing!"}}};
}

PopupText write_failed() {
  PopupText p = read_failed();
  p.col = 20;
  p.title = "Error writing to file.";
  return p;
}

PopupText close_failed() {
  return {8,
          20,
          "Error closing file.",
          {{"1. TRY AGAIN", "User check disk,then retry."},
           {"2. CONTINUE", "Continue on, without closing file."},
           {"3. ABORT", "Forget the whole thing!"}}};
}

PopupText create_failed() {
  return {8,
          20,
          "Error creating file.",
          {{"1. TRY AGAIN", "User check disk,then retry."},
           {"2. REASSIGN?", "Go back and check DrivePath!"}}};
}

// The user's choice in a step's pop-up: 1..3 for an item, 0 for Esc, and
// negative when the kit could not open the pop-up.  `note` (the reason and
// the path) goes on a last line of its own, below the fixed texts.
int ask(Program& program, const PopupText& text, const std::string& message,
        const std::string& note = "") {
  PopupOptions options;
  options.row = text.row;
  options.col = text.col;
  options.colour = 8;
  options.highlight = 16;
  options.title = text.title;
  options.items = text.items;
  options.message = message;
  options.note = note;
  return popup_menu_run(program.kit, options);
}

// The state one call of read_data_file / ensure_data_file / save_data_file works on: the
// records layer's load or save, each step's outcome kept for the pop-up
// that follows a failure.  The records objects close what is still open and
// remove an unfinished temporary file, whichever way the call ends.
class FileJob {
 public:
  FileJob(Program& program, const std::string& name, int drive)
      : program_(program),
        name_(name),
        drive_(drive),
        load_(*program.files),
        save_(*program.files) {}

  // Runs one step's system work under the drive rule.  On a drive that is
  // not ready the user is asked to fix it first; when the handler has done
  // so (crit_error_flag set) the work is repeated once without any pop-up.
  // Returns true when the work succeeded.
  template <class Work>
  bool attempt(Work&& work) {
    bool may_ask_for_disk = true;
    for (;;) {
      bool done = false;
      if (drive_ready(program_, drive_)) {
        done = work();
      } else {
        last_ = records::FileResult::failed(records::FileStep::kOpen, ENOENT);
        if (may_ask_for_disk) critical_error_handler(program_, drive_);
      }
      if (done) return true;
      if (!program_.crit_error_flag) return false;
      // Still not ready after the box: the step's pop-up comes next, so
      // that the user can give up instead of being asked for ever.
      program_.crit_error_flag = false;
      may_ask_for_disk = false;
    }
  }

  // The path is found anew for each open, since a drive that was not ready
  // may have become so.
  bool open_for_reading() {
    return with_path([&](const std::filesystem::path& p) { return load_.open(p); });
  }
  bool create() {
    return with_path([&](const std::filesystem::path& p) { return load_.create(p); });
  }
  bool read(std::span<std::uint8_t> buffer) { return keep(load_.read(buffer)); }
  // The rewind before a repeated read.  Its failure is only reported: the
  // read is repeated all the same.
  void rewind() {
    const records::FileResult r = load_.rewind();
    if (r.ok()) return;
    program_.deferred_stderr += "-Rewind- to beginning of file failed.: ";
    program_.deferred_stderr += std::strerror(r.error);
    program_.deferred_stderr += "\n";
  }
  bool close_read() { return keep(load_.close()); }
  std::size_t bytes_read() const { return load_.bytes_read(); }
  std::uint64_t file_size() const { return load_.file_size(); }

  bool open_for_writing() {
    return with_path([&](const std::filesystem::path& p) { return save_.open(p); });
  }
  bool build_temporary(std::span<const std::uint8_t> bytes) {
    return keep(save_.write_temporary(bytes));
  }
  bool finish_save() { return keep(save_.finish()); }
  void discard_temporary() { save_.discard_temporary(); }

  const records::FileResult& last() const { return last_; }
  // Why the last step failed and on which file: "Permission denied:
  // /home/ann/norbix/fty.dat".  The system's reason is left out for what is
  // not a regular file (it would only name the refused link or FIFO).
  std::string reason() const {
    std::string line;
    if (last_.error != 0 && last_.outcome != records::FileOutcome::kNotRegular) {
      line = std::strerror(last_.error);
    }
    if (!path_.empty()) {
      if (!line.empty()) line += ": ";
      line += cp437::fit_end(path_.string(), kPopupLineWidth - cp437::width(line));
    }
    return line;
  }
  bool not_regular() const { return last_.outcome == records::FileOutcome::kNotRegular; }
  bool oversized() const { return last_.outcome == records::FileOutcome::kOversized; }
  const std::filesystem::path& path() const { return path_; }
  bool missing() const { return last_.outcome == records::FileOutcome::kMissing; }

 private:
  template <class Open>
  bool with_path(Open&& open) {
    const std::optional<std::filesystem::path> path = data_file_path(program_, drive_, name_);
    if (!path) return keep(records::FileResult::failed(records::FileStep::kOpen, ENOENT));
    path_ = *path;
    return keep(open(*path));
  }
  bool keep(const records::FileResult& result) {
    last_ = result;
    return result.ok();
  }

  Program& program_;
  std::string name_;
  int drive_;
  records::FileLoad load_;
  records::FileSave save_;
  records::FileResult last_;
  std::filesystem::path path_;  // the file last opened or tried
};

bool is_master_list(const std::string& name) {
  return name == store::kAerobicListFileName || name == store::kBodybuildingListFileName;
}

// Names the seven files allow; the master lists come with the program and
// are only ever read.
bool refused(const Program& program, const std::string& name, int drive, bool writes) {
  return program.files == nullptr || !is_data_file_name(name) ||
         !drive_directory(program, drive).has_value() || (writes && is_master_list(name));
}

// Something other than a regular file is in the data file's place: it is
// neither read nor written.  True when the user wants to look again.
bool retry_not_regular(Program& program, const std::string& name, const std::string& message,
                       const std::string& note) {
  PopupText text{8,
                 15,
                 "",
                 {{"1. TRY AGAIN", "User check the file, then retry."},
                  {"2. ABORT", "Forget the whole thing!"}}};
  const std::string title = name + " is not a regular file.";
  text.title = title.c_str();
  return ask(program, text, message, note) == 1;
}

// Where a master list was looked for: the data place, and beside the
// program when that is another directory.
std::string looked_for(const Program& program, int drive) {
  const std::optional<std::filesystem::path> dir = drive_directory(program, drive);
  std::string where = dir ? dir->string() : std::string("?");
  if (!program.executable_dir.empty() && (!dir || program.executable_dir != *dir)) {
    where += " or ";
    where += program.executable_dir.string();
  }
  return where;
}

// A master list that cannot be opened: no new file is offered, since the
// list comes with the program.  True when the user wants to look again.
bool retry_master_list(Program& program, const std::string& name, int drive, bool missing,
                       const std::string& message, const std::string& note) {
  PopupText text{8,
                 15,
                 "",
                 {{"1. TRY AGAIN", "User check disk,then retry."},
                  {"2. REASSIGN?", "Go back and check the DrivePath!"}}};
  const std::string lead = missing ? name + " was not found in " : "Unable to read " + name + " in ";
  const std::string title =
      lead + cp437::fit_end(looked_for(program, drive), kPopupLineWidth - cp437::width(lead) - 1) +
      ".";
  text.title = title.c_str();
  return ask(program, text, message, note) == 1;
}

// The old file runs far past its image: damaged, and neither copied nor
// replaced.  True when the user wants to look again.
bool retry_oversized(Program& program, const std::string& name, std::uint64_t size,
                     std::size_t expected, const std::string& message, const std::string& note) {
  PopupText text{8,
                 15,
                 "",
                 {{"1. TRY AGAIN", "User check the file, then retry."},
                  {"2. ABORT", "Forget the whole thing!"}}};
  const std::string title = name + " is " + std::to_string(size) + " bytes; it should be " +
                            std::to_string(expected) + ".";
  text.title = title.c_str();
  return ask(program, text, message, note) == 1;
}

// What a load found, for load_data_image's verdict.
struct LoadReport {
  bool created = false;      // "2. OPEN NEW FILE": made (or found) without a read
  bool read_passed = false;  // the user went on past a failed read
  std::size_t bytes_read = 0;
  std::uint64_t file_size = 0;
  std::filesystem::path path;
  int error = 0;  // the failed read's errno
};

// read_data_file, or with no buffer ensure_data_file: the create alone.
FileAnswer load_data_file(Program& program, const std::string& name,
                          std::optional<std::span<std::uint8_t>> into, int drive,
                          const std::string& message, LoadReport* report = nullptr) {
  const bool create_only = !into.has_value();
  const bool master_list = is_master_list(name);
  if (refused(program, name, drive, create_only)) return FileAnswer::kGaveUp;
  // Whatever happens below, a buffer that is to be read never keeps bytes of
  // another file: a short, missing or new file leaves zeros behind it.
  if (into) std::fill(into->begin(), into->end(), std::uint8_t{0});
  // Without a buffer the read step comes only after a create the user went
  // past with Esc, when no file is open: the read of one byte fails as any
  // read of no file does, and its pop-up follows.
  std::uint8_t no_file_byte = 0;
  const std::span<std::uint8_t> buffer = into ? *into : std::span<std::uint8_t>(&no_file_byte, 1);
  FileJob job(program, name, drive);
  enum class Step { kOpen, kCreate, kRead, kClose };
  Step step = create_only ? Step::kCreate : Step::kOpen;
  for (;;) {
    switch (step) {
      case Step::kOpen: {
        if (job.attempt([&] { return job.open_for_reading(); })) {
          step = Step::kRead;
          break;
        }
        if (job.not_regular()) {
          if (retry_not_regular(program, name, message, job.reason())) break;
          return FileAnswer::kGaveUp;
        }
        if (master_list) {
          if (retry_master_list(program, name, drive, job.missing(), message, job.reason())) break;
          return FileAnswer::kGaveUp;
        }
        const int choice = ask(program, open_for_reading(), message, job.reason());
        if (choice == 1) break;
        if (choice == 2 || choice == 0) {
          step = Step::kCreate;
          break;
        }
        return FileAnswer::kGaveUp;
      }
      case Step::kCreate: {
        // A file that exists is neither read nor truncated.
        if (job.attempt([&] { return job.create(); })) {
          if (report != nullptr) {
            report->created = true;
            report->file_size = job.file_size();
            report->path = job.path();
          }
          step = Step::kClose;
          break;
        }
        if (job.not_regular()) {
          if (retry_not_regular(program, name, message, job.reason())) break;
          return FileAnswer::kGaveUp;
        }
        const int choice = ask(program, create_failed(), message, job.reason());
        if (choice == 1) break;
        if (choice == 0) {
          step = Step::kRead;  // with no open file: the read pop-up follows
          break;
        }
        return FileAnswer::kGaveUp;
      }
      case Step::kRead: {
        const bool read = job.attempt([&] { return job.read(buffer); });
        program.crit_error_flag = false;
        if (report != nullptr) {
          report->bytes_read = job.bytes_read();
          report->file_size = job.file_size();
          report->path = job.path();
        }
        if (read) {
          step = Step::kClose;
          break;
        }
        const int choice = ask(program, read_failed(), message, job.reason());
        if (choice == 1) {
          job.rewind();
          break;
        }
        if (choice == 2 || choice == 0) {
          if (report != nullptr) {
            report->read_passed = true;
            report->error = job.last().error;
          }
          step = Step::kClose;
          break;
        }
        return FileAnswer::kGaveUp;  // the job closes the file quietly
      }
      case Step::kClose: {
        if (job.attempt([&] { return job.close_read(); })) return FileAnswer::kDone;
        const int choice = ask(program, close_failed(), message, job.reason());
        if (choice == 1) break;
        if (choice == 2) return FileAnswer::kDoneNotClosed;
        if (choice == 0) return FileAnswer::kDone;
        return FileAnswer::kGaveUp;
      }
    }
  }
}

}  // namespace

FileAnswer read_data_file(Program& program, const std::string& name, std::span<std::uint8_t> buffer,
                          int drive, const std::string& message) {
  return load_data_file(program, name, buffer, drive, message);
}

namespace {

enum NotLoadedItem : int { kReadAgain = 1, kReplace = 2, kLeaveIt = 3 };

// What was found instead of the whole file, with its path.
std::string not_whole_note(const LoadReport& report, records::ReadVerdict verdict,
                           std::size_t expected) {
  std::string line;
  if (report.read_passed) {
    line = report.error != 0 ? std::strerror(report.error) : "The read failed";
  } else if (verdict == records::ReadVerdict::kOversized) {
    line = std::to_string(report.file_size) + " bytes, not " + std::to_string(expected);
  } else {
    line = "Only " + std::to_string(report.bytes_read) + " of " + std::to_string(expected) +
           " bytes";
  }
  if (!report.path.empty()) {
    line += ": ";
    line += cp437::fit_end(report.path.string(), kPopupLineWidth - cp437::width(line));
  }
  return line;
}

int ask_not_loaded(Program& program, const std::string& name, const std::string& message,
                   const std::string& note) {
  const std::string title = name + " could not be read whole; it is not loaded.";
  const std::string replace = "2. REPLACE " + name;
  const std::string replace_help =
      "Start " + name + " afresh: its contents are replaced, the old kept aside.";
  const std::string leave_help = "Nothing is saved over " + name + ".";
  PopupText text{8,
                 15,
                 title.c_str(),
                 {{"1. TRY AGAIN", "User check disk,then retry."},
                  {replace.c_str(), replace_help.c_str()},
                  {"3. GO BACK", leave_help.c_str()}}};
  return ask(program, text, message, note);
}

}  // namespace

ImageAnswer load_data_image(Program& program, const std::string& name,
                            std::span<std::uint8_t> buffer, int drive,
                            const std::string& message) {
  for (;;) {
    LoadReport report;
    const FileAnswer answer = load_data_file(program, name, buffer, drive, message, &report);
    if (answer == FileAnswer::kGaveUp) {
      std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
      return ImageAnswer::kGaveUp;
    }
    const records::ReadVerdict verdict =
        records::judge_read(report.file_size, report.bytes_read, buffer.size());
    // A file made empty just now is whole as its image of zeros; one that
    // "2. OPEN NEW FILE" found already holding bytes was never read, and
    // judge_read calls it short.
    if (!report.read_passed &&
        (verdict == records::ReadVerdict::kWhole || verdict == records::ReadVerdict::kEmpty)) {
      return ImageAnswer::kLoaded;
    }
    // What was read is not the file: nothing of it may be saved.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    const std::string note = not_whole_note(report, verdict, buffer.size());
    for (;;) {
      const int choice = ask_not_loaded(program, name, message, note);
      if (choice == kReadAgain) break;
      if (choice != kReplace) {
        program.deferred_stderr += "norbix: " + name +
                                   " could not be read whole and was not loaded; nothing was "
                                   "saved over it\n";
        return ImageAnswer::kNotLoaded;
      }
      const std::optional<std::filesystem::path> dir = drive_directory(program, drive);
      if (!dir || program.files == nullptr) return ImageAnswer::kNotLoaded;
      std::string kept_as;
      const records::FileResult r =
          records::set_aside_damaged(*program.files, *dir, name, std::time(nullptr), &kept_as);
      if (r.ok()) {
        if (!kept_as.empty()) {
          program.deferred_stderr += "norbix: " + name + " was started afresh; its old bytes are in " +
                                     (*dir / kept_as).string() + "\n";
        }
        return ImageAnswer::kLoaded;
      }
      // Not set aside: the pop-up again, with why.
      const std::string why = std::string(std::strerror(r.error)) + ": ";
      ask(program, write_failed(), message,
          why + cp437::fit_end((*dir / name).string(), kPopupLineWidth - cp437::width(why)));
    }
  }
}

FileAnswer ensure_data_file(Program& program, const std::string& name, int drive,
                            const std::string& message) {
  return load_data_file(program, name, std::nullopt, drive, message);
}

SaveAnswer save_data_file(Program& program, const std::string& name,
                          std::span<const std::uint8_t> bytes, int drive,
                          const std::string& message) {
  if (refused(program, name, drive, true)) return SaveAnswer::kGaveUp;
  FileJob job(program, name, drive);
  enum class Step { kOpen, kWrite, kFinish };
  Step step = Step::kOpen;
  bool wrote = false;         // a temporary file with the new contents is ready
  bool passed_close = false;  // "2. CONTINUE" at the close pop-up
  for (;;) {
    switch (step) {
      case Step::kOpen: {
        // The old file must exist and be writable; it is never created here.
        if (job.attempt([&] { return job.open_for_writing(); })) {
          step = Step::kWrite;
          break;
        }
        if (job.not_regular()) {
          if (retry_not_regular(program, name, message, job.reason())) break;
          return SaveAnswer::kGaveUp;
        }
        const int choice = ask(program, open_for_writing(), message, job.reason());
        if (choice == 1) break;
        if (choice == 0) {
          step = Step::kWrite;  // with no open file: the write pop-up follows
          break;
        }
        return SaveAnswer::kGaveUp;
      }
      case Step::kWrite: {
        if (job.attempt([&] { return job.build_temporary(bytes); })) {
          wrote = true;
          step = Step::kFinish;
          break;
        }
        if (job.oversized()) {
          // Looked at again from the open: its size is taken there.
          if (retry_oversized(program, name, job.last().size, bytes.size(), message,
                              job.reason())) {
            step = Step::kOpen;
            break;
          }
          return SaveAnswer::kGaveUp;
        }
        const int choice = ask(program, write_failed(), message, job.reason());
        // A repeat starts the temporary file afresh, so nothing half
        // written survives into it.
        if (choice == 1) break;
        if (choice == 2 || choice == 0) {
          // Going on without the new contents: the old file stays whole.
          step = Step::kFinish;
          break;
        }
        return SaveAnswer::kGaveUp;
      }
      case Step::kFinish: {
        if (job.attempt([&] { return job.finish_save(); })) {
          if (!wrote) return SaveAnswer::kPassed;
          return passed_close ? SaveAnswer::kSavedNotClosed : SaveAnswer::kSaved;
        }
        if (job.last().step == records::FileStep::kRename) {
          // The new contents never took the old file's place: the save
          // failed, and is put to the user as a failed write.
          const int choice = ask(program, write_failed(), message, job.reason());
          if (choice == 1) break;
          job.discard_temporary();
          if (choice == 2 || choice == 0) return SaveAnswer::kPassed;
          return SaveAnswer::kGaveUp;
        }
        const int choice = ask(program, close_failed(), message, job.reason());
        if (choice == 1) break;
        if (choice < 0 || choice == 3) return SaveAnswer::kGaveUp;
        // Going on past a failed close: the descriptor is gone all the
        // same, so the rest of the save (the rename) is still done; only a
        // directory that would not flush is left as it is.
        if (job.last().step == records::FileStep::kSyncDirectory) {
          return choice == 2 ? SaveAnswer::kSavedNotClosed : SaveAnswer::kSaved;
        }
        if (choice == 2) passed_close = true;
        break;
      }
    }
  }
}

FileAnswer write_data_file(Program& program, const std::string& name,
                           std::span<const std::uint8_t> bytes, int drive,
                           const std::string& message) {
  switch (save_data_file(program, name, bytes, drive, message)) {
    case SaveAnswer::kSaved:
    case SaveAnswer::kPassed:
      return FileAnswer::kDone;
    case SaveAnswer::kSavedNotClosed:
      return FileAnswer::kDoneNotClosed;
    case SaveAnswer::kGaveUp:
      return FileAnswer::kGaveUp;
  }
  return FileAnswer::kGaveUp;
}

records::ChangeAnswer commit_change(Program& program, int drive, const records::FileChange& change,
                                    const std::string& message, std::string* failed) {
  const std::optional<std::filesystem::path> dir = drive_directory(program, drive);
  if (program.files == nullptr || !dir || dir->empty()) return records::ChangeAnswer::kGaveUp;
  for (;;) {
    records::Transaction t(*program.files, *dir);
    records::FileResult r = records::stage_change(t, change);
    if (r.ok()) r = t.commit();
    if (r.ok()) return records::ChangeAnswer::kMade;
    const std::string file = t.failed_file();
    if (failed != nullptr) *failed = file;
    if (t.unresolved()) return records::ChangeAnswer::kGaveUp;
    t.abandon();
    const std::string& told = file == store::kMasterFileName
                                  ? std::string("Problem is with the Master Data File.")
                                  : message;
    const std::filesystem::path path = *dir / file;
    std::string note = r.error != 0 && r.outcome != records::FileOutcome::kNotRegular
                           ? std::string(std::strerror(r.error)) + ": "
                           : std::string();
    note += cp437::fit_end(path.string(), kPopupLineWidth - cp437::width(note));
    if (r.outcome == records::FileOutcome::kNotRegular) {
      if (retry_not_regular(program, std::filesystem::path(file).filename().string(), told, note)) {
        continue;
      }
      return records::ChangeAnswer::kGaveUp;
    }
    // The old file could not be opened for writing (missing, read-only).
    if (r.outcome == records::FileOutcome::kMissing ||
        (r.step == records::FileStep::kOpen && records::is_data_file_name(file))) {
      if (ask(program, open_for_writing(), told, note) == 1) continue;
      return records::ChangeAnswer::kGaveUp;
    }
    const int choice = ask(program, write_failed(), told, note);
    if (choice == 1) continue;
    if (choice == 2 || choice == 0) return records::ChangeAnswer::kPassed;
    return records::ChangeAnswer::kGaveUp;
  }
}

void critical_error_handler(Program& program, int drive) {
  program.crit_error_flag = false;
  Kit& kit = program.kit;
  const WindowId previous = kit.window_select(-1);
  const WindowId w = kit.window_open(6, 43, 8, 1);
  if (w < 0) return;
  kit.window_move(w, 10, 18);
  kit.window_set_border(w, 16, kDoubleBox);
  kit.window_show(w, 1);
  program.crit_error_flag = true;
  kit.printf_at(w, 1, 3, "          Drive %c is not ready.        ", drive_letter(drive));
  kit.print_at(w, 2, 3, "      Please insert a valid diskette    ");
  kit.print_at(w, 3, 3, "       or correct the Disk problem,     ");
  kit.print_at(w, 4, 3, "      then hit any key to continue:     ");
  const DriveVariableHint hint(program, drive);
  kit.key_get();
  kit.window_clear(w);
  kit.window_close(w, previous);
}

}  // namespace norbix
