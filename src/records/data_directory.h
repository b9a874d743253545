// The data directory: its seven files read into cleared buffers and saved
// crash-safely, through the FileSystem seam.
//
// Every outcome is a FileResult: what happened, the step that failed and
// the error number it failed with.  Nothing here asks anybody anything;
// a caller that puts each failure to the user and may repeat a step uses
// FileLoad and FileSave, whose steps can be repeated one by one.
//
// A data file is read or written only when it is a regular file.  Opens
// never block and never follow a link in the file's own name (see
// file_system.h), and what was opened is checked with fstat: a FIFO, a
// device, a symbolic link or a directory gives kNotRegular and is neither
// read nor written.
//
// A save never writes into the old file.  The new contents go to a
// temporary file in the same directory, ".<name>.<pid>.<n>.tmp", created
// with O_EXCL (so two savers, or one and a leftover of a crash, never share
// it); it is flushed, renamed over the old file, and the directory is
// flushed.  A power cut at any moment leaves the old file or the new one
// whole.  Bytes of the old file beyond the buffer are kept, copied up to the
// size the old file had when the save opened it and no further.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/file_system.h"

namespace norbix::records {

// The mode a new file of the data directory is made with (the umask on
// top): the person's own, as a log of their body is.
inline constexpr unsigned kPrivateFileMode = 0600;

// The seven data files: "fty.dat", "f1.dat" .. "f4.dat", "famlist.dat",
// "fbmlist.dat" (exactly, lower case).
bool is_data_file_name(std::string_view name);

// The step of a load or save that an outcome comes from.
enum class FileStep : std::uint8_t {
  kNone,
  kOpen,   // opening the data file (also: creating it empty)
  kCheck,  // fstat of what was opened
  kRead,
  kRewind,
  kCreateTemporary,  // the save's temporary file
  kWrite,            // writing the temporary file
  kCopy,             // opening or reading the old file's bytes beyond the buffer
  kFlush,            // fsync of the temporary file
  kCloseTemporary,
  kClose,   // closing the data file
  kRename,  // the temporary file over the data file
  kSyncDirectory,
};

// "open", "read", ... for messages.
const char* step_name(FileStep step);

enum class FileOutcome : std::uint8_t {
  kDone,
  kMissing,     // nothing of that name (ENOENT at open)
  kNotRegular,  // a FIFO, device, symbolic link or directory: left alone
  kFailed,      // a system call failed; step and error say which and why
};

struct [[nodiscard]] FileResult {
  FileOutcome outcome = FileOutcome::kDone;
  FileStep step = FileStep::kNone;
  int error = 0;  // errno of the failed call; 0 when done

  bool ok() const { return outcome == FileOutcome::kDone; }
  static FileResult done() { return {}; }
  static FileResult failed(FileStep step, int error) { return {FileOutcome::kFailed, step, error}; }
};

// The name of a save's temporary file for data file `name`:
// ".<name>.<pid>.<sequence>.tmp".
std::string temporary_name(std::string_view name, long pid, unsigned sequence);

// The data file (or the ledger of imports) a temporary file of ours belongs to ("fty.dat" for
// ".fty.dat.123.0.tmp", and for ".fty.dat.tmp", the fixed name earlier
// versions used); nothing for any other name.
std::optional<std::string> temporary_file_owner(std::string_view name);

// Reading one file whole, step by step.  The destructor closes what is still
// open.
class FileLoad {
 public:
  explicit FileLoad(FileSystem& files) : files_(files) {}
  ~FileLoad() { close_quietly(); }
  FileLoad(const FileLoad&) = delete;
  FileLoad& operator=(const FileLoad&) = delete;

  // Opens an existing regular file for reading.
  FileResult open(const std::filesystem::path& path);
  // Makes the regular file exist (created empty when missing, never
  // truncated) and keeps it open; nothing is read.
  FileResult create(const std::filesystem::path& path);
  // Clears `buffer`, then fills its front from the file, stopping at the end
  // of the file.  bytes_read() tells how much came.  Without an open file
  // it fails with EBADF, as reading a closed descriptor does, and leaves the
  // buffer alone.
  FileResult read(std::span<std::uint8_t> buffer);
  FileResult rewind();
  // True once the file is closed.  A failed close still releases the
  // descriptor, which is never closed twice; closing when nothing was ever
  // opened fails with EBADF.
  FileResult close();

