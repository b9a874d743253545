#include "shell/file_access.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/menu.h"
#include "shell/data_location.h"
#include "shell/file_system.h"
#include "shell/first_use.h"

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
// negative when the kit could not open the pop-up.
int ask(Program& program, const PopupText& text, const std::string& message) {
  PopupOptions options;
  options.row = text.row;
  options.col = text.col;
  options.colour = 8;
  options.highlight = 16;
  options.title = text.title;
  options.items = text.items;
  options.message = message;
  return popup_menu_run(program.kit, options);
}

// What a descriptor slot holds.  A released descriptor is one whose close
// was attempted: even a failed close releases it, so it is never closed
// twice.
enum class Slot { kNone, kOpen, kReleased };

// The state one call of read_data_file / write_data_file works on.  Its
// destructor closes what is still open and removes an unfinished temporary
// file, whichever way the call ends.
class FileJob {
 public:
  FileJob(Program& program, const std::string& name, int drive)
      : program_(program), files_(*program.files), name_(name), drive_(drive) {}
  ~FileJob() {
    close_quietly();
    discard_temporary();
  }
  FileJob(const FileJob&) = delete;
  FileJob& operator=(const FileJob&) = delete;

  // Runs one step's system work under the drive rule.  On a drive that is
  // not ready the user is asked to fix it first; when the handler has done
  // so (crit_error_flag 1) the work is repeated once without any pop-up.
  // Returns true when the work succeeded.
  template <class Work>
  bool attempt(Work&& work) {
    bool may_ask_for_disk = true;
    for (;;) {
      bool done = false;
      if (drive_ready(program_, drive_)) {
        done = work();
      } else if (may_ask_for_disk) {
        critical_error_handler(program_, drive_);
      }
      if (done) return true;
      if (program_.crit_error_flag != 1) return false;
      // Still not ready after the box: the step's pop-up comes next, so
      // that the user can give up instead of being asked for ever.
      program_.crit_error_flag = 0;
      may_ask_for_disk = false;
    }
  }

  // Opens the data file; the path is found anew each time, since a drive
  // that was not ready may have become so.
  bool open(OpenMode mode) {
    const std::optional<std::filesystem::path> path = data_file_path(program_, drive_, name_);
    if (!path) return false;
    const int fd = files_.open(*path, mode, 0666);
    if (fd < 0) return false;
    path_ = *path;
    fd_ = fd;
    slot_ = Slot::kOpen;
    return true;
  }

  // The file's descriptor, or -1 when none is open (calls on it then fail
  // as they would on a closed file).
  int fd() const { return slot_ == Slot::kOpen ? fd_ : -1; }
  bool has_file() const { return slot_ == Slot::kOpen; }

