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
// size the old file had when the save opened it and no further; a file that
// runs more than kTailAllowance past the buffer is damaged (a sparse file of
// many megabytes, say) and is refused with kOversized instead of copied, so
// that no hole is ever made real.
//
// Health data is private: every file made here is made with
// kPrivateFileMode, and a save gives the new file that mode whatever the old
// one had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/file_system.h"

namespace norbix::records {

// The mode of every file made in the data directory (data files, save
// temporaries, the lock's note, the journal, the month history): readable
// and writable by the owner alone.  A umask only takes bits away, so no umask
// widens it.  Directories made for the data get kPrivateDirectoryMode.
inline constexpr unsigned kPrivateFileMode = 0600;
inline constexpr unsigned kPrivateDirectoryMode = 0700;

// How far a data file may run past its image and still be read and saved
// with its tail kept.  Anything longer is a damaged file, not a tail.
inline constexpr std::uint64_t kTailAllowance = 4096;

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
  kOversized,   // the old file runs far past the new contents (kTailAllowance):
                // damaged, and neither copied nor replaced; size says how big
};

struct [[nodiscard]] FileResult {
  FileOutcome outcome = FileOutcome::kDone;
  FileStep step = FileStep::kNone;
  int error = 0;           // errno of the failed call; 0 when done
  std::uint64_t size = 0;  // kOversized: the file's size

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
  // The size fstat gave when the file was opened (0 before).
  std::uint64_t file_size() const { return file_size_; }

 private:
  enum class Slot { kNone, kOpen, kReleased };
  FileResult open_as(const std::filesystem::path& path, OpenMode mode);
  void close_quietly();

  FileSystem& files_;
  int fd_ = -1;
  Slot slot_ = Slot::kNone;
  std::size_t bytes_read_ = 0;
  std::uint64_t file_size_ = 0;
};

// Whether a read that succeeded holds the whole file an image needs.  An
// image read from a file that is not whole must never be written back over
// it: what the read missed would be lost.
enum class ReadVerdict : std::uint8_t {
  kWhole,      // the image is filled (and the file runs at most kTailAllowance past it)
  kEmpty,      // the file is empty: one just made ("2. OPEN NEW FILE", a creation
               // that stopped before its first write); its image is all zeros
  kShort,      // the file ends inside the image: damaged, or not a file of this kind
  kOversized,  // the file runs far past the image: damaged
};

// `file_size` as fstat gave it at the open, `bytes_read` what the read
// brought into an image of `image_size` bytes.
ReadVerdict judge_read(std::uint64_t file_size, std::size_t bytes_read, std::size_t image_size);

// "f3.dat.2027-01-05T10-32-00.damaged": the name a damaged data file is kept
// under, beside the new one, when the user starts it afresh (local time of
// `when`).  No data file or temporary name looks like it.
std::string damaged_name(std::string_view name, std::time_t when);

// Starts data file `name` of `dir` afresh: what is there is renamed to
// damaged_name (a second within the same second gets ".1", ".2" ... before
// ".damaged"), then an empty file is made in its place and the directory
// flushed.  `kept_as` gets the name the old bytes went to (empty when there
// was no file).  A failed rename leaves the old file where it was.
FileResult set_aside_damaged(FileSystem& files, const std::filesystem::path& dir,
                             std::string_view name, std::time_t when, std::string* kept_as);

// The rwx bits of directory `dir` when others than its owner may read,
// enter or change it (any group or world bit): health data should be
// private.  Nothing when it is private or cannot be looked at.
std::optional<unsigned> exposed_directory_mode(FileSystem& files, const std::filesystem::path& dir);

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
  // truncated here) and notes its size.
  FileResult open(const std::filesystem::path& path);
  // A fresh temporary file holding `bytes` and then the old file's bytes
  // beyond them, flushed and closed.  On failure nothing of it is left.  An
  // old file more than kTailAllowance longer than `bytes` gives kOversized
  // before anything is made.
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
                           std::span<const std::uint8_t> bytes,
                           unsigned permissions = kPrivateFileMode);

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
                  std::size_t* bytes_read = nullptr, std::uint64_t* file_size = nullptr);
  // Makes file `name` exist as a regular file (created empty when missing,
  // never truncated).
  FileResult create_empty(std::string_view name);
  // The crash-safe save of `bytes` over the existing file `name` (refused
  // with kOversized when that file runs far past `bytes`).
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