  bool has_file() const { return slot_ == Slot::kOpen; }
  std::size_t bytes_read() const { return bytes_read_; }

 private:
  enum class Slot { kNone, kOpen, kReleased };
  FileResult open_as(const std::filesystem::path& path, OpenMode mode);
  void close_quietly();

  FileSystem& files_;
  int fd_ = -1;
  Slot slot_ = Slot::kNone;
  std::size_t bytes_read_ = 0;
};

// Saving one file whole, step by step: open(), write_temporary(), finish().
// A step that failed may be repeated; finish() goes on from the part that
// failed.  The destructor closes what is open and removes a temporary file
// that did not take the old one's place.
class FileSave {
 public:
  explicit FileSave(FileSystem& files) : files_(files) {}
  ~FileSave() {
    close_quietly();
    discard_temporary();
  }
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;

  // Opens the existing regular file for writing (it is never created or
  // truncated here) and notes its size and permissions.
  FileResult open(const std::filesystem::path& path);
  // A fresh temporary file holding `bytes` and then the old file's bytes
  // beyond them, flushed and closed.  On failure nothing of it is left.
  FileResult write_temporary(std::span<const std::uint8_t> bytes);
  // Closes the old file, renames the temporary file over it and flushes the
  // directory.  Each part is done once.  Without a temporary file (none was
  // written) only the close is done: the old file stays as it was.
  FileResult finish();
  // Removes the temporary file unless it is in place already.
  void discard_temporary();

  bool has_file() const { return slot_ == Slot::kOpen; }
  // True once the new contents have taken the old file's place.
  bool renamed() const { return renamed_; }
  const std::filesystem::path& temporary_path() const { return temporary_; }

 private:
  enum class Slot { kNone, kOpen, kReleased };
  FileResult copy_tail(int temp, std::size_t count);
  FileResult create_temporary(int& fd);
  void close_quietly();

  FileSystem& files_;
  std::filesystem::path path_;
  int fd_ = -1;
  Slot slot_ = Slot::kNone;
  std::uint64_t old_size_ = 0;
  unsigned permissions_ = 0666;
  std::filesystem::path temporary_;
  bool temporary_exists_ = false;
  bool temporary_ready_ = false;
  bool renamed_ = false;
  bool directory_synced_ = false;
};

// Writes `bytes` as the whole of the file at `path`, new or replacing one
// wholly, as crash-safe as FileSave: a temporary file beside it (the same
// names, so a stale one is known), flushed, renamed into place, and the
// directory flushed.  An interrupted save leaves the old file or no file,
// or the new one whole; a failed one leaves no temporary file.  A failed
// directory flush is reported after the new file is in place.
FileResult save_whole_file(FileSystem& files, const std::filesystem::path& path,
                           std::span<const std::uint8_t> bytes, unsigned permissions = 0600);

// One data directory.  The whole operations here do each step once, with no
// retry; FileLoad and FileSave are for callers that retry.
class DataDirectory {
 public:
  DataDirectory(FileSystem& files, std::filesystem::path dir)
      : files_(files), dir_(std::move(dir)) {}

  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path file(std::string_view name) const { return dir_ / name; }

  // `buffer` cleared, then filled from the front of file `name`.  A missing
  // file gives kMissing with the buffer all zeros.
  FileResult load(std::string_view name, std::span<std::uint8_t> buffer,
                  std::size_t* bytes_read = nullptr);
  // Makes file `name` exist as a regular file (created empty when missing,
  // never truncated).
  FileResult create_empty(std::string_view name);
  // The crash-safe save of `bytes` over the existing file `name`.
  FileResult save(std::string_view name, std::span<const std::uint8_t> bytes);

  // Removes the temporary files of saves that never finished (a crash, a
  // kill): only names temporary_file_owner knows.  Call it only while
  // holding the directory's lock, or a running save's file would go.
  // Returns the names removed.
  std::vector<std::string> remove_stale_temporaries();

 private:
  FileSystem& files_;
  std::filesystem::path dir_;
};

}  // namespace norbix::records