  // Reads up to count bytes into buffer, stopping at the end of the file.
  bool read_whole(std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
      const std::ptrdiff_t n = files_.read(fd(), buffer + done, count - done);
      if (n < 0) return false;
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  // The rewind before a repeated read.  Its failure is only reported: the
  // read is repeated all the same.
  void rewind() {
    if (files_.rewind(fd()) == 0) return;
    program_.deferred_stderr += "-Rewind- to beginning of file failed.: ";
    program_.deferred_stderr += std::strerror(files_.error());
    program_.deferred_stderr += "\n";
  }

  // The close step: true once the file is closed.  Fails when no file was
  // ever opened, as closing nothing fails.
  bool close() {
    if (slot_ == Slot::kReleased) return true;
    if (slot_ == Slot::kNone) return false;
    slot_ = Slot::kReleased;
    return files_.close(fd_) == 0;
  }

  void close_quietly() {
    if (slot_ != Slot::kOpen) return;
    slot_ = Slot::kReleased;
    files_.close(fd_);
  }

  // --- the crash-safe save ---

  // Writes the new contents into a fresh temporary file beside the opened
  // file: the buffer, then the old file's bytes beyond it; flushes and
  // closes it.  On failure nothing of it is left behind.
  bool build_temporary(const std::uint8_t* buffer, std::size_t count) {
    discard_temporary();
    if (!has_file()) return false;  // writing to no file fails
    std::string name = ".";
    name += path_.filename().string();
    name += ".tmp";
    temporary_ = path_.parent_path() / name;
    FileStatus status;
    const unsigned permissions = files_.stat(path_, status) == 0 ? status.permissions : 0666;
    const int temp = files_.open(temporary_, OpenMode::kCreateTruncate, permissions);
    if (temp < 0) return false;
    temporary_exists_ = true;
    bool ok = write_all(temp, buffer, count) && copy_tail(temp, count) && files_.fsync(temp) == 0;
    ok = files_.close(temp) == 0 && ok;
    if (!ok) discard_temporary();
    temporary_ready_ = ok;
    return ok;
  }

  // Puts the temporary file in the old one's place and makes the change
  // durable.  Each part is done once; a repeat goes on from the one that
  // failed.
  bool finish_save() {
    if (!close()) return false;
    if (temporary_ready_ && !renamed_) {
      if (files_.rename(temporary_, path_) != 0) return false;
      renamed_ = true;
      temporary_exists_ = false;
    }
    if (renamed_ && !directory_synced_) {
      if (files_.sync_directory(path_.parent_path()) != 0) return false;
      directory_synced_ = true;
    }
    return true;
  }

  void discard_temporary() {
    if (temporary_exists_) files_.unlink(temporary_);
    temporary_exists_ = false;
    temporary_ready_ = false;
  }

 private:
  bool write_all(int fd, const std::uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
      const std::ptrdiff_t n = files_.write(fd, bytes + done, count - done);
      // A write that takes nothing makes no progress; the disk is full.
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Copies the bytes of the opened file beyond `count` to `temp`.
  bool copy_tail(int temp, std::size_t count) {
    const int old = files_.open(path_, OpenMode::kReadOnly, 0666);
    if (old < 0) return false;
    std::vector<std::uint8_t> chunk(16384);
    std::size_t skipped = 0;
    bool ok = true;
    for (;;) {
      const std::ptrdiff_t n = files_.read(old, chunk.data(), chunk.size());
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      std::size_t from = 0;
      const std::size_t got = static_cast<std::size_t>(n);
      if (skipped < count) {
        from = std::min(got, count - skipped);
        skipped += from;
      }
      if (from < got && !write_all(temp, chunk.data() + from, got - from)) {
        ok = false;
        break;
      }
    }
    files_.close(old);
    return ok;
  }

  Program& program_;
  FileSystem& files_;
  std::string name_;
  int drive_;
  std::filesystem::path path_;  // the file opened
  int fd_ = -1;
  Slot slot_ = Slot::kNone;
  std::filesystem::path temporary_;
  bool temporary_exists_ = false;
  bool temporary_ready_ = false;
  bool renamed_ = false;
  bool directory_synced_ = false;
};

bool refused(const Program& program, const std::string& name, int drive) {
  return program.files == nullptr || !is_data_file_name(name) ||
         !drive_directory(program, drive).has_value();
}

}  // namespace

int read_data_file(Program& program, const std::string& name, std::uint8_t* buffer,
                   std::size_t count, int create_only, int drive, const std::string& message) {
  if (refused(program, name, drive)) return 1;
  FileJob job(program, name, drive);
  enum class Step { kOpen, kCreate, kRead, kClose };
  Step step = create_only == 1 ? Step::kCreate : Step::kOpen;
  for (;;) {
    switch (step) {
      case Step::kOpen: {
        if (job.attempt([&] { return job.open(OpenMode::kReadOnly); })) {
          step = Step::kRead;
          break;
        }
        const int choice = ask(program, open_for_reading(), message);
        if (choice == 1) break;
        if (choice == 2 || choice == 0) {
          step = Step::kCreate;
          break;
        }
        return 1;
      }
      case Step::kCreate: {
        // A file that exists is neither read nor truncated: the buffer
        // keeps what it held.
        if (job.attempt([&] { return job.open(OpenMode::kCreateKeep); })) {
          step = Step::kClose;
          break;
        }
        const int choice = ask(program, create_failed(), message);
        if (choice == 1) break;
        if (choice == 0) {
          step = Step::kRead;  // with no open file: the read pop-up follows
          break;
        }
        return 1;
      }
      case Step::kRead: {
        const bool read = job.attempt([&] { return job.read_whole(buffer, count); });
        program.crit_error_flag = 0;
        if (read) {
          step = Step::kClose;
          break;
        }
        const int choice = ask(program, read_failed(), message);
        if (choice == 1) {
          job.rewind();
          break;
        }
        if (choice == 2 || choice == 0) {
          step = Step::kClose;
          break;
        }
        return 1;  // the job closes the file quietly
      }
      case Step::kClose: {
        if (job.attempt([&] { return job.close(); })) return 0;
        const int choice = ask(program, close_failed(), message);
        if (choice == 1) break;
        if (choice == 2) return 2;
        if (choice == 0) return 0;
        return 1;
      }
    }
  }
}

int write_data_file(Program& program, const std::string& name, const std::uint8_t* buffer,
                    std::size_t count, int drive, const std::string& message) {
  if (refused(program, name, drive)) return 1;
  FileJob job(program, name, drive);
  enum class Step { kOpen, kWrite, kClose };
  Step step = Step::kOpen;
  for (;;) {
    switch (step) {
      case Step::kOpen: {
        // The old file must exist and be writable; it is never created here.
        if (job.attempt([&] { return job.open(OpenMode::kWriteExisting); })) {
          step = Step::kWrite;
          break;
        }
        const int choice = ask(program, open_for_writing(), message);
        if (choice == 1) break;
        if (choice == 0) {
          step = Step::kWrite;  // with no open file: the write pop-up follows
          break;
        }
        return 1;
      }
      case Step::kWrite: {
        if (job.attempt([&] { return job.build_temporary(buffer, count); })) {
          step = Step::kClose;
          break;
        }
        const int choice = ask(program, write_failed(), message);
        // A repeat starts the temporary file afresh, so nothing half
        // written survives into it.
        if (choice == 1) break;
        if (choice == 2 || choice == 0) {
          // Going on without the new contents: the old file stays whole.
          step = Step::kClose;
          break;
        }
        return 1;
      }
      case Step::kClose: {
        if (job.attempt([&] { return job.finish_save(); })) return 0;
        const int choice = ask(program, close_failed(), message);
        if (choice == 1) break;
        if (choice == 2) return 2;
        if (choice == 0) return 0;
        return 1;
      }
    }
  }
}

void critical_error_handler(Program& program, int drive) {
  program.crit_error_flag = 0;
  Kit& kit = program.kit;
  const WindowId previous = kit.window_select(-1);
  const WindowId w = kit.window_open(6, 43, 8, 1);
  if (w < 0) return;
  kit.window_move(w, 10, 18);
  kit.window_set_border(w, 16, kDoubleBox);
  kit.window_show(w, 1);
  program.crit_error_flag = 1;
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
